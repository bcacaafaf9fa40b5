#include "control/render/ChartPrinting.h"

#include <QDeadlineTimer>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QThread>
#include <memory>

#include "control/model/FirstSize.h"
#include "control/render/ChartPainter.h"
#include "core/Error.h"
#include "core/Quoted.h"

namespace kg::control {

namespace {
// How long a job handed over is watched for an abort: a queue that fails a job does so at once.
constexpr int kJobWatchMs = 2000;
constexpr int kJobPollMs = 100;
// The page's margin where the printer allows it, so that a PDF file and paper match.
constexpr double kMarginMm = 10;

[[noreturn]] void printerError(const std::string& why) { throw Error(errc::PrinterError, "Printer error: " + why); }

// A printer's name as a message shows it: a control character written as an escape (\n, \x1b),
// so that a name cannot begin a line of its own in a log or on a terminal.
std::string shown(const std::string& printer)
{
    std::string text;
    for (const unsigned char c : printer) {
        if (c >= 0x20 && c != 0x7F) {
            text += char(c);
        } else if (c == '\n') {
            text += "\\n";
        } else if (c == '\r') {
            text += "\\r";
        } else if (c == '\t') {
            text += "\\t";
        } else {
            static const char hex[] = "0123456789abcdef";
            text += "\\x";
            text += hex[c >> 4];
            text += hex[c & 15];
        }
    }
    return text;
}

std::string withReason(std::string what, const std::string& reason)
{
    return reason.empty() ? what : what + " (" + reason + ")";
}

QPageSize pageSizeOf(const std::string& page)
{
    const QString name = QString::fromStdString(page).toLower();
    return QPageSize(name == QLatin1String("letter") ? QPageSize::Letter : QPageSize::A4);
}

// A printer that is there and takes jobs now, else the error saying why not.
void checkQueue(host::PrintQueue& queue, const std::string& printer)
{
    const host::QueueState s = queue.state(printer);
    if (!s.known) printerError("there is no printer named " + kg::quoted(shown(printer)));
    if (!s.accepting) printerError(withReason("the printer " + shown(printer) + " is not accepting jobs", s.reason));
    if (s.stopped) printerError(withReason("the printer " + shown(printer) + " is stopped", s.reason));
}

// The job handed over after `before`: taken, and not aborted in the first moments.
void followJob(host::PrintQueue& queue, const std::string& printer, int before)
{
    if (const std::string refused = queue.handOverError(); !refused.empty())
        printerError(withReason("the printer " + shown(printer) + " refused the job", refused));
    checkQueue(queue, printer);
    const int job = queue.newestJob(printer);
    if (job <= before) return;  // gone already: printed and out of the queue's history
    QDeadlineTimer deadline(kJobWatchMs);
    for (;;) {
        const host::JobReport report = queue.job(printer, job);
        if (report.state == host::JobState::Failed)
            printerError(withReason("the printer " + shown(printer) + " did not print the job", report.reason));
        if (report.state == host::JobState::Done || deadline.hasExpired()) return;
        QThread::msleep(kJobPollMs);
    }
}

std::unique_ptr<QPrinter> openDevice(const PrintTarget& target, const std::string& printer)
{
    std::unique_ptr<QPrinter> device;
    if (!target.pdfFile.empty()) {
        device = std::make_unique<QPrinter>(QPrinter::HighResolution);
        device->setOutputFormat(QPrinter::PdfFormat);
        device->setOutputFileName(QString::fromStdString(target.pdfFile));
        device->setPageSize(pageSizeOf(target.page));
    } else {
        const QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(printer));
        if (info.isNull()) printerError("there is no printer named " + kg::quoted(shown(printer)));
        device = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
        if (!target.page.empty()) device->setPageSize(pageSizeOf(target.page));
    }
    return device;
}

QString deviceName(const QPrinter& device)
{
    return device.outputFormat() == QPrinter::PdfFormat ? QStringLiteral("the PDF file ") + device.outputFileName()
                                                        : QStringLiteral("the printer ") + device.printerName();
}
}  // namespace

bool isPrintPage(const std::string& page)
{
    const QString name = QString::fromStdString(page).toLower();
    return name == QLatin1String("a4") || name == QLatin1String("letter");
}

PrintedPage::PrintedPage(const ChartControl& chart, QSizeF area)
    : fonts(chart, kPrintTitleScale, kPrintTextScale), layout(computeLayout(chart, QRectF(QPointF(), area), fonts))
{
}

void printChart(const ChartControl& chart, const PrintRequest& request, const PrintTarget& target)
{
    (void)request;  // the outside control's print codes; one layout serves them all
    // A printer is asked about its queue; a PDF file on its own has none.
    const bool toPrinter = target.pdfFile.empty() || !target.printer.empty() || target.queue;
    std::shared_ptr<host::PrintQueue> queue = toPrinter ? (target.queue ? target.queue : systemPrintQueue()) : nullptr;
    std::string printer = target.printer;
    int before = 0;
    if (queue) {
        if (printer.empty()) printer = queue->defaultPrinter();
        if (printer.empty()) printerError("no printer is installed");
        checkQueue(*queue, printer);
        before = queue->newestJob(printer);
    }
    std::unique_ptr<QPrinter> device = openDevice(target, printer);
    // A chart no view has shown is printed as the window first shows it.
    const double shownWidth = chart.shownWidth() > 0 ? chart.shownWidth() : kFirstChartWidth;
    const double shownHeight = chart.shownHeight() > 0 ? chart.shownHeight() : kFirstChartHeight;
    device->setPageOrientation(shownWidth > shownHeight ? QPageLayout::Landscape : QPageLayout::Portrait);
    device->setPageMargins(QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter);
    device->setDocName(QStringLiteral("KarstGraph chart"));
    device->setCreator(QStringLiteral("KarstGraph"));

    // The printable area in logical pixels; the painter scales them to the device's resolution.
    const QRectF inches = device->pageLayout().paintRect(QPageLayout::Inch);
    const PrintedPage page(chart, inches.size() * 96.0);
    QPainter painter;
    if (!painter.begin(device.get()))
        printerError("cannot print to " + deviceName(*device).toStdString());
    const double dotsPerPixel = device->resolution() / 96.0;
    painter.scale(dotsPerPixel, dotsPerPixel);
    paintChart(chart, painter, page.layout, page.fonts);
    if (!painter.end()) printerError("printing to " + deviceName(*device).toStdString() + " failed");
    if (queue) followJob(*queue, printer, before);
}

void installPrinting(ChartControl& chart, PrintTargetSource target)
{
    chart.setPrintHandler([target = std::move(target)](const ChartControl& c, const PrintRequest& request) {
        printChart(c, request, target ? target() : PrintTarget{});
    });
}

}  // namespace kg::control
