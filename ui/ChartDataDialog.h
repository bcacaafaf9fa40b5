#pragma once
// The data behind the picture, for readers who want the numbers: a table of exactly what the chart
// shows, and the copy of it that a spreadsheet pastes.
#include <QDialog>

#include "chart/control/render/ChartDataTable.h"

class QTableWidget;

namespace kg::ui {

class ChartDataDialog : public QDialog {
    Q_OBJECT
public:
    ChartDataDialog(const control::ChartControl& chart, QWidget* parent);
    QTableWidget* table() const { return table_; }

private:
    control::DataTable data_;
    QTableWidget* table_ = nullptr;
};

// Puts the charted values on the clipboard as tab-separated text (what a spreadsheet pastes) and
// as CSV.
void copyDataTable(const control::DataTable& data);

}  // namespace kg::ui
