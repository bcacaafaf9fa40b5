/*
 * Prints a chart with no dialog. openPrinter returns a high-resolution PDF writer when a file path
 * is given, or else the system's default printer. printChart turns that printer to landscape,
 * paints the chart at the size it is shown at, and scales the picture evenly to fit the page.
 * installPrinting makes printChart the control's print handler, so each print asks the target for
 * a path. If the painter cannot start or finish, a printer error names the PDF file or the
 * printer.
 */
#include "chart/control/render/ChartPrinting.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <memory>

#include "chart/control/render/ChartPainter.h"
#include "core/Error.h"

namespace kg::control {

namespace {
std::unique_ptr<QPrinter> openPrinter(const std::string& pdfFile)
{
    // A non-empty path always wins over any installed printer, so PDF output needs no printer at
    // all.
    if (!pdfFile.empty()) {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(QString::fromStdString(pdfFile));
        return printer;
    }
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) throw Error(errc::PrinterError, "Printer error: no printer is installed");
    return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
}

QString printerName(const QPrinter& printer)
{
    // Used only in error messages; the PDF case reports the file path because a file printer has
    // no useful printer name.
    return printer.outputFormat() == QPrinter::PdfFormat ? QStringLiteral("the PDF file ") + printer.outputFileName()
                                                         : QStringLiteral("the printer ") + printer.printerName();
}
}  // namespace

void printChart(const ChartControl& chart, const PrintRequest& request, const std::string& pdfFile)
{
    (void)request;  // the outside control's print codes; one layout serves them all
    std::unique_ptr<QPrinter> printer = openPrinter(pdfFile);
    printer->setPageOrientation(QPageLayout::Landscape);
    printer->setDocName(QStringLiteral("KarstGraph chart"));
    printer->setCreator(QStringLiteral("KarstGraph"));

    QPainter painter;
    if (!painter.begin(printer.get()))
        throw Error(errc::PrinterError, "Printer error: cannot print to " + printerName(*printer).toStdString());
    // Painted at the size the chart is shown at, then scaled as a whole to the page.
    // A chart no view has shown is printed at the window's first size.
    const double width = chart.shownWidth() > 0 ? chart.shownWidth() : kFirstChartWidth;
    const double height = chart.shownHeight() > 0 ? chart.shownHeight() : kFirstChartHeight;
    const QRectF page = printer->pageLayout().paintRectPixels(printer->resolution());
    // The smaller ratio keeps the chart's shape. Example: 800x600 on a 3300x2550 page gives
    // min(4.125, 4.25) = 4.125, so the height becomes 2475 and the leftover 75 pixels are split
    // top and bottom.
    const double scale = std::min(page.width() / width, page.height() / height);
    // The translate comes before the scale, so the offset is in page pixels and centres the
    // picture on the side that has spare room.
    painter.translate((page.width() - width * scale) / 2, (page.height() - height * scale) / 2);
    painter.scale(scale, scale);
    paintChart(chart, painter, QRectF(0, 0, width, height));
    if (!painter.end())
        throw Error(errc::PrinterError,
                    "Printer error: printing to " + printerName(*printer).toStdString() + " failed");
}

void installPrinting(ChartControl& chart, PrintTarget target)
{
    chart.setPrintHandler([target = std::move(target)](const ChartControl& c, const PrintRequest& request) {
        // The target is called at every print, so the path may change between prints; with no
        // target, the empty path sends output to the default printer.
        printChart(c, request, target ? target() : std::string());
    });
}

}  // namespace kg::control
