#include "control/render/WorkbookExport.h"

#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>
#include <xlsxwriter.h>

#include "control/render/ChartDataTable.h"
#include "control/render/ChartKind.h"
#include "control/render/ChartLayout.h"
#include "control/render/ChartText.h"
#include "control/render/Colors.h"
#include "control/render/WorkbookMarks.h"
#include "core/Error.h"
#include "files/WholeFile.h"

namespace kg::control {

namespace {

constexpr const char* kAboutSheet = "About";
// The chart object's size: the library's default scaled up, so that a year of months reads.
constexpr double kChartScale = 1.5;
// Small multiples: pies to a row, and each pie's share of the default size.
constexpr int kPiesPerRow = 3;
constexpr double kPieScale = 0.9;
constexpr int kPieColumns = 8, kPieRows = 16;  // the cells one small pie covers, default size
constexpr uint8_t kMarkerSize = 6;  // across, as the chart draws its markers

Error libraryFailure(const char* step, lxw_error e)
{
    return Error(errc::PathFileAccess,
                 std::string("Path/File access error: the workbook cannot be made: ") + step + ": " + lxw_strerror(e));
}

void check(lxw_error e, const char* step)
{
    if (e != LXW_NO_ERROR) throw libraryFailure(step, e);
}

std::string utf8(const QString& text) { return text.toUtf8().toStdString(); }

// A file only this process sees, in memory: the library writes its zip there by a path, and no
// name is ever made in a folder, so nothing is left behind whatever ends the process. Where the
// system makes no such file, a private folder that is removed on the way out.
class ScratchFile {
public:
    ScratchFile()
    {
        fd_ = memfd_create("karstgraph-workbook", MFD_CLOEXEC);
        if (fd_ >= 0) {
            path_ = "/proc/self/fd/" + std::to_string(fd_);
            if (::access(path_.c_str(), W_OK) == 0) return;
            ::close(fd_);
            fd_ = -1;
        }
        folder_ = std::make_unique<QTemporaryDir>();
        if (!folder_->isValid())
            throw Error(errc::PathFileAccess, "Path/File access error: no private folder to make the workbook in: " +
                                                  folder_->errorString().toStdString());
        path_ = QFile::encodeName(folder_->filePath(QStringLiteral("chart.xlsx"))).toStdString();
    }
    ~ScratchFile()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    const std::string& path() const { return path_; }
    QByteArray bytes() const
    {
        QByteArray bytes;
        // The memory file is read through its descriptor: its /proc name is a link, which the
        // careful file reader rightly does not follow.
        if (fd_ >= 0) return bytesOfDescriptor();
        if (const auto failed = files::readWholeFile(path_, std::numeric_limits<qint64>::max(), bytes))
            throw Error(errc::PathFileAccess, "Path/File access error: the workbook made cannot be read back: " +
                                                  failed->reason.toStdString());
        return bytes;
    }

private:
    QByteArray bytesOfDescriptor() const
    {
        QByteArray bytes;
        char chunk[65536];
        for (off_t at = 0;;) {
            const ssize_t got = ::pread(fd_, chunk, sizeof chunk, at);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0)
                throw Error(errc::PathFileAccess, std::string("Path/File access error: the workbook made cannot be read back: ") +
                                                      std::strerror(errno));
            if (got == 0) return bytes;
            bytes.append(chunk, int(got));
            at += got;
        }
    }

    int fd_ = -1;
    std::string path_;
    std::unique_ptr<QTemporaryDir> folder_;
};

// Days since 30 Dec 1899, as spreadsheets count them, for a local date and time.
double dateSerialOf(const QDateTime& t)
{
    return double(QDate(1899, 12, 30).daysTo(t.date())) + double(t.time().msecsSinceStartOfDay()) / 86400000.0;
}

// The heads and values as the sheet holds them: every series, shown or not.
struct SheetTable {
    std::string title;
    std::vector<std::string> seriesNames;  // one per series
    std::vector<std::string> pointNames;   // one per point row
    std::string xTitle, yTitle;
};

SheetTable sheetTable(const ChartControl& chart, int32_t points)
{
    SheetTable t;
    t.title = utf8(displayText(chart.header().text));
    const ChartKind& kind = chartKindOf(chart.group1().chartType);
    const std::vector<QString> legend = kind.legendTexts(chart);
    for (int32_t s = 1; s <= chart.data().seriesCount(); ++s) {
        const QString& name = legend[size_t(s - 1)];
        // A cell written as text is never a formula: the label goes in as it is shown.
        t.seriesNames.push_back(utf8(name.isEmpty() ? QStringLiteral("Series %1").arg(s) : name));
    }
    for (const QString& caption : kind.dataColumns(chart, points, legend))
        t.pointNames.push_back(utf8(caption.startsWith(QLatin1Char('\'')) ? caption.mid(1) : caption));
    t.xTitle = utf8(displayText(chart.chartArea().x.title));
    t.yTitle = utf8(displayText(chart.chartArea().y.title));
    return t;
}

void checkFits(int32_t points, int32_t series)
{
    const int64_t mostPoints = kMostSheetRows - kSheetRowsAboveValues;
    if (points > mostPoints || series > kMostSheetColumns - 1)
        throw Error::invalidCall("value table of " + std::to_string(points) + " points by " + std::to_string(series) +
                                 " series for a workbook: a sheet holds at most " + std::to_string(mostPoints) +
                                 " points (rows) and " + std::to_string(kMostSheetColumns - 1) + " series (columns)");
}

lxw_color_t colorOf(int series) { return lxw_color_t(seriesColor(series).rgb() & 0xFFFFFF); }

// A pattern's ground: the series' colour much lightened, so that the area still reads as the
// series' while its lines stand out (the format gives a pattern no fill beneath it).
constexpr double kPatternGroundShare = 0.25;  // of the series' colour, the rest white
lxw_color_t groundOf(int series)
{
    const QColor c = seriesColor(series);
    const auto lighten = [](int channel) { return 255 - int((255 - channel) * kPatternGroundShare + 0.5); };
    return lxw_color_t((lighten(c.red()) << 16) | (lighten(c.green()) << 8) | lighten(c.blue()));
}

// The pattern a series' bars, areas or slice take when the chart is drawn with patterns; none for
// the plain texture, which keeps the solid fill.
std::optional<lxw_chart_pattern> patternOf(int series)
{
    const uint8_t type = sheetMarkOf(series).pattern;
    if (type == LXW_CHART_PATTERN_NONE) return std::nullopt;
    lxw_chart_pattern pattern{};
    pattern.type = type;
    pattern.fg_color = colorOf(series);
    pattern.bg_color = groundOf(series);
    return pattern;
}

// Builds one workbook in the library's terms; the library frees everything it made when closed.
class WorkbookWriter {
public:
    WorkbookWriter(const ChartControl& chart, const ChartOrigin& origin, const std::string& path)
        : chart_(chart), origin_(origin), data_(chart.data())
    {
        lxw_workbook_options options{};
        book_ = workbook_new_opt(path.c_str(), &options);
        if (!book_) throw Error::outOfMemory("workbook");
    }
    ~WorkbookWriter()
    {
        // Left here only on a failure: freed without writing (closing frees it as it writes).
        if (book_) lxw_workbook_free(book_);
    }
    WorkbookWriter(const WorkbookWriter&) = delete;
    WorkbookWriter& operator=(const WorkbookWriter&) = delete;

    void write(const QDateTime& made)
    {
        seriesCount_ = data_.seriesCount();
        points_ = chartKindOf(chart_.group1().chartType).chartedPoints(chart_);
        checkFits(points_, seriesCount_);
        table_ = sheetTable(chart_, points_);
        sheetName_ = utf8(sheetNameFor(QString::fromStdString(table_.title)));
        for (int32_t s = 1; s <= seriesCount_; ++s)
            if (data_.isSeriesShown(s)) shown_.push_back(s);

        makeFormats();
        sheet_ = workbook_add_worksheet(book_, sheetName_.c_str());
        about_ = workbook_add_worksheet(book_, kAboutSheet);
        if (!sheet_ || !about_) throw Error::invalidCall("sheet name \"" + sheetName_ + "\" for a workbook");
        writeValues();
        writeAbout(made);
        if (!shown_.empty()) {
            if (kindOfChart() == SheetChartType::Pies)
                addPies();
            else
                addCartesian();
        }
        lxw_doc_properties properties{};
        std::string title = table_.title;
        std::string creator = "KarstGraph";
        properties.title = title.data();
        properties.author = creator.data();
        check(workbook_set_properties(book_, &properties), "its properties");
        lxw_workbook* book = book_;
        book_ = nullptr;
        check(workbook_close(book), "writing it");
    }

private:
    SheetChartType kindOfChart() const { return chartKindOf(chart_.group1().chartType).sheetChartType(); }

    void makeFormats()
    {
        titleFormat_ = workbook_add_format(book_);
        format_set_bold(titleFormat_);
        format_set_font_size(titleFormat_, 14);
        headFormat_ = workbook_add_format(book_);
        format_set_bold(headFormat_);
        valueFormat_ = workbook_add_format(book_);
        // The chart's own form where it has one; otherwise the reader's General form shows every digit.
        numberFormat_ = shownNumberFormat();
        if (!numberFormat_.empty()) format_set_num_format(valueFormat_, numberFormat_.c_str());
        // The reader's own short date and date with time (the format's built-in forms 14 and 22).
        dateFormat_ = workbook_add_format(book_);
        format_set_num_format_index(dateFormat_, 14);
        timeFormat_ = workbook_add_format(book_);
        format_set_num_format_index(timeFormat_, 22);
    }

    // A form of whole numbers ("0") would hide the fraction of a value that has one: such a table
    // is left to the General form.
    std::string shownNumberFormat() const
    {
        const std::string& format = origin_.valueFormat;
        if (format.empty() || format.find('.') != std::string::npos) return format;
        for (int32_t s = 1; s <= seriesCount_; ++s)
            for (int32_t p = 1; p <= std::min(points_, data_.pointCount(s)); ++p) {
                const double y = data_.y(s, p);
                if (std::isfinite(y) && y != std::floor(y)) return {};
            }
        return format;
    }

    void writeValues()
    {
        check(worksheet_write_string(sheet_, 0, 0, table_.title.c_str(), titleFormat_), "the title");
        // The point captions' column is headed as the X axis names them.
        const std::string corner = table_.xTitle.empty() ? std::string("Point") : table_.xTitle;
        check(worksheet_write_string(sheet_, kHeadRow, 0, corner.c_str(), headFormat_), "the heads");
        for (int32_t s = 1; s <= seriesCount_; ++s)
            check(worksheet_write_string(sheet_, kHeadRow, lxw_col_t(s), table_.seriesNames[size_t(s - 1)].c_str(),
                                         headFormat_),
                  "a series name");
        for (int32_t p = 1; p <= points_; ++p) {
            check(worksheet_write_string(sheet_, rowOf(p), 0, table_.pointNames[size_t(p - 1)].c_str(), headFormat_),
                  "a point caption");
            for (int32_t s = 1; s <= seriesCount_; ++s) {
                if (p > data_.pointCount(s)) continue;
                // The values set, also of a series switched off (ys() reads those as none).
                const double y = data_.y(s, p);
                if (!std::isfinite(y)) continue;
                check(worksheet_write_number(sheet_, rowOf(p), lxw_col_t(s), y, valueFormat_), "a value");
            }
        }
        check(worksheet_set_column(sheet_, 0, 0, 24, nullptr), "the column widths");
        // Printed (or made a PDF) as one landscape page, the chart beside its table.
        worksheet_set_landscape(sheet_);
        worksheet_fit_to_pages(sheet_, 1, 1);
        if (seriesCount_ > 0)
            check(worksheet_set_column(sheet_, 1, lxw_col_t(seriesCount_), 14, nullptr), "the column widths");
    }

    void writeAbout(const QDateTime& made)
    {
        int row = 0;
        const auto text = [&](const char* name, const std::string& value) {
            check(worksheet_write_string(about_, lxw_row_t(row), 0, name, headFormat_), "the about sheet");
            if (!value.empty())
                check(worksheet_write_string(about_, lxw_row_t(row), 1, value.c_str(), nullptr), "the about sheet");
            return row++;
        };
        const auto date = [&](const char* name, std::optional<double> serial, lxw_format* format) {
            check(worksheet_write_string(about_, lxw_row_t(row), 0, name, headFormat_), "the about sheet");
            if (serial && std::isfinite(*serial))
                check(worksheet_write_number(about_, lxw_row_t(row), 1, *serial, format), "the about sheet");
            return row++;
        };
        text("Chart", table_.title);
        text("Request", origin_.request);
        date("From", origin_.from, dateFormat_);
        date("To", origin_.to, dateFormat_);
        date("Made", dateSerialOf(made), timeFormat_);
        // The axis titles stand here so that the chart's axes name them by reference: a title is
        // never read as a formula.
        xTitleRow_ = text("X axis title", table_.xTitle);
        yTitleRow_ = text("Y axis title", table_.yTitle);
        text("Made by", "KarstGraph");
        check(worksheet_set_column(about_, 0, 0, 16, nullptr), "the column widths");
        check(worksheet_set_column(about_, 1, 1, 40, nullptr), "the column widths");
    }

    void placeChart(lxw_chart* c, lxw_row_t row, lxw_col_t col, double scale)
    {
        lxw_chart_options options{};
        options.x_scale = scale;
        options.y_scale = scale;
        check(worksheet_insert_chart_opt(sheet_, row, col, c, &options), "placing the chart");
    }

    void nameChart(lxw_chart* c)
    {
        if (!table_.title.empty()) chart_title_set_name_range(c, sheetName_.c_str(), 0, 0);
        chart_legend_set_position(c, chart_.legend().isShown ? LXW_CHART_LEGEND_RIGHT : LXW_CHART_LEGEND_NONE);
    }

    void addCartesian()
    {
        if (int32_t(shown_.size()) > kMostSheetChartSeries)
            throw Error::invalidCall(std::to_string(shown_.size()) +
                                     " series shown for a workbook: its chart shows at most " +
                                     std::to_string(kMostSheetChartSeries));
        const SheetChartType type = kindOfChart();
        lxw_chart* c = workbook_add_chart(book_, type == SheetChartType::Lines   ? LXW_CHART_LINE
                                                 : type == SheetChartType::Areas ? LXW_CHART_AREA
                                                                                 : LXW_CHART_COLUMN);
        if (!c) throw Error::outOfMemory("workbook chart");
        nameChart(c);
        for (const int32_t s : shown_) {
            lxw_chart_series* series = chart_add_series(c, nullptr, nullptr);
            if (!series) throw Error::outOfMemory("workbook chart series");
            if (points_ > 0) {
                chart_series_set_categories(series, sheetName_.c_str(), rowOf(1), 0, rowOf(points_), 0);
                chart_series_set_values(series, sheetName_.c_str(), rowOf(1), lxw_col_t(s), rowOf(points_),
                                        lxw_col_t(s));
            }
            chart_series_set_name_range(series, sheetName_.c_str(), kHeadRow, lxw_col_t(s));
            lxw_chart_line line{};
            line.color = colorOf(s);
            line.width = type == SheetChartType::Lines ? 2.25f : 0.75f;
            if (patterns_ && type == SheetChartType::Lines) line.dash_type = sheetMarkOf(s).dash;
            chart_series_set_line(series, &line);
            if (type == SheetChartType::Lines) {
                if (patterns_) markPoints(series, s);
                continue;
            }
            // A pattern stands in for the fill: the format writes one or the other, and the
            // pattern's lines carry the series' colour.
            if (std::optional<lxw_chart_pattern> pattern = patterns_ ? patternOf(s) : std::nullopt) {
                chart_series_set_pattern(series, &*pattern);
            } else {
                lxw_chart_fill fill{};
                fill.color = colorOf(s);
                chart_series_set_fill(series, &fill);
            }
        }
        if (!table_.xTitle.empty()) chart_axis_set_name_range(c->x_axis, kAboutSheet, lxw_row_t(xTitleRow_), 1);
        if (!table_.yTitle.empty()) chart_axis_set_name_range(c->y_axis, kAboutSheet, lxw_row_t(yTitleRow_), 1);
        if (!numberFormat_.empty()) chart_axis_set_num_format(c->y_axis, numberFormat_.c_str());
        // The value range the reader zoomed the axis to.
        const Axis& y = chart_.chartArea().y;
        if (y.hasFixedRange && std::isfinite(y.min) && std::isfinite(y.max) && y.min < y.max) {
            chart_axis_set_min(c->y_axis, y.min);
            chart_axis_set_max(c->y_axis, y.max);
        }
        placeChart(c, kHeadRow, lxw_col_t(seriesCount_ + 2), kChartScale);
    }

    // A line's points show the series' marker, in its colour (the reader's own choice of colour
    // otherwise).
    static void markPoints(lxw_chart_series* series, int32_t s)
    {
        chart_series_set_marker_type(series, sheetMarkOf(s).marker);
        chart_series_set_marker_size(series, kMarkerSize);
        lxw_chart_fill fill{};
        fill.color = colorOf(s);
        chart_series_set_marker_fill(series, &fill);
        lxw_chart_line edge{};
        edge.color = colorOf(s);
        chart_series_set_marker_line(series, &edge);
    }

    // A pie's slices are the series: one pie reads a row of values, in the series' colours. Small
    // multiples make one pie per point, captioned by the point.
    void addPies()
    {
        const int32_t pies = pieCount(chart_);
        if (pies > kMostSheetPies)
            throw Error::invalidCall(std::to_string(pies) + " pies for a workbook: its sheet takes at most " +
                                     std::to_string(kMostSheetPies));
        for (int32_t p = 1; p <= pies; ++p) {
            lxw_chart* c = workbook_add_chart(book_, LXW_CHART_PIE);
            if (!c) throw Error::outOfMemory("workbook chart");
            lxw_chart_series* series = chart_add_series(c, sliceRange(kHeadRow).c_str(), sliceRange(rowOf(p)).c_str());
            if (!series) throw Error::outOfMemory("workbook chart series");
            std::vector<lxw_chart_fill> fills(shown_.size());
            std::vector<std::optional<lxw_chart_pattern>> patterns(shown_.size());
            std::vector<lxw_chart_point> points(shown_.size());
            std::vector<lxw_chart_point*> list;
            for (size_t i = 0; i < shown_.size(); ++i) {
                // A slice's mark is its series', as the chart draws it.
                if (patterns_) patterns[i] = patternOf(shown_[i]);
                if (patterns[i]) {
                    points[i].pattern = &*patterns[i];
                } else {
                    fills[i].color = colorOf(shown_[i]);
                    points[i].fill = &fills[i];
                }
                list.push_back(&points[i]);
            }
            list.push_back(nullptr);
            check(chart_series_set_points(series, list.data()), "the slice colours");
            if (pies == 1) {
                nameChart(c);
            } else {
                chart_title_set_name_range(c, sheetName_.c_str(), rowOf(p), 0);
                chart_legend_set_position(c, chart_.legend().isShown ? LXW_CHART_LEGEND_RIGHT : LXW_CHART_LEGEND_NONE);
            }
            const int at = p - 1;
            placeChart(c, lxw_row_t(kHeadRow + (at / kPiesPerRow) * kPieRows),
                       lxw_col_t(seriesCount_ + 2 + (at % kPiesPerRow) * kPieColumns),
                       pies == 1 ? kChartScale : kPieScale);
        }
    }

    // The cells of the shown series in one row (kHeadRow: their names): one range when none is
    // switched off, else the shown cells one by one.
    std::string sliceRange(lxw_row_t row) const
    {
        const auto cell = [&](int32_t s) {
            char name[32];
            lxw_rowcol_to_cell_abs(name, row, lxw_col_t(s), 1, 1);
            return quotedSheet() + "!" + name;
        };
        if (int32_t(shown_.size()) == seriesCount_) {
            char first[32], last[32];
            lxw_rowcol_to_cell_abs(first, row, 1, 1, 1);
            lxw_rowcol_to_cell_abs(last, row, lxw_col_t(seriesCount_), 1, 1);
            return "=" + quotedSheet() + "!" + first + ":" + last;
        }
        std::string cells;
        for (const int32_t s : shown_) cells += (cells.empty() ? "" : ",") + cell(s);
        return "=(" + cells + ")";
    }

    std::string quotedSheet() const
    {
        std::string quoted = "'";
        for (const char ch : sheetName_) quoted += ch == '\'' ? std::string("''") : std::string(1, ch);
        return quoted + "'";
    }

    static lxw_row_t rowOf(int32_t point) { return lxw_row_t(kSheetRowsAboveValues + point - 1); }
    static constexpr lxw_row_t kHeadRow = kSheetRowsAboveValues - 1;

    const ChartControl& chart_;
    const ChartOrigin& origin_;
    const ChartData& data_;
    const bool patterns_ = chart_.group1().patterns;
    lxw_workbook* book_ = nullptr;
    lxw_worksheet* sheet_ = nullptr;
    lxw_worksheet* about_ = nullptr;
    lxw_format *titleFormat_ = nullptr, *headFormat_ = nullptr, *valueFormat_ = nullptr, *dateFormat_ = nullptr,
               *timeFormat_ = nullptr;
    SheetTable table_;
    std::string sheetName_;
    std::string numberFormat_;
    std::vector<int32_t> shown_;
    int32_t seriesCount_ = 0, points_ = 0;
    int xTitleRow_ = 0, yTitleRow_ = 0;
};

}  // namespace

QString sheetNameFor(const QString& header)
{
    QString name;
    for (const QChar c : header) {
        if (QStringLiteral("[]:*?/\\").contains(c) || c.category() == QChar::Other_Control) continue;
        if (c.isSpace() && (name.isEmpty() || name.endsWith(QLatin1Char(' ')))) continue;
        name += c.isSpace() ? QLatin1Char(' ') : c;
    }
    // Counted in characters, not in UTF-16 units: a character is never cut in two.
    const std::u32string chars = name.toStdU32String();
    name = QString::fromUcs4(chars.data(), qsizetype(std::min<size_t>(chars.size(), 31)));
    // A sheet name neither starts nor ends with an apostrophe.
    while (name.startsWith(QLatin1Char('\'')) || name.startsWith(QLatin1Char(' '))) name.remove(0, 1);
    while (name.endsWith(QLatin1Char('\'')) || name.endsWith(QLatin1Char(' '))) name.chop(1);
    if (name.isEmpty() || name.compare(QLatin1String(kAboutSheet), Qt::CaseInsensitive) == 0 ||
        name.compare(QLatin1String("History"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Chart");
    return name;
}

QByteArray workbookBytes(const ChartControl& chart, const ChartOrigin& origin, const QDateTime& made)
{
    const ScratchFile scratch;
    WorkbookWriter(chart, origin, scratch.path()).write(made);
    return scratch.bytes();
}

}  // namespace kg::control
