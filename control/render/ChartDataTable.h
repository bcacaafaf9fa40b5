#pragma once
// The data behind the picture: exactly what the chart shows, as a table a spreadsheet takes.
// Series are rows under their legend labels, points are columns under their point labels. Values
// for a person (the data window, a paste) take the user's decimal sign; for a file (CSV) a period
// whatever the locale.
//
//   const DataTable t = chartedTable(chart);
//   QGuiApplication::clipboard()->setText(delimitedText(t, '\t'));
//   writeFile(delimitedUtf8(chart, ValueStyle::ForFiles, ','));   // a million series, no table held
#include <QByteArray>
#include <QString>
#include <vector>

#include "control/model/ChartControl.h"

namespace kg::control {

struct DataTable {
    std::vector<QString> header;              // "Series", then one label per column
    std::vector<std::vector<QString>> rows;   // the row's label, then its values
};

enum class ValueStyle { ForPeople, ForFiles };
DataTable chartedTable(const ChartControl& chart, ValueStyle style);

// A label as a cell a spreadsheet keeps as text, or "<kind> <n>" where there is none.
QString spreadsheetText(const QString& label, const char* kind, int n);

// Tab-separated for a paste, or CSV (RFC 4180: commas, quotes doubled, CRLF line ends) for a file.
// A label cell that could turn what follows it around (right-to-left letters, or a direction
// control left open) stands in a first-strong isolate (U+2068 ... U+2069); others are as charted.
QString delimitedText(const DataTable& table, QChar separator);

// The most UTF-8 bytes the charted values make as text: a larger table fails with Error 7 naming
// this limit rather than taking memory without end.
constexpr qsizetype kMostTableTextBytes = qsizetype(256) << 20;

// delimitedText(chartedTable(chart, style), separator) in UTF-8, written row by row from the chart
// without holding a table of cells: the export and Copy Data take the text's own size. `mostBytes`
// is the limit (kMostTableTextBytes but in tests).
QByteArray delimitedUtf8(const ChartControl& chart, ValueStyle style, QChar separator,
                         qsizetype mostBytes = kMostTableTextBytes);

}  // namespace kg::control
