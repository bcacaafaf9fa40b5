// Geometry of the chart: where titles, legend and plot go, how the axes are annotated, the 3-D
// offset and the mapping between data values and pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "control/render/ChartKind.h"
#include "control/render/ChartLayout.h"
#include "control/render/ChartText.h"
#include "render/RenderSamples.h"

namespace kg::control {
namespace {

// The 800 by 600 target that most layout cases use, with its top-left at the origin, so its right
// edge is at 800.
const QRectF kTarget(0, 0, 800, 600);

// Styles the chart like the chart object, fills series by points of bar data and labels every
// series; returns the same chart so callers can chain legend() or chartArea() onto it.
ChartControl& barChart(ChartControl& c, int series, int points)
{
    samples::styleLikeTheChartObject(c);
    samples::fillTable(c, series, points, kBar);
    samples::addSeriesLabels(c, series);
    return c;
}

// 1,048,576 letters, far past the 2000 characters a caption is cut to.
const std::string kLongCaption(1 << 20, 'x');
// 1999 letters and a character outside the basic plane (two UTF-16 units) across the cut.
const std::string kCutInAPair = std::string(1999, 'a') + "\xF0\x9F\x98\x80" + "tail";

TEST(LayoutTest, DisplayTextShowsTheStoredTextWithoutWhatHasNoGlyph)
{
    struct {
        const char* name;
        std::string stored;
        QString shown;
    } const cases[] = {{"leadingBlanksKept", "  Total ", "  Total "},
                       {"lineBreaksAndTabsAsBlanks", "a\r\nb\tc", "a  b c"},
                       {"megabyteCutToWhatAPageShows", kLongCaption, QString(2000, QLatin1Char('x'))},
                       {"cutNeverSplitsACharacter", kCutInAPair, QString(1999, QLatin1Char('a'))}};
    // For kCutInAPair the emoji takes UTF-16 units 2000 and 2001, so a cut after 2000 units would
    // split the pair; the expected text drops the whole character and stops at the 1999 letters.
    for (const auto& row : cases) EXPECT_EQ(displayText(row.stored), row.shown) << row.name;
}

TEST(LayoutTest, LegendEastOfThePlotVerticallyCentredWithoutOverlaps)
{
    struct {
        const char* name;
        int series;
        bool shown, labelled;  // a legend only when both
        bool truncated;        // more entries than room: the last one says so
    } const cases[] = {{"tenSeries", 10, true, true, false}, {"hidden", 10, false, true, false},
                       {"withoutAnyText", 3, true, false, false}, {"twoHundredSeries", 200, true, true, true}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        ChartControl c;
        // The legend is read from the filled chart, changed and set back; each case has four
        // points.
        Legend legend = barChart(c, row.series, 4).legend();
        legend.isShown = row.shown;
        c.setLegend(legend);
        // With no series labels the legend has no text at all, which must leave it out even though
        // it is shown.
        if (!row.labelled) c.setSeriesLabels({});
        const ChartLayout L = computeLayout(c, kTarget);
        // Asserted, since every check below reads the legend's rectangle and items.
        ASSERT_EQ(!L.legend.isEmpty(), row.shown && row.labelled);
        EXPECT_EQ(L.legendTruncated, row.truncated);
        if (L.legend.isEmpty()) continue;
        // Truncation shows fewer entries than series, and the last entry is then a single ellipsis
        // character.
        EXPECT_EQ(L.legendItems.size() < size_t(row.series), row.truncated);
        EXPECT_EQ(L.legendItems.back().text == QStringLiteral("\u2026"), row.truncated);
        // The legend starts at least gapToPlot right of the plot, with half a pixel allowed for
        // rounding.
        EXPECT_GE(L.legend.left(), L.chartArea.right() + c.legend().gapToPlot - 0.5);
        EXPECT_NEAR(L.legend.center().y(), L.chartArea.center().y(), 0.5);
        EXPECT_LE(L.legend.right(), kTarget.right());
        EXPECT_GE(L.legend.top(), L.chartArea.top() - 0.5);
        const ChartFonts fonts(c);
        // Each box runs from the swatch's top-left to the end of the entry's text, measured in the
        // legend font, at the swatch's bottom.
        std::vector<QRectF> items;  // swatch and text of each entry
        for (const LegendItem& a : L.legendItems)
            items.emplace_back(a.swatch.topLeft(),
                               QPointF(a.textOrigin.x() + fonts.legend.width(a.text), a.swatch.bottom()));
        // Every box lies inside the legend, and each pair i < j is checked for overlap.
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_TRUE(L.legend.contains(items[i])) << i;
            for (size_t j = i + 1; j < items.size(); ++j)
                EXPECT_FALSE(items[i].intersects(items[j])) << i << " and " << j;
        }
    }
}

// The texts come from the chart kind of group1's type; the data is always three pie values, with
// the type set afterwards, so the bar row keeps three series and three empty entries.
TEST(LayoutTest, LegendPicksTheListThatNamesTheEntries)
{
    struct {
        const char* name;
        int16_t chartType;
        std::vector<std::string> seriesLabels, pointLabels;
        // One entry per series, an empty string where the chosen list has no text; with one series
        // label against three point labels, the point labels cover more and are taken.
        std::vector<std::string> expected;
    } const cases[] = {{"barIgnoresPointLabels", kBar, {}, {"x", "y", "z"}, {"", "", ""}},
                       {"pieSeriesLabels", kPie, {"a", "b", "c"}, {"x", "y", "z"}, {"a", "b", "c"}},
                       {"piePointLabelsCoverMore", kPie, {"Bookings"}, {"x", "y", "z"}, {"x", "y", "z"}},
                       {"pieMissingEntriesEmpty", kPie, {"a", "b"}, {}, {"a", "b", ""}}};
    for (const auto& row : cases) {
        ChartControl c;
        samples::fillPie(c, {1, 2, 3});
        c.setChartType(row.chartType);
        c.setSeriesLabels(row.seriesLabels);
        c.setPointLabels(row.pointLabels);
        std::vector<std::string> got;
        for (const QString& t : chartKindOf(c.group1().chartType).legendTexts(c)) got.push_back(t.toStdString());
        EXPECT_EQ(got, row.expected) << row.name;
    }
}

// The X axis shows whole point numbers or the point labels; its texts never overlap: side by side
// they keep apart, turned ones keep a line apart. Every category at the first size: ReadsTrueTest.
TEST(LayoutTest, PointTextsNeverOverlap)
{
    struct {
        const char* name;
        int points;
        std::string stem;
        QRectF target;
        bool allShown;
        int16_t annotationMethod = 2;  // 2: the point labels; otherwise the point numbers
    } const cases[] = {{"monthNames", 12, "September ", kTarget, true},
                       {"narrowWindow", 31, "Day ", QRectF(0, 0, 300, 240), false},
                       {"numbers", 12, "Week ", kTarget, true, 1}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        ChartControl c;
        // The X axis is read from the styled bar chart, given the case's annotation method and set
        // back before the point labels are added.
        Axis x = barChart(c, 10, row.points).chartArea().x;
        x.annotationMethod = row.annotationMethod;
        c.setXAxis(x);
        samples::addPointLabels(c, row.points, row.stem);
        const ChartLayout L = computeLayout(c, row.target);
        const ChartFonts fonts(c);
        ASSERT_FALSE(L.xLabels.empty());
        // Only with room enough does every point get a label: 31 days in 300 by 240 must drop
        // some.
        EXPECT_EQ(L.xLabels.size() == size_t(row.points), row.allShown);
        const std::string stem = row.annotationMethod == 2 ? row.stem : "";
        for (const AxisLabel& a : L.xLabels) {
            EXPECT_EQ(a.value, std::floor(a.value));
            // A label wrapped in two is joined with one blank, so "September" over "12" compares
            // as "September 12", the stem plus the number.
            const QString whole = a.second.isEmpty() ? a.text : a.text + QLatin1Char(' ') + a.second;  // wrapped in two
            EXPECT_EQ(whole.toStdString(), stem + QString::number(a.value).toStdString());
        }
        // The gap between neighbours is measured between their anchors, each the mapped point plus
        // its shift.
        for (size_t i = 1; i < L.xLabels.size(); ++i) {
            const double gap = L.mapping.xPixel(L.xLabels[i].value) + L.xLabels[i].shift -
                               L.mapping.xPixel(L.xLabels[i - 1].value) - L.xLabels[i - 1].shift;
            const auto width = [&](const AxisLabel& a) {
                return std::max(fonts.tick.width(a.text), fonts.tick.width(a.second));
            };
            // Turned labels lie at 45 degrees, so gap times sqrt(0.5) is the distance across the
            // slant, which must reach 0.8 of a tick line; side by side, the gap must cover half of
            // each label's width, the wider line of a wrapped one.
            if (L.xLabelsRotated)
                EXPECT_GE(gap * std::sqrt(0.5), fonts.tick.height * 0.8) << i;
            else
                EXPECT_GE(gap, (width(L.xLabels[i]) + width(L.xLabels[i - 1])) / 2) << i;
        }
    }
}

TEST(LayoutTest, FlatWhenDepthOrBothAnglesAreZero)
{
    struct {
        const char* name;
        View3D view;
        bool flat;
    } const cases[] = {{"noDepth", {10, 10, 0}, true},       {"noAngles", {0, 0, 30}, true},
                       {"rotationOnly", {20, 0, 10}, false}, {"elevationOnly", {0, 20, 10}, false}};
    for (const auto& row : cases) {
        ChartControl c;
        barChart(c, 3, 12).setView3D(row.view);
        const ChartLayout L = computeLayout(c, kTarget);
        // A null depth offset means the chart is drawn flat: no depth, or both angles zero.
        EXPECT_EQ(L.depth.isNull(), row.flat) << row.name;
        // The back plane stays inside the chart area.
        EXPECT_TRUE(L.chartContent.contains(L.plotArea.translated(L.depth))) << row.name;
    }
}

TEST(LayoutTest, PositiveValuesShareThePie)
{
    struct {
        const char* name;
        std::vector<double> values;
        std::vector<int32_t> slices;
        View3D view{0, 0, 0};  // a 3-D view tilts the pie and gives it a rim
    } const cases[] = {{"allPositive", {1, 2, 3}, {1, 2, 3}}, {"zeroSkipped", {1, 0, 3}, {1, 3}},
                       {"nothingPositive", {0, -2}, {}},        {"tilted3D", {1, 2, 3}, {1, 2, 3}, {0, 45, 20}}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        ChartControl c;
        samples::fillPie(c, row.values);
        c.setView3D(row.view);
        const ChartLayout L = computeLayout(c, kTarget);
        // One series per value, so there is one pie.
        const PieGeometry& pie = L.pies.front();
        // Flat, the pie is round with no rim; tilted, its vertical radius falls below three
        // quarters of the horizontal one and a rim shows.
        if (row.view.depth == 0) {
            EXPECT_EQ(pie.rx, pie.ry);
            EXPECT_EQ(pie.rim, 0);
        } else {
            EXPECT_LT(pie.ry, pie.rx * 0.75);
            EXPECT_GT(pie.rim, 0);
        }
        std::vector<int32_t> series;
        double total = 0;
        for (const PieSlice& s : pie.slices) {
            series.push_back(s.series);
            // The spans add up to -360: negative as Qt counts angles counter-clockwise, so the
            // slices run clockwise from the top.
            total += s.spanAngle;
        }
        // Only positive values get slices: for {1, 0, 3} that leaves series 1 and 3, and for {0,
        // -2} none.
        EXPECT_EQ(series, row.slices);
        // With no slices there are no angles to check.
        if (series.empty()) continue;
        EXPECT_NEAR(total, -360, 1e-9);
        EXPECT_NEAR(pie.slices.front().startAngle, 90, 1e-9);  // the first slice starts at the top
    }
}

// The Y range ends at the first round tick at or above the data, which fills at least two
// thirds of it, at every size; tick texts keep apart.
TEST(LayoutTest, DataFillsTheRange)
{
    struct {
        const char* name;
        double peak;
        QRectF target;
    } const cases[] = {{"fiftyAtFirstSize", 50, QRectF(0, 0, 450, 249)},
                       {"fiftyOneAtFirstSize", 51, QRectF(0, 0, 450, 249)},
                       {"fractionsLarge", 0.37, QRectF(0, 0, 1600, 1000)}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        ChartControl c;
        barChart(c, 2, 6);
        // For peak 51, series 1 holds 17, series 2 holds 25.5, and point 3 of series 2 holds 51;
        // the range must reach 51 with 51 / yMax at least 2/3, so yMax is at most 76.5.
        for (int p = 1; p <= 6; ++p) c.data().setY(1, p, row.peak / 3);
        for (int p = 1; p <= 6; ++p) c.data().setY(2, p, row.peak / 2);
        c.data().setY(2, 3, row.peak);
        const ChartLayout L = computeLayout(c, row.target);
        EXPECT_GE(L.mapping.yMax, row.peak);
        EXPECT_GE(row.peak / L.mapping.yMax, 2.0 / 3) << L.mapping.yMax;
        // The last Y label lies on yMax to within a billionth of a step.
        EXPECT_NEAR(L.yLabels.back().value, L.mapping.yMax, L.yScale.step * 1e-9);
        // Pixels grow downward, so the lower value's pixel minus the higher one's is positive and
        // must be at least one tick line high.
        for (size_t i = 1; i < L.yLabels.size(); ++i)
            EXPECT_GE(L.mapping.yPixel(L.yLabels[i - 1].value) - L.mapping.yPixel(L.yLabels[i].value),
                      ChartFonts(c).tick.height);
    }
}

// One measure keeps one scale however far apart its series are; a second measure the builder
// names to the right gets an axis of its own. The legend shows the captions either way.
TEST(LayoutTest, AxesFollowWhatEachSeriesMeasures)
{
    struct {
        const char* name;
        double first, second;
        bool secondOnRight;
    } const cases[] = {{"oneMeasureTwentyTimesApart", 100, 2000, false}, {"secondMeasureOnTheRight", 100000, 300, true}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        ChartControl c;
        barChart(c, 2, 4);
        c.setSeriesLabels({"Value", "Avg Value"});
        for (int p = 1; p <= 4; ++p) {
            // Each series rises in quarters to its value at point 4: 25, 50, 75, 100 for a first
            // of 100.
            c.data().setY(1, p, row.first * p / 4);
            c.data().setY(2, p, row.second * p / 4);
        }
        // Only the second case puts series 2 on the right axis.
        if (row.secondOnRight) c.setSeriesAxes({ValueAxis::Left, ValueAxis::Right});
        const ChartLayout L = computeLayout(c, QRectF(0, 0, 450, 249));
        EXPECT_EQ(L.rightAxis, row.secondOnRight);
        EXPECT_EQ(!L.rightLabels.empty(), row.secondOnRight);
        EXPECT_EQ(chartKindOf(c.group1().chartType).legendTexts(c), (std::vector<QString>{"Value", "Avg Value"}));
        // On one axis the fourth bars' heights keep the values' ratio, 2000 / 100 = 20, within 2
        // percent.
        const double ratio = L.barRect(c, 2, 4).height() / L.barRect(c, 1, 4).height();
        if (row.secondOnRight)
            EXPECT_GT(L.barRect(c, 2, 4).height(), L.plotArea.height() / 2);  // high up its own axis
        else
            EXPECT_NEAR(ratio, row.second / row.first, 0.02 * row.second / row.first);  // equal values, equal heights
    }
}

// A pie of several series: one captioned pie per point, each with every series' slice.
TEST(LayoutTest, SixSeriesPieDrawsTwelveCaptionedPies)
{
    ChartControl c;
    samples::styleLikeTheChartObject(c);
    samples::fillTable(c, 6, 12, kPie);
    samples::addSeriesLabels(c, 6);
    samples::addPointLabels(c, 12, "Month ");
    const ChartLayout L = computeLayout(c, QRectF(0, 0, 450, 249));
    // One pie per point: twelve.
    ASSERT_EQ(L.pies.size(), 12u);
    for (size_t i = 0; i < L.pies.size(); ++i) {
        const PieGeometry& pie = L.pies[i];
        EXPECT_EQ(pie.caption.toStdString(), "Month " + std::to_string(i + 1));
        EXPECT_EQ(pie.slices.size(), 6u);
        // Each pie's first slice holds series 1's value at that pie's point.
        EXPECT_EQ(pie.slices.front().value, c.data().y(1, int32_t(i + 1)));
        // This pie's bounding rectangle is checked against every earlier pie's, taken at this
        // pie's radii, so no two pies overlap.
        for (size_t j = 0; j < i; ++j)
            EXPECT_FALSE(QRectF(L.pies[j].centre - QPointF(pie.rx, pie.ry), QSizeF(2 * pie.rx, 2 * pie.ry))
                             .intersects(QRectF(pie.centre - QPointF(pie.rx, pie.ry), QSizeF(2 * pie.rx, 2 * pie.ry))));
    }
}

}  // namespace
}  // namespace kg::control
