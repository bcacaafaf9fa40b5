// The entry points that keep the windows alive in a host without an event loop of its own, close
// them, and write the chart on show to a file.
#include <QApplication>
#include <QTimer>

#include "capi/Boundary.h"
#include "capi/HostApplication.h"
#include "capi/HostWindows.h"
#include "control/render/ChartExport.h"
#include "control/view/ChartView.h"
#include "ui/frmChart.h"

namespace kg::capi {

namespace {

bool windowsOpen() { return !openComponentWindows().empty(); }

// A closed window deletes itself later; outside any event loop "later" must be now.
void deleteClosedWindows() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

int32_t openStatus() { return windowsOpen() ? KG_S_OK : KG_S_FALSE; }

}  // namespace

}  // namespace kg::capi

using namespace kg::capi;

extern "C" {

KG_API int32_t KGProcessEvents(int32_t milliseconds)
{
    return guardedKeepingError([&] {
        checkWindowThread();
        if (milliseconds < 0)
            throw Failure(KG_E_INVALIDARG, "KGProcessEvents takes 0 or more milliseconds, not " +
                                               std::to_string(milliseconds));
        if (!hasWidgetApplication()) return KG_S_FALSE;
        QCoreApplication::processEvents();
        if (milliseconds > 0) {
            // Waits for events, not in a busy loop: the timer ends the wait.
            QTimer deadline;
            deadline.setSingleShot(true);
            deadline.start(milliseconds);
            while (deadline.isActive() && windowsOpen())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        deleteClosedWindows();
        return openStatus();
    });
}

KG_API int32_t KGRunWindows(void)
{
    return guardedKeepingError([&] {
        checkWindowThread();
        if (!hasWidgetApplication() || !windowsOpen()) return KG_S_FALSE;
        while (windowsOpen()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        deleteClosedWindows();
        return KG_S_OK;
    });
}

KG_API int32_t KGCloseWindows(void)
{
    return guardedKeepingError([&] {
        checkWindowThread();
        const int32_t status = openStatus();
        for (QWidget* w : openComponentWindows()) w->close();
        if (hasWidgetApplication()) deleteClosedWindows();
        return status;
    });
}

KG_API int32_t KGExportChart(const char* path, int32_t width, int32_t height, KGErrorInfo* error)
{
    return guarded(error, [&] {
        checkWindowThread();
        if (!path) throw Failure(KG_E_POINTER, "KGExportChart was given no file");
        kg::ui::frmChart* window = shownChartWindow();
        if (!window) throw kg::Error::objectNotSet("no chart window is shown to export: make a chart request first");
        // The size the window shows the chart at, as its Save As writes it.
        const QSize size = width == 0 && height == 0 ? window->chartView()->size().expandedTo(QSize(16, 16))
                                                     : QSize(width, height);
        kg::control::exportChart(window->Chart1(), path, size);
        return KG_S_OK;
    });
}

}  // extern "C"
