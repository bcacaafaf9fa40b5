// The entry points that take the chart on show out of the window: to a file at any scale, to a
// printer as the window's Print Chart does, and as the page printing lays out, to a PDF file.
#include <QFile>
#include <QTemporaryDir>
#include <limits>

#include "capi/Boundary.h"
#include "capi/HostApplication.h"
#include "capi/HostWindows.h"
#include "control/render/ChartExport.h"
#include "control/render/ChartPrinting.h"
#include "control/view/ChartView.h"
#include "files/WholeFile.h"
#include "requests/ChartOrigin.h"
#include "requests/ComponentState.h"
#include "requests/Services.h"
#include "ui/frmChart.h"

namespace kg::capi {

namespace {

static_assert(KG_MOST_EXPORT_SIDE == control::kMostExportSide && KG_MOST_EXPORT_SCALE == control::kMostExportScale);

ui::frmChart& windowShown(const char* toDo)
{
    ui::frmChart* window = shownChartWindow();
    if (!window)
        throw Error::objectNotSet(std::string("no chart window is shown to ") + toDo + ": make a chart request first");
    return *window;
}

// The printer a print goes to for the length of one call; the host's setting comes back after.
class PrinterForCall {
public:
    explicit PrinterForCall(const char* printer) : before_(services().printer) { services().printer = printer ? printer : ""; }
    ~PrinterForCall() { services().printer = before_; }
    PrinterForCall(const PrinterForCall&) = delete;
    PrinterForCall& operator=(const PrinterForCall&) = delete;

private:
    std::string before_;
};

// Writes the chart the chart window shows to `path` at width x height (0 x 0: as the window shows
// it), a PNG in `scale` times the pixels; `entry` is the entry point called, named in its errors.
int32_t exportShownChart(const char* entry, const char* path, int32_t width, int32_t height, int32_t scale)
{
    checkWindowThread();
    requirePointer(path, entry, "file");
    // Checked for every format, so that a host's bad scale is found before it asks for a PNG.
    if (scale < 1 || scale > control::kMostExportScale)
        throw Error::invalidCall(std::string(entry) + " takes a scale from 1 to " + std::to_string(control::kMostExportScale) +
                                 ", not " + std::to_string(scale));
    ui::frmChart& window = windowShown("export");
    // The size the window shows the chart at, as its Save As writes it.
    const QSize size = width == 0 && height == 0 ? window.chartView()->size().expandedTo(QSize(16, 16))
                                                 : QSize(width, height);
    control::exportChart(window.Chart1(), path, size, scale, nullptr, requests::chartOrigin);
    return KG_S_OK;
}

}  // namespace

}  // namespace kg::capi

using namespace kg::capi;

extern "C" {

KG_API int32_t KGExportChart(const char* path, int32_t width, int32_t height, KGErrorInfo* error)
{
    return guarded(error, [&] { return exportShownChart("KGExportChart", path, width, height, 1); });
}

KG_API int32_t KGExportChartScaled(const char* path, int32_t width, int32_t height, int32_t scale, KGErrorInfo* error)
{
    return guarded(error, [&] { return exportShownChart("KGExportChartScaled", path, width, height, scale); });
}

KG_API int32_t KGPrintChart(const char* printer, KGErrorInfo* error)
{
    return guarded(error, [&] {
        checkWindowThread();
        kg::ui::frmChart& window = windowShown("print");
        // The menu item prints nothing while the window shows a failure in place of the chart.
        if (window.Chart1().failure()) return KG_S_FALSE;
        const PrinterForCall target(printer);
        kg::componentState().chart().PrintChart();
        return KG_S_OK;
    });
}

KG_API int32_t KGPrintChartToFile(const char* path, const char* paper, KGErrorInfo* error)
{
    return guarded(error, [&] {
        checkWindowThread();
        requirePointer(path, "KGPrintChartToFile", "file");
        const std::string page = paper ? paper : "";
        if (!page.empty() && !kg::control::isPrintPage(page))
            throw kg::Error::invalidCall("KGPrintChartToFile takes the paper A4 or Letter, not \"" + page + "\"");
        kg::ui::frmChart& window = windowShown("print");
        // Printed into a private folder, then written whole, as every export is.
        const auto cannotWrite = [&](const QString& why) {
            return kg::Error(kg::errc::PathFileAccess,
                             std::string("Path/File access error: cannot write ") + path + ": " + why.toStdString());
        };
        QTemporaryDir scratch;
        if (!scratch.isValid()) throw cannotWrite(QStringLiteral("no private folder to print into: ") + scratch.errorString());
        const std::string printed = QFile::encodeName(scratch.filePath(QStringLiteral("page.pdf"))).toStdString();
        kg::control::printChart(window.Chart1(), {kg::control::kPrintFormatChart, kg::control::kPrintScaleChart},
                                {printed, {}, page, {}});
        QByteArray bytes;
        if (const auto unread = kg::files::readWholeFile(printed, std::numeric_limits<qint64>::max(), bytes))
            throw cannotWrite(QStringLiteral("the printed page cannot be read back: ") + unread->reason);
        if (const auto failed = kg::files::writeWholeFile(path, bytes, kg::files::Sync::None))
            throw cannotWrite(failed->reason);
        return KG_S_OK;
    });
}

}  // extern "C"
