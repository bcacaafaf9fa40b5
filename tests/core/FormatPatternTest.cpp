// formatPattern: "$0.00" and "0" for the totals in the headers, "DD/MM/YYYY" for the date ranges.
#include <string>

#include "RowSupport.h"
#include "core/Date.h"
#include "core/Dispatch.h"
#include "core/FormatPattern.h"

namespace kg {
namespace {

using test::kBadCall;
using test::kMismatch;
using test::kNull;
using test::kOverflow;

// The three patterns formatPattern accepts; any other text raises InvalidProcedureCall naming it.
const char* const kDollarsPattern = "$0.00";
const char* const kWholePattern = "0";
const char* const kDatePattern = "DD/MM/YYYY";

struct PatternRow : test::Named {
    Variant value;
    const char* pattern;
    test::Outcome<std::string> expected;
};

// "$0.00" and "0" round halves away from zero, unlike CInt: 2.5 gives 3 and -0.005 gives "-$0.01",
// with the sign before the dollar. A result that rounds to zero drops its sign. True counts as -1,
// numeric text is converted, and other text comes back unchanged.
const PatternRow kPatterns[] = {
    // "$0.00": a dollar, at least one integer digit, exactly two decimals, halves away from zero
    {"DollarsWhole", Variant(int16_t(7)), kDollarsPattern, "$7.00"},
    {"DollarsHalfCent", Variant(0.005), kDollarsPattern, "$0.01"},
    {"DollarsCarryIntoThousands", Variant(999.995), kDollarsPattern, "$1000.00"},
    {"DollarsNoGrouping", Variant(1234567.891), kDollarsPattern, "$1234567.89"},
    {"DollarsNegativeHalfCent", Variant(-0.005), kDollarsPattern, "-$0.01"},
    {"DollarsNegativeRoundsToZero", Variant(-0.004), kDollarsPattern, "$0.00"},
    {"DollarsLarge", Variant(1e20), kDollarsPattern, "$100000000000000000000.00"},
    {"DollarsEmpty", Variant(), kDollarsPattern, "$0.00"},
    {"DollarsTrue", Variant(true), kDollarsPattern, "-$1.00"},
    {"DollarsNumericText", Variant("12.5"), kDollarsPattern, "$12.50"},
    {"DollarsOtherText", Variant("n/a"), kDollarsPattern, "n/a"},
    // "0": a whole number without grouping
    {"WholeHalfUp", Variant(2.5), kWholePattern, "3"},
    {"WholeNegativeHalf", Variant(-0.5), kWholePattern, "-1"},
    {"WholeNegativeRoundsToZero", Variant(-0.4), kWholePattern, "0"},
    {"WholeNoGrouping", Variant(1234567.0), kWholePattern, "1234567"},
    {"WholeLongMaxPlusHalf", Variant(2147483647.5), kWholePattern, "2147483648"},
    {"WholeFifteenDigitsKept", Variant(123456789012345678.0), kWholePattern, "123456789012346000"},
    {"WholeNumericText", Variant("12.5"), kWholePattern, "13"},
    {"WholeDateSerial", Variant::date(41456.75), kWholePattern, "41457"},
    // "DD/MM/YYYY", letters in any case
    {"DateDropsTime", Variant::date(41820.75), kDatePattern, "30/06/2014"},
    {"DateLowerCasePattern", Variant::date(41456), "dd/mm/yyyy", "01/07/2013"},
    {"DateOfNumber", Variant(41456.0), kDatePattern, "01/07/2013"},
    {"DateOfNumericText", Variant("41456"), kDatePattern, "01/07/2013"},
    {"DateOfOtherText", Variant("not a date"), kDatePattern, "not a date"},
    {"DateOfNumberBeyondRange", Variant(1e7), kDatePattern, kOverflow},
    // failures
    {"NullDollars", Variant::null(), kDollarsPattern, kNull},
    {"ObjectDollars", test::anObject(), kDollarsPattern, kMismatch},
    {"NumericTextBeyondDoubleRange", Variant("1e400"), kWholePattern, kOverflow},
    {"UnknownPatternGrouped", Variant(1.0), "#,##0", test::Raises{errc::InvalidProcedureCall, "#,##0"}},
    {"UnknownPatternTrailingBlank", Variant(1.0), "$0.00 ", kBadCall},
    {"UnknownPatternShortYear", Variant::date(41456), "DD/MM/YY", kBadCall},
};

class FormatPattern : public testing::TestWithParam<PatternRow> {};

TEST_P(FormatPattern, FormatsAsThePatternSays)
{
    // A row fails either by returning different text or by raising a different error.
    test::expectOutcome(GetParam().expected, [&] { return formatPattern(GetParam().value, GetParam().pattern); });
}

INSTANTIATE_TEST_SUITE_P(Core, FormatPattern, testing::ValuesIn(kPatterns), test::RowName{});

}  // namespace
}  // namespace kg
