// The entry points that keep the windows alive in a host without an event loop of its own and
// close them (capi/ChartOutput.cpp takes the chart out of them).
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include "capi/Boundary.h"
#include "capi/HeldMessages.h"
#include "capi/HostApplication.h"
#include "capi/HostWindows.h"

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
        const HeldMessages held;
        for (QWidget* w : openComponentWindows()) w->close();
        if (hasWidgetApplication()) deleteClosedWindows();
        // The host hears what closing could not say to anyone, rather than a warning on stderr.
        if (!held.messages().empty())
            throw kg::Error(KG_E_UNANSWERED, "No one can answer the chart window's message as it closes: \"" +
                                                 held.messages().front() + "\"");
        return status;
    });
}

}  // extern "C"
