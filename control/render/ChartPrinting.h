#pragma once
// The control's print operation: the chart as shown (its model, labels, style, hidden series,
// colours and view), laid out anew for the printable area of one page, with no dialog. The page
// is in logical pixels of 1/96 inch, so the layout and painter are the screen's; only the fonts
// grow to paper sizes. Landscape when the chart is shown wider than tall. Text stays text and
// lines stay vectors. After handing the job to the printer's queue it checks that the queue took
// it: a missing, stopped or rejecting queue, or a job aborted there, is Error 482.
//
//   kg::control::installPrinting(chart, [] { return kg::control::PrintTarget{"/tmp/chart.pdf"}; });
//   chart.print({3, 4, 0, 0, 0, 0});
#include <functional>
#include <memory>
#include <string>

#include "control/model/ChartControl.h"
#include "control/render/ChartLayout.h"
#include "control/render/ChartText.h"
#include "host/PrintQueue.h"

namespace kg::control {

// Font sizes on paper, as the screen's times these: titles 10 pt to 14 pt, ticks 8 pt to 9 pt.
constexpr double kPrintTitleScale = 1.4;
constexpr double kPrintTextScale = 1.125;

// Where a print goes.
struct PrintTarget {
    std::string pdfFile;  // the pages go to this PDF file
    // Else this printer; empty: the default one. With a PDF file and a printer or queue as well,
    // the file stands in for the printer's paper and the queue is still asked (tests).
    std::string printer;
    std::string page;  // paper: "A4" or "Letter"; empty: the printer's own, A4 for a PDF file
    std::shared_ptr<host::PrintQueue> queue;  // null: the system's
};
using PrintTargetSource = std::function<PrintTarget()>;

// Whether `page` names a paper printChart knows ("A4", "Letter", in any case).
bool isPrintPage(const std::string& page);

// The chart laid out for a printable area of `area` logical pixels (1/96 inch), with its fonts.
struct PrintedPage {
    PrintedPage(const ChartControl& chart, QSizeF area);
    ChartFonts fonts;
    ChartLayout layout;
};

// Prints the chart. The six print options are the outside control's codes; they do not change
// this layout. Errors are 482 "Printer error: ..." with the reason in words.
void printChart(const ChartControl& chart, const PrintRequest& request, const PrintTarget& target);

// The system's print queue: CUPS where the component was built with it, else what Qt knows.
std::shared_ptr<host::PrintQueue> systemPrintQueue();

// Makes printChart the control's print operation; no target: always the default printer.
void installPrinting(ChartControl& chart, PrintTargetSource target = {});

}  // namespace kg::control
