// The data behind the picture: what the chart shows, labelled as the chart labels it, in a form
// a spreadsheet reads whatever the locale.
#include <gtest/gtest.h>

#include "chart/control/render/ChartDataTable.h"
#include "render/RenderSamples.h"

namespace kg::control {
namespace {

struct TableCase {
    const char* name;
    std::function<void(ChartControl&)> fill;
    QChar separator;
    const char* text;
};

void PrintTo(const TableCase& c, std::ostream* os) { *os << c.name; }

void twoSeries(ChartControl& c)
{
    samples::fillTable(c, 2, 2, kBar);
    c.data().setY(1, 1, -1234.5);
    c.data().setY(2, 2, 0.1 + 0.2);
    c.setSeriesLabels({"Martin, \"Al\"", "Tab\there"});
    c.setPointLabels({"=cmd()"});  // the second point has no label of its own
}

void onePie(ChartControl& c)
{
    samples::fillTable(c, 3, 1, kPie);
    c.setPointLabels({"Retail", "Trade", "Online"});  // slices named by the point labels
    c.setSeriesLabels({"Quotes"});
}

const TableCase kCases[] = {
    {"csvQuotesWhatWouldSplit", twoSeries, ',',
     "Series,'=cmd(),Point 2\r\n\"Martin, \"\"Al\"\"\",-1234.5,43\r\nTab here,37,0.3\r\n"},
    {"tabsForAPaste", twoSeries, '\t', "Series\t'=cmd()\tPoint 2\nMartin, \"Al\"\t-1234.5\t43\nTab here\t37\t0.3\n"},
    {"pieSlicesAreRows", onePie, ',', "Series,Quotes\r\nRetail,30\r\nTrade,37\r\nOnline,44\r\n"},
    {"noSeries", [](ChartControl&) {}, ',', "Series\r\n"},
};

class DataTableTest : public ::testing::TestWithParam<TableCase> {};

TEST_P(DataTableTest, HoldsWhatTheChartShows)
{
    ChartControl chart;
    GetParam().fill(chart);
    EXPECT_EQ(delimitedText(chartedTable(chart), GetParam().separator).toStdString(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Table, DataTableTest, ::testing::ValuesIn(kCases), samples::rowName);

}  // namespace
}  // namespace kg::control
