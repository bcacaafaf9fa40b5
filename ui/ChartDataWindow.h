#pragma once
// The data behind the picture, for readers who want the numbers: a window of the chart window's own
// (one per chart window, not modal, so the host keeps working) with a table of exactly what the
// chart shows, kept up to date as the chart is redrawn, and the copy of it that a spreadsheet pastes.
//
//   ChartDataWindow::showFor(chartWindow, chart, view);   // View Data: made once, then raised
#include <QDialog>

#include "control/render/ChartDataTable.h"

class QTableWidget;

namespace kg::control {
class ChartView;
}

namespace kg::ui {

class ChartDataWindow : public QDialog {
    Q_OBJECT
public:
    // The window of `owner` (made beside it the first time, raised after), showing `view`'s chart.
    static ChartDataWindow* showFor(QWidget& owner, control::ChartView& view);
    // The one of `owner`; null while it has none.
    static ChartDataWindow* of(const QWidget& owner);

    QTableWidget* table() const { return table_; }

private:
    ChartDataWindow(control::ChartView& view, QWidget* owner);
    // Reads the chart again; a chart that failed shows no values.
    void refill();

    const control::ChartControl& chart_;
    control::DataTable data_, forFiles_;  // as shown, and with a period for the CSV flavour
    QTableWidget* table_ = nullptr;
};

// Where a window of `size` (frame included) stands beside `owner`'s frame on the screen that shows
// `owner`: right of it where that fits, else left, else below, else above; else over its right
// part, kept on that screen.
QPoint besideOwner(const QRect& ownerFrame, QSize size, const QRect& screenArea);

// Puts the charted values on the clipboard as tab-separated text with the user's decimal sign (what
// a spreadsheet on this desktop pastes) and as CSV with a period (what any program reads).
void copyDataTable(const control::DataTable& forPeople, const control::DataTable& forFiles);
// The same for the chart as shown, written row by row without a table held (Copy Data of the
// window's menu); Error 7 for a text beyond control::kMostTableTextBytes, the clipboard untouched.
void copyChartData(const control::ChartControl& chart);

}  // namespace kg::ui
