#pragma once
// The data behind the picture, for readers who want the numbers: a table of exactly what the chart
// shows, and the copy of it that a spreadsheet pastes.
#include <QDialog>

#include "control/render/ChartDataTable.h"

class QTableWidget;

namespace kg::ui {

class ChartDataDialog : public QDialog {
    Q_OBJECT
public:
    ChartDataDialog(const control::ChartControl& chart, QWidget* parent);
    QTableWidget* table() const { return table_; }

private:
    control::DataTable data_, forFiles_;  // as shown, and with a period for the CSV flavour
    QTableWidget* table_ = nullptr;
};

// Puts the charted values on the clipboard as tab-separated text with the user's decimal sign (what
// a spreadsheet on this desktop pastes) and as CSV with a period (what any program reads).
void copyDataTable(const control::DataTable& forPeople, const control::DataTable& forFiles);
// The same for the chart as shown, written row by row without a table held (Copy Data of the
// window's menu); Error 7 for a text beyond control::kMostTableTextBytes, the clipboard untouched.
void copyChartData(const control::ChartControl& chart);

}  // namespace kg::ui
