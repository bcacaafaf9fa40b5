// Axis scales: round steps, ranges that include zero, tick texts without trailing zeros.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "control/render/ChartLayout.h"
#include "control/render/NiceScale.h"

namespace kg::control {
namespace {

TEST(NiceScaleTest, StepIsTheSmallestRoundStepThatFits)
{
    // Each row gives a span to divide into a number of intervals and the step that niceStep must
    // return. The raw step span/intervals is raised to the next round value: 100/8 = 12.5 becomes
    // 20, while 10/4 = 2.5 already is one.
    struct {
        const char* name;
        double span;
        int intervals;
        double step;
    } const cases[] = {{"hundredInTen", 100, 10, 10},     {"hundredInEight", 100, 8, 20},
                       {"tenInFour", 10, 4, 2.5},         {"oneInThree", 1, 3, 0.5},
                       {"smallSpan", 0.003, 6, 0.0005},   {"zeroSpan", 0, 5, 1},
                       {"infiniteSpanKeptFinite", INFINITY, 5, 5e307}, {"negativeSpan", -100, 10, 10}};
    // The row's name tags any failure, so one bad row is named without stopping the rest.
    for (const auto& row : cases) EXPECT_DOUBLE_EQ(niceStep(row.span, row.intervals), row.step) << row.name;
}

// autoScale widens the data's range to take in zero, then rounds both ends out to whole steps. For
// 17..160 in 10 intervals, the range 0..160 gives 160/10 = 16, so the step is 20. For -83..-5 the
// range -83..0 gives a step of 10, so the axis starts at -90.
TEST(NiceScaleTest, AutoScaleIncludesZeroAndEndsOnWholeSteps)
{
    struct {
        const char* name;
        double dataMin, dataMax;
        int intervals;
        double min, max, step;
    } const cases[] = {{"positive", 17, 160, 10, 0, 160, 20},   {"allNegative", -83, -5, 10, -90, 0, 10},
                       {"bothSides", -12, 47, 10, -20, 50, 10}, {"allZero", 0, 0, 10, 0, 1, 0.1},
                       {"oneValue", 5, 5, 5, 0, 5, 1},          {"fractions", 0.02, 0.37, 8, 0, 0.4, 0.05}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AxisScale s = autoScale(c.dataMin, c.dataMax, c.intervals);
        EXPECT_DOUBLE_EQ(s.min, c.min);
        EXPECT_DOUBLE_EQ(s.max, c.max);
        EXPECT_DOUBLE_EQ(s.step, c.step);
        ASSERT_FALSE(s.ticks.empty());
        // The first tick must equal the axis start exactly.
        EXPECT_DOUBLE_EQ(s.ticks.front(), c.min);
        // The last tick may differ from the axis end by a billionth of a step.
        EXPECT_NEAR(s.ticks.back(), c.max, c.step * 1e-9);
        // An axis never has more than intervals + 3 ticks.
        EXPECT_LE(s.ticks.size(), size_t(c.intervals + 3));
    }
}

// Data at the ends of the double range, or a fraction beyond a round step at 10^15, stays on the
// axis: the axis ends at or beyond the data, its ticks finite and inside it, and the data's ends map
// onto the plot's edges, not beyond them.
TEST(NiceScaleTest, AutoScaleHoldsTheDataUpToTheLargestDouble)
{
    constexpr double kMost = std::numeric_limits<double>::max();
    struct {
        const char* name;
        double dataMin, dataMax;
    } const cases[] = {{"wholeRange", -kMost, kMost},      {"largest", 0, kMost},
                       {"mostNegative", -kMost, 0},        {"tenTo308", -1e308, 1e308},
                       {"fractionPast1e15", 0, 1e15 + 0.3}, {"negativeFractionPast1e15", -1e15 - 0.3, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each extreme is tried with one, three and ten intervals, so that large and small steps
        // are both covered.
        for (int intervals : {1, 3, 10}) {
            const AxisScale s = autoScale(c.dataMin, c.dataMax, intervals);
            EXPECT_LE(s.min, c.dataMin) << intervals;
            EXPECT_GE(s.max, c.dataMax) << intervals;
            // This is an ASSERT, so a non-finite scale ends the test before its ticks and pixels
            // are checked.
            ASSERT_TRUE(std::isfinite(s.min) && std::isfinite(s.max) && std::isfinite(s.step)) << intervals;
            ASSERT_GE(s.ticks.size(), 2u) << intervals;
            for (double t : s.ticks) EXPECT_TRUE(std::isfinite(t) && t >= s.min && t <= s.max) << t;
            // The scale is put on a 100 by 100 plot. Pixel 0 is the top edge and pixel 100 the
            // bottom.
            ValueMapping m;
            m.plot = QRectF(0, 0, 100, 100);
            m.yMin = s.min;
            m.yMax = s.max;
            EXPECT_GE(m.yPixel(c.dataMax), 0) << "the largest value is drawn above the plot";
            EXPECT_LE(m.yPixel(c.dataMin), 100) << "the smallest value is drawn below the plot";
            // Every case has at least one nonzero end. Choosing it keeps the ratio below from
            // dividing by zero.
            const double far = c.dataMax != 0 ? c.dataMax : c.dataMin;
            EXPECT_NEAR(m.toValue(QPointF(0, m.yPixel(far))).y() / far, 1, 1e-9) << "read back";
        }
    }
}

// fixedScale keeps the given ends and places round ticks only inside them. For 13..87 in 8
// intervals the step is 10, which gives ticks 20..80. In the second row, minStep 1 stops 3/20 =
// 0.15 from shrinking the step below 1.
TEST(NiceScaleTest, FixedScaleKeepsTheGivenRangeWithRoundTicksInside)
{
    struct {
        const char* name;
        double min, max;
        int intervals;
        double minStep;
        std::vector<double> ticks;
    } const cases[] = {{"ticksInside", 13, 87, 8, 0, {20, 30, 40, 50, 60, 70, 80}},
                       {"wholeStepsStayWhole", 0.5, 3.5, 20, 1, {1, 2, 3}}};
    for (const auto& c : cases) {
        const AxisScale s = fixedScale(c.min, c.max, c.intervals, c.minStep);
        EXPECT_DOUBLE_EQ(s.min, c.min) << c.name;
        EXPECT_DOUBLE_EQ(s.max, c.max) << c.name;
        EXPECT_EQ(s.ticks, c.ticks) << c.name;
    }
}

// Both ends fixed at one value still give an axis to draw against: one unit wide. (Caught mutation:
// a range of no width kept, with a single tick.)
TEST(NiceScaleTest, FixedScaleOfNoWidthIsOneUnitWide)
{
    // The zero-width range 5..5 is widened to 5..6. Four intervals then give a step of 0.25 and
    // five ticks.
    const AxisScale s = fixedScale(5, 5, 4, 0);
    EXPECT_DOUBLE_EQ(s.min, 5);
    EXPECT_DOUBLE_EQ(s.max, 6);
    EXPECT_EQ(s.ticks, (std::vector<double>{5, 5.25, 5.5, 5.75, 6}));
}

// tickText formats a value with knowledge of its step. The sum 0.1 + 0.2 prints as "0.3", -1e-17
// prints as "0" without a sign, and 2e20 is written in exponent form.
TEST(NiceScaleTest, TickTextHasNoTrailingZeros)
{
    struct {
        const char* name;
        double value, step;
        const char* text;
    } const cases[] = {{"whole", 40, 20, "40"},          {"zero", 0, 0.5, "0"},
                       {"half", 2.5, 0.5, "2.5"},        {"quarterStep", 0.75, 0.25, "0.75"},
                       {"roundingNoise", 0.1 + 0.2, 0.1, "0.3"}, {"negativeNearZero", -1e-17, 0.1, "0"},
                       {"small", 0.0005, 0.0005, "0.0005"},      {"huge", 2e20, 1e20, "2e+20"}};
    for (const auto& row : cases) EXPECT_EQ(tickText(row.value, row.step).toStdString(), row.text) << row.name;
}

}  // namespace
}  // namespace kg::control
