// roundToInteger / roundToLong: halves to the even neighbour, Error 6 outside the range.
#include <cmath>

#include "RowSupport.h"
#include "core/Dispatch.h"  // completes Object for Variant
#include "core/Rounding.h"

namespace kg {
namespace {

using test::kInf;
using test::kNaN;
using test::kOverflow;

// One value rounded to both widths.
struct RoundRow : test::Named {
    // The value given to both roundToInteger and roundToLong.
    double value;
    // Each is either a whole number or an expected error, held as int64_t so that one Outcome type
    // covers both the 16-bit Integer and the 32-bit Long result.
    test::Outcome<int64_t> integer, wide;
};

// The rows trace halves to even at the edges. 32767.5 becomes 32768, which is beyond Integer, so
// Integer raises Overflow while Long gives 32768. -32768.5 becomes -32768 and stays in range.
// 2147483647.5 becomes 2147483648, which overflows both. NaN and infinity overflow both.
const RoundRow kRounds[] = {
    {"HalfToEvenZero", 0.5, 0, 0},
    {"OnePointFiveUp", 1.5, 2, 2},
    {"TwoPointFiveDown", 2.5, 2, 2},
    {"MinusHalfToZero", -0.5, 0, 0},
    {"MinusTwoPointFive", -2.5, -2, -2},
    {"JustAboveHalf", 2.5000001, 3, 3},
    {"IntegerMax", 32767.0, 32767, 32767},
    {"IntegerMaxPlusPointFour", 32767.4, 32767, 32767},
    {"IntegerMaxPlusHalf", 32767.5, kOverflow, 32768},
    {"IntegerMin", -32768.0, -32768, -32768},
    {"IntegerMinMinusHalf", -32768.5, -32768, -32768},
    {"IntegerMinMinusPointSix", -32768.6, kOverflow, -32769},
    {"LongMax", 2147483647.0, kOverflow, 2147483647},
    {"LongMaxPlusHalf", 2147483647.5, kOverflow, kOverflow},
    {"LongMin", -2147483648.0, kOverflow, -2147483648LL},
    {"LongMinMinusPointSix", -2147483648.6, kOverflow, kOverflow},
    {"NotANumber", kNaN, kOverflow, kOverflow},
    {"PlusInfinity", kInf, kOverflow, kOverflow},
};

class Rounding : public testing::TestWithParam<RoundRow> {};

TEST_P(Rounding, HalvesToEvenWithinSixteenAndThirtyTwoBits)
{
    const double value = GetParam().value;
    // The int64_t cast lets either width compare with the row. expectOutcome checks the error
    // number, and the value only when no error is expected.
    test::expectOutcome(GetParam().integer, [&] { return int64_t(roundToInteger(value)); });
    test::expectOutcome(GetParam().wide, [&] { return int64_t(roundToLong(value)); });
}

INSTANTIATE_TEST_SUITE_P(Core, Rounding, testing::ValuesIn(kRounds), test::RowName{});

TEST(RoundingOverflow, NamesTheValueAndTheType)
{
    // The Overflow description must name both the rounded input and the target type.
    const test::Raised integer = test::raisedBy([] { roundToInteger(32767.5); });
    EXPECT_NE(integer.description.find("32767.5"), std::string::npos) << integer.description;
    EXPECT_NE(integer.description.find("Integer"), std::string::npos) << integer.description;
    const test::Raised wide = test::raisedBy([] { roundToLong(-2147483649.0); });
    EXPECT_NE(wide.description.find("-2147483649"), std::string::npos) << wide.description;
    EXPECT_NE(wide.description.find("Long"), std::string::npos) << wide.description;
}

}  // namespace
}  // namespace kg
