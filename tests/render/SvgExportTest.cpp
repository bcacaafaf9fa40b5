// SVG export: every text of the chart is a real text element, exactly as stored and escaped so
// that the file stays well-formed XML; the header is also the document's title.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <functional>

#include "control/render/ChartExport.h"
#include "render/RenderSamples.h"
#include "support/SvgTexts.h"

namespace kg::control {
namespace {

using SvgContent = test::SvgTexts;

SvgContent exportSvg(const ChartControl& chart, QSize size = {800, 600})
{
    QTemporaryDir dir = samples::scratchDir();
    const QString path = dir.filePath(QStringLiteral("chart.svg"));
    exportChart(chart, path.toStdString(), size);
    return test::readSvg(path);
}

const auto kFooter = [](ChartControl& c, const std::string& t) { c.setFooter({t, c.footer().font}); };
const auto kYTitle = [](ChartControl& c, const std::string& t) {
    Axis y = c.chartArea().y;
    y.title = t;
    c.setYAxis(y);
};
const auto kPointLabel = [](ChartControl& c, const std::string& t) {
    std::vector<std::string> labels = c.group1().pointLabels;
    labels[1] = t;
    c.setPointLabels(labels);
};
const auto kValueLabel = [](ChartControl& c, const std::string& t) { samples::addValueLabel(c, 2, 3, t); };
// A pie whose legend names the slices after the point labels.
const auto kPieSlice = [](ChartControl& c, const std::string& t) {
    samples::fillPie(c, {5, 3, 8});
    c.setSeriesLabels({});
    c.setPointLabels({"Booked", t, "Done"});
};

// A bar chart of 3 series x 4 points with one text set by the case.
TEST(SvgTextTest, TextAppearsExactlyAndTheFileParses)
{
    struct {
        const char* name;
        std::function<void(ChartControl&, const std::string&)> place;
        const char* text;
    } const cases[] = {{"footer", kFooter, "Printed by Tavix"},
                       {"yTitleTurned", kYTitle, "Quantity & Value"},
                       {"pointLabelNumberText", kPointLabel, " 5"},
                       {"valueLabelLeadingBlank", kValueLabel, " 12.5"},
                       {"pieSliceCaptionInLegend", kPieSlice, "Quoted"}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        ChartControl chart;
        samples::styleLikeTheChartObject(chart, "Header");
        samples::fillTable(chart, 3, 4, kBar);
        samples::addSeriesLabels(chart, 3);
        samples::addPointLabels(chart, 4);
        row.place(chart, row.text);

        const SvgContent svg = exportSvg(chart);
        ASSERT_TRUE(svg.error.isEmpty()) << svg.error.toStdString();
        EXPECT_TRUE(svg.texts.contains(QString::fromUtf8(row.text)))
            << "texts: " << svg.texts.join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(svg.title.toStdString(), chart.header().text);  // the document's title is the header
    }
}

// A label that would cover one already drawn is moved aside; one with no point is left out.
TEST(SvgTextTest, FirstComeValueLabelsStay)
{
    struct {
        const char* name;
        int32_t secondSeries, secondPoint;
        bool secondShown;
    } const cases[] = {{"samePlaceMovedAside", 2, 1, true}, {"noSuchPoint", 2, 9, false}, {"noSuchSeries", 5, 1, false}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        ChartControl chart;
        samples::styleLikeTheChartObject(chart);
        samples::fillTable(chart, 2, 6, kPlot);
        for (int p = 1; p <= 6; ++p) chart.data().setY(2, p, 50);
        chart.data().setY(1, 1, 50);
        samples::addValueLabel(chart, 1, 1, "first");
        samples::addValueLabel(chart, row.secondSeries, row.secondPoint, "second");
        const SvgContent svg = exportSvg(chart);
        EXPECT_TRUE(svg.texts.contains(QLatin1String("first")));
        EXPECT_EQ(svg.texts.contains(QLatin1String("second")), row.secondShown);
    }
}

// An export names the chart and each value shown for a reader: a group per series, a title per
// value as the tips name it; a series switched off is not named.
TEST(SvgReaderTest, NamesEveryValueShown)
{
    ChartControl chart;
    samples::styleLikeTheChartObject(chart, "Header");
    samples::fillTable(chart, 3, 2, kBar);
    samples::addSeriesLabels(chart, 3, "North ");
    samples::addPointLabels(chart, 2, "M0");
    chart.data().setSeriesShown(3, false);
    QTemporaryDir dir = samples::scratchDir();
    const QString path = dir.filePath(QStringLiteral("chart.svg"));
    exportChart(chart, path.toStdString(), {800, 600});
    const QString svg = QString::fromUtf8(samples::readAll(path));
    EXPECT_TRUE(svg.contains(QStringLiteral("<desc>Bar chart, 2 series, 2 points; Y axis Quantity"))) << svg.toStdString();
    for (const char* title : {"North 1", "North 1, M01: 30", "North 1, M02: 43", "North 2", "North 2, M01: 37"})
        EXPECT_TRUE(svg.contains(QStringLiteral("<title>%1</title>").arg(QLatin1String(title)))) << title;
    EXPECT_EQ(svg.count(QStringLiteral("<title>")), 1 + 2 + 4);  // the document, two series, four values
    EXPECT_TRUE(test::readSvg(path).error.isEmpty());
}

// Series beyond the host's data are empty: a thin bar of 0 is left out of the picture and the
// values beyond a reader's reach go unnamed, so they cost the file nothing.
TEST(SvgReaderTest, EmptySeriesCostTheFileNothing)
{
    ChartControl chart;
    samples::fillTable(chart, 30000, 2, kBar);
    chart.data().setBatched(true);
    for (int32_t s = 2; s <= 30000; ++s)
        for (int32_t p = 1; p <= 2; ++p) chart.data().setY(s, p, 0);
    chart.data().setBatched(false);
    QTemporaryDir dir = samples::scratchDir();
    const QString path = dir.filePath(QStringLiteral("chart.svg"));
    exportChart(chart, path.toStdString(), {800, 600});
    EXPECT_LT(QFileInfo(path).size(), 100000);
    EXPECT_TRUE(test::readSvg(path).error.isEmpty());
}

}  // namespace
}  // namespace kg::control
