#include "control/render/ChartDataTable.h"

#include <algorithm>

#include "control/render/ChartKind.h"
#include "control/render/ChartText.h"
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

DataTable chartedTable(const ChartControl& chart, ValueStyle style)
{
    DataTable t;
    const ChartData& data = chart.data();
    const int32_t seriesCount = data.seriesCount();
    const ChartKind& kind = chartKindOf(chart.group1().chartType);
    const std::vector<QString> legend = kind.legendTexts(chart);
    int32_t columns = 0;
    for (int32_t s = 1; s <= seriesCount; ++s) columns = std::max(columns, data.pointCount(s));

    t.header.push_back(QStringLiteral("Series"));
    for (QString& caption : kind.dataColumns(chart, columns, legend)) t.header.push_back(std::move(caption));
    for (int32_t s = 1; s <= seriesCount; ++s) {
        if (!data.isSeriesShown(s)) continue;  // switched off in the legend: not charted
        std::vector<QString> row{spreadsheetText(legend[size_t(s - 1)], "Series", s)};
        const std::vector<double>& ys = data.ys(s);
        for (const double y : ys)
            row.push_back(style == ValueStyle::ForPeople ? valueForPeople(y)
                                                         : QString::fromStdString(numberText(y)).trimmed());
        row.resize(size_t(columns) + 1);
        t.rows.push_back(std::move(row));
    }
    return t;
}

QString delimitedText(const DataTable& table, QChar separator)
{
    const QString lineEnd = separator == QLatin1Char('\t') ? QStringLiteral("\n") : QStringLiteral("\r\n");
    QString out;
    const auto addLine = [&](const std::vector<QString>& cells) {
        for (size_t i = 0; i < cells.size(); ++i) {
            if (i > 0) out += separator;
            out += cell(cells[i], separator);
        }
        out += lineEnd;
    };
    addLine(table.header);
    for (const auto& row : table.rows) addLine(row);
    return out;
}

}  // namespace kg::control
