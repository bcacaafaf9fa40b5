#pragma once
// The data behind the picture: exactly what the chart shows, as a table a spreadsheet takes.
// Series are rows under their legend labels, points are columns under their point labels. Values
// for a person (the data window, a paste) take the user's decimal sign; for a file (CSV) a period
// whatever the locale.
//
//   const DataTable t = chartedTable(chart);
//   QGuiApplication::clipboard()->setText(delimitedText(t, '\t'));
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
QString delimitedText(const DataTable& table, QChar separator);

}  // namespace kg::control
