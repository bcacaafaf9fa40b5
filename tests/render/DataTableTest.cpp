// The data behind the picture: what the chart shows, labelled as the chart labels it: for a paste
// with the user's decimal sign, for a CSV file with a period whatever the locale.
#include <gtest/gtest.h>

#include "control/render/ChartDataTable.h"
#include "core/Environment.h"
#include "render/RenderSamples.h"

namespace kg::control {
namespace {

struct TableCase {
    const char* name;
    std::function<void(ChartControl&)> fill;
    QChar separator;  // a tab: the paste, for people; a comma: the file
    const char* text;
    const char* decimalSign = ".";
};

void twoSeries(ChartControl& c)
{
    samples::fillTable(c, 2, 2, kBar);
    c.data().setY(1, 1, -1234.5);
    c.data().setY(2, 2, 0.1 + 0.2);
    c.setSeriesLabels({"Martin, \"Al\"", "Tab\there"});
    c.setPointLabels({"=cmd()"});  // the second point has no label of its own
}

// Spreadsheets skip blanks and invisible characters before a formula's sign.
void formulas(ChartControl& c)
{
    samples::fillTable(c, 3, 1, kBar);
    c.setSeriesLabels({" =1+1", "\xE2\x80\x8B@cmd", "a=b"});
}

void onePie(ChartControl& c)
{
    samples::fillTable(c, 3, 1, kPie);
    c.setPointLabels({"Retail", "Trade", "Online"});  // slices named by the point labels
    c.setSeriesLabels({"Quotes"});
}

// The pie's own way of drawing over an earlier chart: the first series keeps the points the chart
// before it had, which the pie does not show.
void pieAfterAFiveMonthChart(ChartControl& c)
{
    samples::fillTable(c, 1, 5, kBar);
    ChartData& data = c.data();
    data.setSeriesCount(3);
    for (int s = 1; s <= 3; ++s) {
        if (data.pointCount(s) < 1) data.setPointCount(s, 1);
        data.setY(s, 1, 10 + (s * 7 + 13) % 90);
    }
    c.setChartType(kPie);
    c.setPointLabels({"Retail", "Trade", "Online"});
    c.setSeriesLabels({"Quotes"});
}

// Series of different lengths (as a host's chart data may hold them): as many columns as the
// longest, wherever it stands.
void unevenSeries(ChartControl& c)
{
    samples::fillTable(c, 2, 2, kBar);
    c.data().setPointCount(1, 3);
    c.data().setY(1, 3, 5);
    c.setSeriesLabels({"A", "B"});
}

const TableCase kCases[] = {
    {"pasteWithTheUsersDecimalSign", twoSeries, '\t',
     "Series\t'=cmd()\tPoint 2\nMartin, \"Al\"\t-1234,5\t43\nTab here\t37\t0,3\n", ","},
    {"fileWithAPeriodWhateverTheLocale", twoSeries, ',',
     "Series,'=cmd(),Point 2\r\n\"Martin, \"\"Al\"\"\",-1234.5,43\r\nTab here,37,0.3\r\n", ","},
    {"formulaBehindBlanksIsText", formulas, ',',
     "Series,Point 1\r\n' =1+1,30\r\n'\xE2\x80\x8B@cmd,37\r\na=b,44\r\n"},
    {"pieSlicesAreRows", onePie, ',', "Series,Quotes\r\nRetail,30\r\nTrade,37\r\nOnline,44\r\n"},
    {"pieShowsNoPointsOfTheChartBefore", pieAfterAFiveMonthChart, ',',
     "Series,Quotes\r\nRetail,30\r\nTrade,37\r\nOnline,44\r\n"},
    {"longestSeriesFirst", unevenSeries, ',', "Series,Point 1,Point 2,Point 3\r\nA,30,43,5\r\nB,37,50,\r\n"},
    {"noSeries", [](ChartControl&) {}, ',', "Series\r\n"},
};

TEST(DataTableTest, HoldsWhatTheChartShows)
{
    for (const TableCase& row : kCases) {
        ScopedEnvironment env;
        setRegionalFormat({row.decimalSign, ".", "/"});
        ChartControl chart;
        row.fill(chart);
        const ValueStyle style = row.separator == QLatin1Char('\t') ? ValueStyle::ForPeople : ValueStyle::ForFiles;
        EXPECT_EQ(delimitedText(chartedTable(chart, style), row.separator).toStdString(), row.text) << row.name;
        // The export's and Copy Data's text, written without a table, is the same text.
        EXPECT_EQ(delimitedUtf8(chart, style, row.separator).toStdString(), row.text) << row.name;
    }
}

// The text is bounded: one beyond the limit fails as out of memory, naming the limit, rather than
// taking memory without end.
TEST(DataTableTest, ATextBeyondItsLimitFailsNamingTheLimit)
{
    ChartControl chart;
    twoSeries(chart);
    const qsizetype whole = delimitedUtf8(chart, ValueStyle::ForFiles, QLatin1Char(',')).size();
    EXPECT_EQ(delimitedUtf8(chart, ValueStyle::ForFiles, QLatin1Char(','), whole).size(), whole);
    samples::expectError([&] { delimitedUtf8(chart, ValueStyle::ForFiles, QLatin1Char(','), whole - 1); },
                         errc::OutOfMemory, "limit of " + std::to_string(whole - 1) + " bytes");
}

}  // namespace
}  // namespace kg::control
