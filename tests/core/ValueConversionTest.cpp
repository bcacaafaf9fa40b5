// Conversions of values: toInteger / toLong (CInt / CLng), toText (CStr), numberText of a value
// (toDouble, CDbl, then the number text), and the drawing's `cell <> ""` test. Texts read as
// numbers are ReadNumberTest's.
#include <cmath>
#include <string>

#include "RowSupport.h"
#include "core/Dispatch.h"
#include "core/NumberText.h"
#include "core/ValueConversion.h"

namespace kg {
namespace {

using test::kMismatch;
using test::kNull;
using test::kOverflow;
using test::Outcome;

// These helpers choose the stored type: i16 makes an Integer Variant and i32 a Long, so a row
// tests the conversion from that exact type.
Variant i16(int v) { return Variant(int16_t(v)); }
Variant i32(int32_t v) { return Variant(v); }

// ---- toInteger / toLong: the same value through CInt and CLng -------------------------------

struct WholeRow : test::Named {
    Variant value;
    Outcome<int64_t> cint, clng;
};

// 32768 as a Long overflows CInt but fits CLng. The text "3.5" rounds half to even to 4. The date
// 41456.5 rounds to 41456, which is beyond Integer and so raises Overflow, while Long takes it.
const WholeRow kWhole[] = {
    {"IntegerMin", i16(-32768), -32768, -32768},
    {"LongBeyondInteger", i32(32768), kOverflow, 32768},
    {"LongMin", i32(-2147483647 - 1), kOverflow, -2147483648LL},
    {"DoubleHalfToEven", Variant(2.5), 2, 2},
    {"TextHalfToEven", Variant("3.5"), 4, 4},
    {"Date", Variant::date(41456.5), kOverflow, 41456},
};

class ToWhole : public testing::TestWithParam<WholeRow> {};

TEST_P(ToWhole, ConvertsAsCIntAndCLng)
{
    test::expectOutcome(GetParam().cint, [&] { return int64_t(toInteger(GetParam().value)); });
    test::expectOutcome(GetParam().clng, [&] { return int64_t(toLong(GetParam().value)); });
}

INSTANTIATE_TEST_SUITE_P(Core, ToWhole, testing::ValuesIn(kWhole), test::RowName{});

// ---- one value as CStr, as number text and against "" ---------------------------------------

struct TextRow : test::Named {
    Variant value;
    Outcome<std::string> cstr, number;
    // This is the result of the drawing's `cell <> ""` comparison. It is an Outcome so that the
    // object and array rows can expect a type mismatch.
    Outcome<bool> differs;
};

// The number text puts a blank in the sign position, so True gives "-1" but Empty and False give "
// 0". Text reads as a number only when it holds one, so " -3 " gives "-3" and " as is " gives a
// mismatch. Null raises InvalidUseOfNull in both conversions yet compares as not different. A
// single blank differs from "" while Empty does not. Objects, Nothing and arrays raise
// TypeMismatch in all three.
const TextRow kTexts[] = {
    {"Empty", Variant(), "", " 0", false},
    {"Null", Variant::null(), kNull, kNull, false},
    {"True", Variant(true), "True", "-1", true},
    {"False", Variant(false), "False", " 0", true},
    {"IntegerMin", i16(-32768), "-32768", "-32768", true},
    {"Long", i32(-70000), "-70000", "-70000", true},
    {"Double", Variant(12.5), "12.5", " 12.5", true},
    {"DoubleNegative", Variant(-3.0), "-3", "-3", true},
    {"DoubleNegativeZero", Variant(-0.0), "0", " 0", true},
    {"Date", Variant::date(41456.5), "01/07/2013 12:00:00", " 41456.5", true},
    {"Text", Variant(" as is "), " as is ", kMismatch, true},
    {"TextNegativeWithBlanks", Variant(" -3 "), " -3 ", "-3", true},
    {"EmptyText", Variant(""), "", kMismatch, false},
    {"BlankText", Variant(" "), " ", kMismatch, true},
    {"Object", test::anObject(), kMismatch, kMismatch, kMismatch},
    {"Nothing", test::nothing(), kMismatch, kMismatch, kMismatch},
    {"Array", test::anArray(), kMismatch, kMismatch, kMismatch},
};

class ValueText : public testing::TestWithParam<TextRow> {};

TEST_P(ValueText, ConvertsAsCStrAsNumberTextAndComparesAsTheDrawingDoes)
{
    test::expectOutcome(GetParam().cstr, [&] { return toText(GetParam().value); });
    test::expectOutcome(GetParam().number, [&] { return numberText(GetParam().value); });
    test::expectOutcome(GetParam().differs, [&] { return differsFromEmptyText(GetParam().value); });
}

INSTANTIATE_TEST_SUITE_P(Core, ValueText, testing::ValuesIn(kTexts), test::RowName{});

// ---- CStr of dates: the time is written when there is one -----------------------------------

struct DateTextRow : test::Named {
    double serial;
    Outcome<std::string> expected;
};

// 13:05:09 is 47109 seconds, added to the day as a fraction of 86400. For -1.25, the fraction is
// shown as the time 06:00:00. 41456.9999999999 rounds up to the next midnight, so no time is
// written. NaN raises Overflow.
const DateTextRow kDateTexts[] = {
    {"WithSeconds", 41456 + (13 * 3600 + 5 * 60 + 9) / 86400.0, "01/07/2013 13:05:09"},
    {"NegativeWithTime", -1.25, "29/12/1899 06:00:00"},
    {"TimeRoundsToMidnight", 41456.9999999999, "02/07/2013"},
    {"NotANumber", std::nan(""), kOverflow},
};

class DateText : public testing::TestWithParam<DateTextRow> {};

TEST_P(DateText, WritesDayMonthYearAndTheTime)
{
    test::expectOutcome(GetParam().expected, [&] { return toText(Variant::date(GetParam().serial)); });
}

INSTANTIATE_TEST_SUITE_P(Core, DateText, testing::ValuesIn(kDateTexts), test::RowName{});

}  // namespace
}  // namespace kg
