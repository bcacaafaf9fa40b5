// Pictures: the requested size, not blank, and no failure for any chart type, 3-D setting or
// unusual content.
#include <gtest/gtest.h>

#include <QImage>
#include <QSet>
#include <cmath>
#include <functional>
#include <limits>

#include "control/render/ChartExport.h"
#include "control/render/ChartLayout.h"
#include "control/render/Colors.h"
#include "render/RenderSamples.h"

namespace kg::control {
namespace {

// Gathers the distinct pixel colours on a grid that samples every step-th row and column from the
// top-left pixel: step 1 reads every pixel, step 3 about one in nine, so a count at step 3 is a
// lower bound for the whole picture; an empty image gives an empty set.
QSet<QRgb> coloursOf(const QImage& image, int step)
{
    QSet<QRgb> seen;
    for (int y = 0; y < image.height(); y += step)
        for (int x = 0; x < image.width(); x += step) seen.insert(image.pixel(x, y));
    return seen;
}

// One look of each type; the gallery draws every type flat and in 3-D.
TEST(ImageRenderTest, RendersAtTheRequestedSizeWithSeriesColours)
{
    // Each case gives a trace name, a chart type code, the 3-D view passed to setView3D, and
    // whether a value label is added.
    struct {
        const char* name;
        int16_t chartType;
        View3D view3D;
        // When true, a " 42" label is put on series 1, point 1.
        bool labels;
    } const cases[] = {{"barFlat", kBar, {0, 0, 0}, false},       {"plotFlat", kPlot, {0, 0, 0}, true},
                       {"area3D", kArea, {30, 20, 40}, true},      {"pie3D", kPie, {10, 45, 30}, true},
                       {"unknownTypeAsBar", 7, {0, 0, 0}, false},  {"bar3DLeftAndBelow", kBar, {-30, -20, 50}, true}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        ChartControl chart;
        samples::styleLikeTheChartObject(chart);
        // The pie gets six values through fillPie, one series each; every other type gets ten
        // series of twelve points with the case's code, the unknown code 7 included.
        if (row.chartType == kPie)
            samples::fillPie(chart, {12, 30, 5, 8, 22, 17});
        else
            samples::fillTable(chart, 10, 12, row.chartType);
        // Counted from the data, so the pie's six series and the tables' ten each get a label.
        samples::addSeriesLabels(chart, chart.data().seriesCount());
        samples::addPointLabels(chart, 12);
        chart.setView3D(row.view3D);
        if (row.labels) samples::addValueLabel(chart, 1, 1, " 42");

        // Every case renders at the same 800 by 600 size that the next line checks.
        const QImage image = renderImage(chart, QSize(800, 600));
        EXPECT_EQ(image.size(), QSize(800, 600));
        // Background greys, wheat and cream, and at least a few series colours.
        EXPECT_GE(coloursOf(image, 3).size(), 12);
        // The series colours are drawn: the first series' blue is somewhere on the picture.
        EXPECT_TRUE(coloursOf(image, 1).contains(seriesColor(1).rgb()));
    }
}

// Content that a careless painter would crash on, loop over or stop at: the picture comes back at
// its size with the chart on it (more than its background), however odd the content. (Caught
// mutation: the picture handed back unpainted.)
const double kNaN = std::numeric_limits<double>::quiet_NaN();
// Infinity, with the NaN above, for the not-finite case below.
const double kInf = std::numeric_limits<double>::infinity();
using C = ChartControl;
// Short alias for samples::fillTable so the one-line cases stay on one line.
const auto table = samples::fillTable;

// Each case applies its set-up after the chart object's styling; the size defaults to 800 by 600,
// and only the last two cases give their own.
TEST(ImageRenderTest, OddContentRendersWithoutFailing)
{
    struct {
        const char* name;
        std::function<void(ChartControl&)> setUp;
        QSize size{800, 600};
    } const cases[] = {
    // clang-format off
    {"noSeries", [](C&) {}},
    {"noPointsWithALabel", [](C& c) { table(c, 3, 0, kPlot); samples::addValueLabel(c, 1, 1, " 1"); }},
    {"pieNoSeries", [](C& c) { c.setChartType(kPie); }},
    {"pieZeroAndNegative", [](C& c) { samples::fillPie(c, {0, -4, 5, 0, kNaN});
                                      // Series 2 holds -4, so the label names a value that gets no
                                      // slice.
                                      samples::addValueLabel(c, 2, 1, "-4"); }},
    {"pieSeriesWithoutPoints", [](C& c) { c.setChartType(kPie); c.data().setSeriesCount(4); }},
    {"pieHugeValues", [](C& c) { samples::fillPie(c, {1e308, 1e308, 1}); }},
    {"notFiniteValues", [](C& c) { table(c, 2, 5, kPlot); c.data().setY(1, 2, kNaN);
                                   // NaN at series 1, point 2, and plus and minus infinity at
                                   // series 2, points 3 and 4, so a plot line meets each kind of
                                   // value that is not finite.
                                   c.data().setY(2, 3, kInf); c.data().setY(2, 4, -kInf); }},
    {"allNegative", [](C& c) { table(c, 2, 3, kArea);
                               // Only series 1 is made negative: -10, -20 and -30.
                               for (int p = 1; p <= 3; ++p) c.data().setY(1, p, -p * 10); }},
    {"xValuesOutOfOrder", [](C& c) { table(c, 2, 4, kBar); c.data().setX(1, 3, -7); }},
    {"invertedAxisZoom", [](C& c) { table(c, 2, 4, kBar); c.setYAxis({"Y", 2, 0, true, 90, 10});
                                    c.setXAxis({"X", 1, 2, true, 3, 3}); }},
    {"labelsEverywhere", [](C& c) { table(c, 20, 30, kBar); for (int s = 1; s <= 20; ++s)
                                    for (int p = 1; p <= 30; ++p) samples::addValueLabel(c, s, p, " 17"); }},
    {"labelOddSettings", [](C& c) { table(c, 1, 3, kBar); ChartLabel l = samples::valueLabel(1, 2, "x");
                                    // Offset, border width and border take values far outside what
                                    // a label normally holds, the border width larger than the
                                    // whole picture.
                                    l.offset = -50; l.borderWidth = 1000; l.border = 6; c.addChartLabel(l); }},
    {"hugeFonts", [](C& c) { table(c, 2, 3, kBar); c.setHeader({c.header().text, {1e9, c.header().font.bold}});
                             // A header font size of 1e9 keeps its bold setting; the footer's size
                             // is negative.
                             c.setFooter({"Footer", {-5, true}}); }},
    {"oddBorders", [](C& c) { table(c, 2, 3, kBar); c.setBorder({6, 100000}); c.setChartAreaBorder({99, -3}); }},
    {"extremeView", [](C& c) { table(c, 2, 3, kBar); c.setView({1e12, kNaN, -1e9}); }},
    {"extreme3D", [](C& c) { table(c, 2, 3, kBar); c.setView3D({INT32_MIN, INT32_MAX, INT32_MAX}); }},
    {"controlCharacters", [](C& c) { table(c, 1, 2, kBar); c.setHeader({std::string("a\0b\nc\x01", 6), c.header().font}); }},
    {"onePixel", [](C& c) { table(c, 3, 5, kBar); }, {1, 1}},
    {"smallerThanItsBorders", [](C& c) { table(c, 3, 5, kPie); }, {30, 20}},
    // clang-format on
    };
    for (const auto& row : cases) {
        ChartControl chart;
        samples::styleLikeTheChartObject(chart);
        row.setUp(chart);
        const QImage image = renderImage(chart, row.size);
        EXPECT_EQ(image.size(), row.size) << row.name;
        // A 1 by 1 picture has a single pixel, so only one colour can show; the
        // painted-more-than-background check is left out for it, while the 30 by 20 case still
        // takes it.
        if (row.size.width() > 1) EXPECT_GT(coloursOf(image, 1).size(), 1) << row.name << ": nothing painted";
    }
}

// Sizes beyond the export limits fail as an invalid procedure call whose description names the
// quantity, "size" unless the case says otherwise.
TEST(ImageRenderTest, SizeOutsideTheLimitsIsAnInvalidCall)
{
    struct {
        const char* name;
        QSize size;
        // The scale multiplies the size before the limit is checked: kMostExportSide / 2 + 1 fits
        // alone, but times 2 it is kMostExportSide + 2, past the limit.
        int scale = 1;
        const char* named = "size";
    } const cases[] = {{"zero", {0, 0}},
                       {"tooWide", {kMostExportSide + 1, 10}},
                       {"tooWideWhenScaled", {kMostExportSide / 2 + 1, 10}, 2},
                       {"scaleBeyondTheMost", {450, 249}, kMostExportScale + 1, "scale"}};
    // The chart is never filled; the cases differ only in size and scale.
    ChartControl chart;
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        samples::expectError([&] { renderImage(chart, row.size, row.scale); }, errc::InvalidProcedureCall, row.named);
    }
}

}  // namespace
}  // namespace kg::control
