// Workbooks as the archive holds them: which cells the chart reads, the values' digits, the limits
// and the sheet's name. Real readers (openpyxl, LibreOffice Calc) open them in
// tests/capi/hosts/workbook_readers_test.py.
#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <algorithm>
#include <set>

#include "control/render/ChartExport.h"
#include "control/render/WorkbookExport.h"
#include "render/RenderSamples.h"
#include "render/ZipEntries.h"

namespace kg::control {
namespace {

QMap<QString, QByteArray> workbookOf(const ChartControl& chart)
{
    return test::zipEntries(workbookBytes(chart, {}, QDateTime(QDate(2026, 12, 9), QTime(8, 30))));
}

// The cells each series of the chart reads its values from.
std::vector<std::string> valueRanges(const QByteArray& chartXml)
{
    std::vector<std::string> ranges;
    static const QRegularExpression val(QStringLiteral("<c:val><c:numRef><c:f>([^<]*)</c:f>"));
    for (auto m = val.globalMatch(QString::fromUtf8(chartXml)); m.hasNext();)
        ranges.push_back(m.next().captured(1).toStdString());
    return ranges;
}

// The number each cell of the sheet holds, by its name ("B4").
std::map<QString, double> numberCells(const QByteArray& sheetXml)
{
    std::map<QString, double> cells;
    static const QRegularExpression cell(QStringLiteral("<c r=\"([A-Z]+[0-9]+)\"[^>]*><v>([^<]*)</v></c>"));
    for (auto m = cell.globalMatch(QString::fromUtf8(sheetXml)); m.hasNext();) {
        const auto found = m.next();
        cells[found.captured(1)] = found.captured(2).toDouble();
    }
    return cells;
}

void hostChart(ChartControl& chart, int16_t type)
{
    // A sheet name with an apostrophe: every reference to it quotes it.
    samples::styleLikeTheChartObject(chart, "Bob's [chart]");
    if (type == kPie) {
        samples::fillPie(chart, {30, 20, 50});
    } else {
        samples::fillTable(chart, 3, 3, type);
        samples::addPointLabels(chart, 3);
    }
    samples::addSeriesLabels(chart, 3);
}

// A series switched off in the legend keeps its cells and stays out of the chart: a cartesian
// chart leaves its column out, a pie its slice.
TEST(WorkbookExportTest, SwitchedOffSeriesKeepTheirColumnOutOfTheChart)
{
    struct {
        int16_t type;
        std::vector<std::string> charted;
    } const cases[] = {
        {kBar, {"'Bob''s chart'!$B$4:$B$6", "'Bob''s chart'!$D$4:$D$6"}},
        {kPlot, {"'Bob''s chart'!$B$4:$B$6", "'Bob''s chart'!$D$4:$D$6"}},
        {kArea, {"'Bob''s chart'!$B$4:$B$6", "'Bob''s chart'!$D$4:$D$6"}},
        {kPie, {"('Bob''s chart'!$B$4,'Bob''s chart'!$D$4)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        ChartControl chart;
        hostChart(chart, c.type);
        chart.data().setSeriesShown(2, false);
        const auto files = workbookOf(chart);
        EXPECT_EQ(valueRanges(files.value("xl/charts/chart1.xml")), c.charted);
        const std::map<QString, double> cells = numberCells(files.value("xl/worksheets/sheet1.xml"));
        EXPECT_EQ(cells.count("C4"), 1u) << "the switched-off series' column";
        EXPECT_DOUBLE_EQ(cells.count("C4") ? cells.at("C4") : 0, chart.data().y(2, 1));
    }
}

// How each series of a chart part (a cartesian chart's <c:ser>, a pie's <c:dPt>) is told apart
// without its colour: "pattern name" for a patterned fill, "plain" for a solid one, and for a
// line "marker/dash" ("-" where none is written).
std::vector<std::string> marksOf(const QByteArray& chartXml, const QString& part)
{
    std::vector<std::string> marks;
    const QString xml = QString::fromUtf8(chartXml);
    static const QRegularExpression pattern(QStringLiteral("<a:pattFill prst=\"([^\"]+)\""));
    static const QRegularExpression symbol(QStringLiteral("<c:symbol val=\"([^\"]+)\""));
    static const QRegularExpression dash(QStringLiteral("<a:prstDash val=\"([^\"]+)\""));
    const QRegularExpression element(QStringLiteral("<%1>(.*?)</%1>").arg(part),
                                     QRegularExpression::DotMatchesEverythingOption);
    const auto found = [](const QRegularExpression& re, const QString& in) {
        const auto m = re.match(in);
        return m.hasMatch() ? m.captured(1).toStdString() : std::string("-");
    };
    for (auto m = element.globalMatch(xml); m.hasNext();) {
        const QString one = m.next().captured(1);
        if (one.contains(QLatin1String("<c:marker>")) || one.contains(QLatin1String("prstDash")))
            marks.push_back(found(symbol, one) + "/" + found(dash, one));
        else
            marks.push_back(one.contains(QLatin1String("<a:pattFill")) ? found(pattern, one) : "plain");
    }
    return marks;
}

// With patterns on, each of the first twelve series (bars, areas, slices) has a fill no other has,
// every one but the plain first a pattern, and each line a marker and dash no other has together;
// with patterns off the workbook writes none of them.
TEST(WorkbookExportTest, PatternsTellTheFirstTwelveSeriesApart)
{
    constexpr int kSeries = 12;
    struct {
        int16_t type;
        const char* part;
        size_t patterned;  // series with a pattern, patterns on
    } const cases[] = {
        {kBar, "c:ser", kSeries - 1},
        {kArea, "c:ser", kSeries - 1},
        {kPie, "c:dPt", kSeries - 1},
        {kPlot, "c:ser", 0},
    };
    for (const auto& c : cases) {
        for (const bool patterns : {true, false}) {
            SCOPED_TRACE(std::to_string(c.type) + (patterns ? " patterns on" : " patterns off"));
            ChartControl chart;
            samples::styleLikeTheChartObject(chart, "Marks");
            if (c.type == kPie)
                samples::fillPie(chart, std::vector<double>(kSeries, 10));
            else
                samples::fillTable(chart, kSeries, 4, c.type);
            chart.setPatterns(patterns);
            const QByteArray xml = workbookOf(chart).value("xl/charts/chart1.xml");
            const std::vector<std::string> marks = marksOf(xml, QString::fromLatin1(c.part));
            ASSERT_EQ(marks.size(), size_t(kSeries));
            if (!patterns) {
                // Solid fills, and lines without markers or dashes, as before patterns.
                const std::string plain = c.type == kPlot ? "none/-" : "plain";
                EXPECT_EQ(marks, std::vector<std::string>(kSeries, plain)) << xml.toStdString();
                continue;
            }
            EXPECT_EQ(std::set<std::string>(marks.begin(), marks.end()).size(), marks.size()) << xml.toStdString();
            EXPECT_EQ(size_t(std::count_if(marks.begin(), marks.end(),
                                           [](const std::string& m) { return m != "plain" && m.find('/') == std::string::npos; })),
                      c.patterned);
        }
    }
}

// Every value as the number set, to the last digit a sheet cell keeps.
TEST(WorkbookExportTest, ValuesAreTheNumbersSet)
{
    const double values[] = {4724.68, -0.000123, 123456789012345.6, 1e-300, 0, 0.1 + 0.2 - 0.3};
    ChartControl chart;
    samples::styleLikeTheChartObject(chart, "Export");
    chart.setChartType(kBar);
    chart.data().setSeriesCount(1);
    chart.data().setPointCount(1, int32_t(std::size(values)));
    for (size_t p = 0; p < std::size(values); ++p) chart.data().setY(1, int32_t(p + 1), values[p]);
    const std::map<QString, double> cells = numberCells(workbookOf(chart).value("xl/worksheets/sheet1.xml"));
    for (size_t p = 0; p < std::size(values); ++p) {
        const QString name = QStringLiteral("B%1").arg(p + 4);
        ASSERT_EQ(cells.count(name), 1u) << name.toStdString();
        EXPECT_EQ(cells.at(name), values[p]) << name.toStdString();
    }
}

// The values take the chart's number format, but for whole numbers only where no value has a
// fraction to hide.
TEST(WorkbookExportTest, NumberFormatHidesNoDigits)
{
    struct {
        const char* format;
        std::vector<double> values;
        const char* cellFormat;  // as the archive's styles name it; "" for General
    } const cases[] = {
        {"0", {12, 7, 0}, "0"},
        {"0", {12, 7.5, 0}, ""},
        {"$0.00", {4724.68, 3}, "$0.00"},
        {"", {4724.68}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format + std::string(" ") + std::to_string(c.values.back()));
        ChartControl chart;
        chart.setChartType(kBar);
        chart.data().setSeriesCount(1);
        chart.data().setPointCount(1, int32_t(c.values.size()));
        for (size_t p = 0; p < c.values.size(); ++p) chart.data().setY(1, int32_t(p + 1), c.values[p]);
        ChartOrigin origin;
        origin.valueFormat = c.format;
        const auto files = test::zipEntries(workbookBytes(chart, origin, QDateTime::currentDateTime()));
        static const QRegularExpression custom(QStringLiteral("formatCode=\"([^\"]*)\""));
        QStringList codes;
        for (auto m = custom.globalMatch(QString::fromUtf8(files.value("xl/styles.xml"))); m.hasNext();)
            codes << m.next().captured(1).replace(QStringLiteral("&quot;"), QStringLiteral("\""));
        EXPECT_EQ(codes.contains(QString::fromUtf8(c.cellFormat)), *c.cellFormat != '\0')
            << codes.join(' ').toStdString();
        if (!*c.cellFormat) EXPECT_TRUE(codes.isEmpty()) << codes.join(' ').toStdString();
    }
}

// A table or chart larger than the format holds fails naming the limit, and writes nothing.
TEST(WorkbookExportTest, TooLargeForTheFormatNamesTheLimit)
{
    struct {
        int32_t series, points;
        int16_t type;
        const char* named;
    } const cases[] = {
        {16384, 1, kBar, "at most 1048573 points (rows) and 16383 series (columns)"},
        {1, 1048574, kPlot, "at most 1048573 points (rows) and 16383 series (columns)"},
        {256, 1, kArea, "256 series shown for a workbook: its chart shows at most 255"},
        {2, 65, kPie, "65 pies for a workbook: its sheet takes at most 64"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        ChartControl chart;
        chart.setChartType(c.type);
        chart.data().setBatched(true);
        chart.data().setSeriesCount(c.series);
        for (int32_t s = 1; s <= c.series; ++s) chart.data().setPointCount(s, c.points);
        chart.data().setBatched(false);
        QTemporaryDir dir = samples::scratchDir();
        const std::string path = dir.filePath(QStringLiteral("chart.xlsx")).toStdString();
        samples::expectError([&] { exportChart(chart, path, QSize(640, 480)); }, 5, c.named);
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
}

// The sheet is named after the header, as far as a sheet name may hold it.
TEST(WorkbookExportTest, SheetIsNamedAfterTheHeader)
{
    struct {
        const char* header;
        const char* name;
    } const cases[] = {
        {"Qty of Bookings: Total =  1763", "Qty of Bookings Total = 1763"},
        {"[a]/b\\c*d?e:f", "abcdef"},
        {"'quoted'", "quoted"},
        {"", "Chart"},
        {"about", "Chart"},
        {"History", "Chart"},
        {"A header much longer than a sheet name may be", "A header much longer than a she"},
        {"\xE2\x82\xAC twenty-nine characters then \xF0\x9F\x98\x80\xF0\x9F\x98\x80",
         "\xE2\x82\xAC twenty-nine characters then \xF0\x9F\x98\x80"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sheetNameFor(QString::fromUtf8(c.header)).toStdString(), c.name) << c.header;
}

}  // namespace
}  // namespace kg::control
