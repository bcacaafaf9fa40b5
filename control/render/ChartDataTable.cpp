#include "control/render/ChartDataTable.h"

#include <algorithm>

#include "control/render/ChartKind.h"
#include "control/render/ChartText.h"
#include "core/Error.h"
#include "core/NumberText.h"

namespace kg::control {

namespace {

// Labels come as the chart shows them, without control characters, so only the separator and
// quotes can split a cell: a CSV cell quotes them.
QString cell(const QString& text, QChar separator)
{
    if (separator == QLatin1Char('\t')) return text;
    if (!text.contains(separator) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n')) &&
        !text.contains(QLatin1Char('\r')))
        return text;
    return QLatin1Char('"') + QString(text).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

}  // namespace

// A label a spreadsheet would take for a formula ("=HYPERLINK(...)") is kept as text, also where
// blanks or invisible characters stand before the sign (spreadsheets skip them).
QString spreadsheetText(const QString& label, const char* kind, int n)
{
    if (label.isEmpty()) return QStringLiteral("%1 %2").arg(QLatin1String(kind)).arg(n);
    const auto first = std::find_if(label.begin(), label.end(), [](QChar c) {
        return !c.isSpace() && c.category() != QChar::Other_Format;
    });
    const bool formula = first != label.end() && QStringLiteral("=+-@").contains(*first);
    return formula ? QLatin1Char('\'') + label : label;
}

namespace {

// Hands `line` the header's cells, then each charted row's (its label, then its values), one row at
// a time in a vector it reuses: no table of the whole chart is made for a text of it.
template <class Line>
void forEachLine(const ChartControl& chart, ValueStyle style, Line&& line)
{
    const ChartData& data = chart.data();
    const int32_t seriesCount = data.seriesCount();
    const ChartKind& kind = chartKindOf(chart.group1().chartType);
    const std::vector<QString> legend = kind.legendTexts(chart);
    const int32_t columns = kind.chartedPoints(chart);

    std::vector<QString> cells{QStringLiteral("Series")};
    for (QString& caption : kind.dataColumns(chart, columns, legend)) cells.push_back(std::move(caption));
    line(cells);
    for (int32_t s = 1; s <= seriesCount; ++s) {
        if (!data.isSeriesShown(s)) continue;  // switched off in the legend: not charted
        cells.clear();
        cells.push_back(spreadsheetText(legend[size_t(s - 1)], "Series", s));
        for (const double y : data.ys(s))
            cells.push_back(style == ValueStyle::ForPeople ? valueForPeople(y)
                                                           : QString::fromStdString(numberText(y)).trimmed());
        cells.resize(size_t(columns) + 1);
        line(cells);
    }
}

// One line of cells; the first cell of each line, and every cell of the first, are labels.
template <class Out>
void addLine(Out& out, const std::vector<QString>& cells, QChar separator, bool header)
{
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) out += separator;
        out += cell(header || i == 0 ? isolatedIfTurning(cells[i]) : cells[i], separator);
    }
    out += separator == QLatin1Char('\t') ? QLatin1String("\n") : QLatin1String("\r\n");
}

}  // namespace

DataTable chartedTable(const ChartControl& chart, ValueStyle style)
{
    DataTable t;
    forEachLine(chart, style, [&](const std::vector<QString>& cells) {
        if (t.header.empty())
            t.header = cells;
        else
            t.rows.push_back(cells);
    });
    return t;
}

QString delimitedText(const DataTable& table, QChar separator)
{
    QString out;
    addLine(out, table.header, separator, true);
    for (const auto& row : table.rows) addLine(out, row, separator, false);
    return out;
}

QByteArray delimitedUtf8(const ChartControl& chart, ValueStyle style, QChar separator, qsizetype mostBytes)
{
    QByteArray out;
    QString line;
    bool header = true;
    forEachLine(chart, style, [&](const std::vector<QString>& cells) {
        line.clear();
        addLine(line, cells, separator, header);
        header = false;
        out += line.toUtf8();
        if (out.size() > mostBytes)
            throw Error::outOfMemory("the chart's values make a text larger than the limit of " +
                                     std::to_string(mostBytes) + " bytes");
    });
    return out;
}

}  // namespace kg::control
