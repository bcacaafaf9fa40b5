// A text read as a number both ways: toDouble takes a number in full (CDbl: blanks around, ","
// grouping, or Error 13), readNumber the leading number, as the stored settings and the job fields
// are read (Val: blanks anywhere, stops at the first character that cannot continue, 0 for none).
#include <cmath>
#include <string>

#include "RowSupport.h"
#include "core/Dispatch.h"  // completes Object for Variant
#include "core/ReadNumber.h"
#include "core/ValueConversion.h"

namespace kg {
namespace {

using test::kMismatch;

struct ReadRow : test::Named {
    std::string text;
    test::Outcome<double> strict, leading;
};

// Beyond the Double range or 32 bits: Overflow naming the text's start.
test::Raises overflowOf(const std::string& text) { return {errc::Overflow, text.substr(0, 10)}; }

const ReadRow kReads[] = {
    // plain numbers
    {"Decimal", "12.5", 12.5, 12.5},
    {"BlanksAround", " 12.5 ", 12.5, 12.5},
    {"ControlBlanksBefore", "\t\n\r42", 42, 42},
    {"Negative", "-3", -3, -3},
    {"PlusSign", "+7", 7, 7},
    {"MinusZero", "-0", 0, 0},
    {"NoIntegerDigits", ".5", 0.5, 0.5},
    {"TrailingPoint", "5.", 5, 5},
    // "," groups digits for the strict reading only; the leading one stops there
    {"Grouped", "1,234.5", 1234.5, 1},
    {"GroupedTwice", "-1,234,567", -1234567, -1},
    {"DoubleComma", "1,,2", kMismatch, 1},
    {"LeadingComma", ",5", kMismatch, 0},
    {"TrailingComma", "5,", kMismatch, 5},
    {"CommaInFraction", "1.2,3", kMismatch, 1.2},
    // exponents with E or D
    {"ExponentE", "1e3", 1000, 1000},
    {"ExponentD", "1D2", 100, 100},
    {"ExponentUpperNegative", "1.5E-2", 0.015, 0.015},
    {"LargestExponent", "1e308", 1e308, 1e308},
    {"BelowDoubleRange", "1e-400", 0, 0},
    {"HugeNegativeExponent", "5e-99999999999999999999", 0, 0},
    {"ExponentLetterAlone", "1e", kMismatch, 1},
    {"ExponentSignAlone", "1e+", kMismatch, 1},
    {"ExponentOnly", "e5", kMismatch, 0},
    {"AfterExponent", "1.5E+2x", kMismatch, 150},
    // blanks, tabs, line feeds and CR inside count for the leading reading only
    {"BlanksBetweenDigits", " 1 2 3", kMismatch, 123},
    {"BlankAfterSign", "- 5", kMismatch, -5},
    {"BlankAroundPoint", "1 . 5", kMismatch, 1.5},
    {"BlankBeforeExponent", "2.5 e 1", kMismatch, 25},
    // no number, or more than one
    {"EmptyText", "", kMismatch, 0},
    {"OnlyBlanks", "  \t ", kMismatch, 0},
    {"Letters", "abc", kMismatch, 0},
    {"TrailingWord", "12 apples", test::Raises{errc::TypeMismatch, "\"12 apples\""}, 12},
    {"SecondPoint", "1.5.3", kMismatch, 1.5},
    {"PointAlone", ".", kMismatch, 0},
    {"SignAlone", "-", kMismatch, 0},
    {"TwoSigns", "--5", kMismatch, 0},
    {"Inf", "inf", kMismatch, 0},
    // long texts are rounded once, to the nearest Double
    {"TieRoundsToEven", "9007199254740993", 9007199254740992.0, 9007199254740992.0},
    {"AboveTieRoundsUp", "9007199254740993.0000000000000000000000001", 9007199254740994.0, 9007199254740994.0},
    {"TieBrokenBeyondDigit800", "9007199254740993." + std::string(800, '0') + "1", 9007199254740994.0,
     9007199254740994.0},
    {"ManyLeadingFractionZeros", "0." + std::string(320, '0') + "1", 1e-321, 1e-321},
    {"ManyDigitsThenExponent", std::string(400, '1') + "e-399", 10.0 / 9.0, 10.0 / 9.0},
    // &H and &O: 16-bit values as Integer, else 32-bit Long
    {"HexLowerCase", "&hff", 255, 255},
    {"HexIntegerMax", "&H7FFF", 32767, 32767},
    {"HexIntegerMin", "&H8000", -32768, -32768},
    {"HexJustBeyond16", "&H10000", 65536, 65536},
    {"HexLongMin", "&H80000000", -2147483648.0, -2147483648.0},
    {"HexLeadingZeros", "&H0000000000FF", 255, 255},
    {"HexBlanksInside", " & H 1 F", kMismatch, 31},
    {"HexStopsAtNonDigit", "&H1G", kMismatch, 1},
    {"HexNoDigits", "&H", kMismatch, 0},
    {"Octal", "&O17", 15, 15},
    {"OctalStopsAtEight", "&O18", kMismatch, 1},
    {"OctalNoDigits", "&O8", kMismatch, 0},
    {"AmpersandOtherLetter", "&X1", kMismatch, 0},
    // overflows
    {"BeyondDoubleRange", "1e400", overflowOf("1e400"), overflowOf("1e400")},
    {"NegativeBeyondByAFraction", "-1.8e308", overflowOf("-1.8e308"), overflowOf("-1.8e308")},
    {"FourHundredNines", std::string(400, '9'), overflowOf(std::string(400, '9')), overflowOf(std::string(400, '9'))},
    {"HugeExponent", "1e99999999999999999999", overflowOf("1e99999999999999999999"),
     overflowOf("1e99999999999999999999")},
    {"HexBeyond32Bits", "&H100000000", overflowOf("&H100000000"), overflowOf("&H100000000")},
    {"HexManyDigits", "&HFFFFFFFFFFFFFFFFFFFF", overflowOf("&HFFFFFFFFFFFFFFFFFFFF"),
     overflowOf("&HFFFFFFFFFFFFFFFFFFFF")},
    {"OctalBeyond32Bits", "&O40000000000", overflowOf("&O40000000000"), overflowOf("&O40000000000")},
};

class ReadNumber : public testing::TestWithParam<ReadRow> {};

TEST_P(ReadNumber, InFullOrTheLeadingNumber)
{
    const double strict = test::expectOutcome(GetParam().strict, [&] { return toDouble(Variant(GetParam().text)); });
    const double leading = test::expectOutcome(GetParam().leading, [&] { return readNumber(GetParam().text); });
    for (double zero : {strict, leading}) EXPECT_FALSE(std::signbit(zero) && zero == 0.0) << "a zero reads as 0, never -0";
}

INSTANTIATE_TEST_SUITE_P(Core, ReadNumber, testing::ValuesIn(kReads), test::RowName{});

}  // namespace
}  // namespace kg
