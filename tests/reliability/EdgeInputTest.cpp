// Bad input at the edges, end to end through the dispatch ids with forms built from JSON text:
// grids of 0, 1 and 10 000 columns and of 100 000 rows, cells of 1 MB, captions with control
// characters and non-Latin scripts (drawn, exported to SVG and escaped), and lNumSeries of -1, 0
// and 2^31-1 (dates at the limits of the date type: JobStatusTest). Each either charts or fails with a clear
// error, and none takes memory from a count it has not checked.
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <fstream>
#include <algorithm>

#include "control/render/ChartExport.h"
#include "support/RequestFixture.h"
#include "support/SvgTexts.h"
#include "ui/ChartDataWindow.h"

namespace kg {
namespace {

// ---- Form text -------------------------------------------------------------------------------

// A text as a JSON string, control characters escaped.
std::string quoted(const std::string& text)
{
    const QByteArray list = QJsonDocument(QJsonArray{QString::fromStdString(text)}).toJson(QJsonDocument::Compact);
    return list.mid(1, list.size() - 2).toStdString();
}

// A grid: one caption row ("" then "C1".."Cn-1"), then `dataRows` rows "Row k" with values; the
// cells `at` (row 0: captions) hold the JSON text `cell` instead.
std::string gridJson(int dataRows, int cols, const std::string& cell = {}, const std::vector<std::pair<int, int>>& at = {})
{
    std::string s = "{\"fixedRows\": 1, \"cells\": [";
    s.reserve(size_t(dataRows + 1) * size_t(cols) * 8 + 64);
    for (int r = 0; r <= dataRows; ++r) {
        s += r ? ",[" : "[";
        for (int c = 0; c < cols; ++c) {
            if (c) s += ',';
            if (std::find(at.begin(), at.end(), std::pair(r, c)) != at.end())
                s += cell;
            else if (r == 0)
                s += c == 0 ? std::string("\"\"") : "\"C" + std::to_string(c) + "\"";
            else if (c == 0)
                s += "\"Row " + std::to_string(r) + "\"";
            else
                s += std::to_string(r % 97 + c % 13);
        }
        s += ']';
    }
    return s + "]}";
}

// ---- Peak memory -----------------------------------------------------------------------------

// The sanitizer's allocator keeps freed blocks in quarantine and maps new ones, so a peak there
// says little of what a user's process takes: tight bounds are checked in the plain build only.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitizedHeap = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitizedHeap = true;
#else
constexpr bool kSanitizedHeap = false;
#endif
#else
constexpr bool kSanitizedHeap = false;
#endif

// The peak resident set of what runs between construction and growthMb(): Linux resets the
// high-water mark on request, so earlier tests do not hide a request's own peak.
class PeakMemory {
public:
    PeakMemory()
    {
        std::ofstream("/proc/self/clear_refs") << "5";
        baseline_ = highWaterKb();
    }
    long long growthMb() const { return (highWaterKb() - baseline_) / 1024; }
    static long long highWaterKb()
    {
        std::ifstream status("/proc/self/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("VmHWM:", 0) == 0) return std::stoll(line.substr(6));
        ADD_FAILURE() << "no peak resident set in /proc/self/status";
        return 0;
    }

private:
    long long baseline_ = 0;
};

// ---- Outcomes --------------------------------------------------------------------------------

struct Expected {
    int32_t error = 0;        // 0: the request charts
    const char* detail = "";  // a text the error's description must hold
};
constexpr Expected kCharts{};

struct EdgeFixture : test::RequestFixture {
    // Runs a request and checks its outcome: a chart shown, or the error with its detail.
    void expectOutcome(DispId id, Args args, const Expected& e)
    {
        const int32_t number = request(id, std::move(args));
        EXPECT_EQ(number, e.error) << lastError;
        if (e.error == 0) {
            EXPECT_TRUE(prompts.messages.empty()) << prompts.messages.back();
            ASSERT_TRUE(componentState().gfChart && componentState().gfChart->isShown()) << "no chart shown";
        } else {
            EXPECT_NE(lastError.find(e.detail), std::string::npos) << lastError;
            EXPECT_LT(lastError.size(), 400u) << "a description must stay readable";
        }
        EXPECT_EQ(mousePointer(), kPointerDefault);
    }
    // The request on a form of one grid charts (and paints) or fails as expected, within `mb` MB.
    void expectOnGrid(const std::string& grid, DispId id, Args args, const Expected& e, long long mb = 512)
    {
        setForm("{\"grid1\": " + grid + "}");
        PeakMemory peak;
        expectOutcome(id, std::move(args), e);
        if (e.error == 0) expectPaints();
        EXPECT_LT(peak.growthMb(), mb) << "MB taken by the request";
    }
    // The chart shown paints, and the picture is not blank.
    void expectPaints()
    {
        const QImage image = control::renderImage(chart1(), QSize(640, 480));
        ASSERT_FALSE(image.isNull());
        const QRgb corner = image.pixel(0, 0);
        bool varied = false;
        for (int y = 0; y < image.height() && !varied; y += 7)
            for (int x = 0; x < image.width() && !varied; x += 7) varied = image.pixel(x, y) != corner;
        EXPECT_TRUE(varied) << "the chart image is blank";
    }
};

// ---- Grid shapes, cells of 1 MB, lNumSeries and totals at the limits ----------------------------

const DispId kHourly = KG_DISPID_GENERATECHART_HOURLYGRAPH1;
const std::string kMegabyteWord = quoted(std::string(1 << 20, 'x'));
const std::string kMegabyteDigits = quoted("1" + std::string((1 << 20) - 1, '0'));

struct EdgeCase {
    const char* name;
    DispId id;
    int dataRows, cols;
    Variant lNumSeries;
    Expected expected;
    std::string cell = {};  // the JSON text of the cell `at` (row 0: captions)
    std::pair<int, int> at = {-1, -1};
    Variant total = Variant(10.0);
    long long mb = 512;  // what the request may take; a small budget bounds the resident set too
};

const Variant kTwo(int32_t(2));

const EdgeCase kEdges[] = {
    // Hourly charts columns 1..cols-2: with fewer than 3 columns there is no point to chart.
    {"zeroColumnsHourly", kHourly, 2, 0, kTwo, {errc::SubscriptOutOfRange, "0 To -2"}},
    {"zeroColumnsProp", KG_DISPID_GENERATECHART_PROPGRAPH1, 2, 0, kTwo,
     {errc::SubscriptOutOfRange, "grid1.textmatrix(1, 0)"}},
    {"oneColumnYearly", KG_DISPID_GENERATECHART_YEARLYRPT1, 2, 1, kTwo,
     {errc::SubscriptOutOfRange, "grid1.textmatrix(0, 1)"}},
    {"tenThousandColumnsHourly", kHourly, 2, 10000, kTwo, kCharts},
    {"hundredThousandRowsAsSeries", kHourly, 100000, 3, Variant(int32_t(100000)), kCharts},
    // More rows than lNumSeries: the row beyond the table is out of its range.
    {"hundredThousandRowsTwoSeries", kHourly, 100000, 3, kTwo, {errc::SubscriptOutOfRange, "(3, 1)"}},
    {"megabyteSeriesCaption", kHourly, 2, 14, kTwo, kCharts, kMegabyteWord, {1, 0}},
    {"megabyteValueWord", kHourly, 2, 14, kTwo, {errc::TypeMismatch, "is not a number"}, kMegabyteWord, {2, 5}},
    {"megabyteValueHugeNumber", kHourly, 2, 14, kTwo, {errc::Overflow, "beyond the range"}, kMegabyteDigits, {1, 1}},
    // No memory is taken for a series count before it is checked.
    {"seriesMinusOneYearly", KG_DISPID_GENERATECHART_YEARLYRPT1, 2, 14, Variant(int32_t(-1)),
     {errc::InvalidProcedureCall, "series count -1"}, {}, {-1, -1}, Variant(10.0), 64},
    // No series in the table: the first row's values have nowhere to go.
    {"seriesZeroHourly", kHourly, 2, 14, Variant(int32_t(0)), {errc::SubscriptOutOfRange, "(1, 1)"}, {},
     {-1, -1}, Variant(10.0), 64},
    {"seriesLongMax", kHourly, 2, 14, Variant(int32_t(2147483647)),
     {errc::InvalidProcedureCall, "series count 2147483647"}, {}, {-1, -1}, Variant(10.0), 64},
    {"seriesBeyondLong", kHourly, 2, 14, Variant(2147483648.0), {errc::Overflow, "2147483648"}, {},
     {-1, -1}, Variant(10.0), 64},
};

TEST_F(EdgeFixture, EdgesChartOrFailCleanlyWithinBoundedMemory)
{
    for (const EdgeCase& c : kEdges) {
        SCOPED_TRACE(c.name);
        expectOnGrid(gridJson(c.dataRows, c.cols, c.cell, {c.at}), c.id, {c.lNumSeries, c.total}, c.expected, c.mb);
        if (c.mb < 512) EXPECT_LT(PeakMemory::highWaterKb() / 1024, 1024) << "MB resident";
    }
}

// ---- Captions: control characters and scripts -----------------------------------------------

// A caption as it can be seen: without the control characters (XML cannot hold most of them, a
// picture shows none) and without blanks, which a painter may put in their place.
QString visible(const QString& text)
{
    QString out;
    for (QChar ch : text)
        if (ch.unicode() >= 0x20 && ch != QChar(0x7F) && ch != QChar::ReplacementCharacter && !ch.isSpace()) out += ch;
    return out;
}

TEST_F(EdgeFixture, CaptionsAreDrawnExportedAndEscaped)
{
    // Control characters, markup, a script written right to left and one beyond 16 bits.
    for (const std::string caption : {"Line\x01One\x7F" "Two\x1B", "<b>&amp; \"q\" 'a'</b>",
                                      "\u0627\u0644\u062d\u062c\u0632 \U0001F4C8"}) {
        SCOPED_TRACE(caption);
        const std::string grid = gridJson(2, 6, quoted(caption), {{1, 0}, {0, 2}});
        setForm("{\"grid1\": " + grid + "}");
        expectOutcome(KG_DISPID_GENERATECHART_HOURLYGRAPH1, {Variant(int32_t(2)), Variant(10.0)}, kCharts);
        EXPECT_EQ(chart1().group1().seriesLabels.at(0), caption);  // the caption reaches the chart as it is
        EXPECT_EQ(chart1().group1().pointLabels.at(1), caption);
        expectPaints();

        const QString svg = dir.filePath("chart.svg");
        control::exportChart(chart1(), svg.toStdString(), QSize(800, 600));
        const test::SvgTexts read = test::readSvg(svg);
        ASSERT_TRUE(read.error.isEmpty()) << "the SVG is not well-formed: " << read.error.toStdString();
        // A caption of several scripts may be written as one text element per run of a script.
        const QString expected = visible(QString::fromUtf8(caption.c_str()));
        EXPECT_GE(visible(read.texts.join(QString())).count(expected), 2)
            << "the caption is not a text of the SVG (legend and X axis); texts: " << read.texts.join(" | ").toStdString();

        const QString pdf = dir.filePath("chart.pdf");
        control::exportChart(chart1(), pdf.toStdString(), QSize(800, 600));
        EXPECT_GT(QFileInfo(pdf).size(), 0);
    }
}

// With value labels on by default every cell of the table gets a label, so a series count far
// beyond the grid's rows (the host's lNumSeries) decides what the labels take. 65 536 series of
// 12 points over a grid of 2 rows must fail cleanly or chart without taking memory by the label.
// (At 2^20 series, the most the chart takes, the labels alone come to 12.6 million.)
TEST_F(EdgeFixture, SeriesCountFarBeyondTheRowsWithValueLabelsStaysBounded)
{
    writeSetting("LabelsOnDefault", "1");
    setForm("{\"grid1\": " + test::gridJson(1, 2, 14) + "}");
    PeakMemory peak;
    const int32_t number = request(KG_DISPID_GENERATECHART_HOURLYGRAPH1, {Variant(int32_t(1 << 16)), Variant(10.0)});
    EXPECT_TRUE(number == 0 || number == errc::OutOfMemory) << number << ": " << lastError;
    EXPECT_EQ(mousePointer(), kPointerDefault);
    EXPECT_LT(peak.growthMb(), 100) << "MB for a grid of 2 rows (value labels: "
                                    << (componentState().gfChart ? chart1().chartLabels().size() : 0) << ")";
}

// The charted values as a CSV file, and Copy Data, of 2^18 series over a grid of 2 rows (12 points
// each): each takes a few times its text's size, never a table of every cell's text (which took
// some 400 bytes a series, 1.7 GB at 2^20 series).
TEST_F(EdgeFixture, CsvAndCopyDataOfFarMoreSeriesThanRowsTakeTheirTextsSize)
{
    setForm("{\"grid1\": " + test::gridJson(1, 2, 14) + "}");
    ASSERT_EQ(request(kHourly, {Variant(int32_t(1 << 18)), Variant(10.0)}), 0) << lastError;
    const QString csv = dir.filePath("values.csv");
    PeakMemory exporting;
    control::exportChart(chart1(), csv.toStdString(), QSize(800, 600));
    const long long fileMb = QFileInfo(csv).size() >> 20;
    ASSERT_GE(fileMb, 6) << "the CSV holds every series";
    if (!kSanitizedHeap) EXPECT_LT(exporting.growthMb(), 3 * fileMb + 16) << "MB for a CSV of " << fileMb << " MB";
    PeakMemory copying;
    ui::copyChartData(chart1());
    // The clipboard holds the text twice (for people in UTF-16, and as CSV) besides the bytes it is
    // made from. A table of every cell's text took 230 MB here.
    if (!kSanitizedHeap) EXPECT_LT(copying.growthMb(), 6 * fileMb + 16) << "MB for Copy Data of a CSV of " << fileMb << " MB";
}

}  // namespace
}  // namespace kg
