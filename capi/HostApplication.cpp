#include "capi/HostApplication.h"

#include <QApplication>
#include <QThread>
#include <cstdlib>
#include <mutex>

#include "capi/Boundary.h"
#include "capi/Display.h"
#include "ui/PlatformNotes.h"

namespace kg::capi {

namespace {

const char* const kNoDisplay = "There is no display to show the chart on: ";

std::string& platformOption()
{
    static std::string platform;
    return platform;
}

// The platform of the application object the component made; empty while it made none.
std::string& ownPlatform()
{
    static std::string platform;
    return platform;
}

std::string requestedPlatform()
{
    if (!platformOption().empty()) return platformOption();
    const char* fromEnvironment = std::getenv("QT_QPA_PLATFORM");
    return fromEnvironment ? fromEnvironment : "";
}

// The application object the component makes. It is never deleted: at exit Qt's own statics
// made after it (the input devices, the fonts) are gone before it, and its destructor would reach
// them; the process's end frees it. QApplication keeps argc and argv for its lifetime.
void makeOwnApplication(const std::string& platform)
{
    static std::string platformArg;
    static char name[] = "karstgraph";
    static char flag[] = "-platform";
    static char* argv[] = {name, flag, nullptr, nullptr};
    static int argc = 3;
    platformArg = platform;
    argv[2] = platformArg.data();
    // Our application object, so ours to keep quiet; a Qt host's own keeps its messages.
    ui::quietPlatformChatter();
    auto* app = new QApplication(argc, argv);
    // The host ends the process, not the last chart window closing.
    app->setQuitOnLastWindowClosed(false);
}

}  // namespace

void setPlatformOption(const std::string& platform)
{
    if (!ownPlatform().empty() && platform != ownPlatform())
        throw Error::invalidCall("the host option \"platform\" cannot change once the chart windows use \"" +
                                 ownPlatform() + "\"");
    platformOption() = platform;
}

void checkWindowThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app || app->thread() == QThread::currentThread()) return;
    throw Failure(KG_E_WRONGTHREAD,
                  "KarstGraph was called from another thread than the one its windows live on; call it from the "
                  "thread of the first chart request (in a Qt host, the application's thread)");
}

bool windowsNobodySees()
{
    if (ownPlatform().rfind("offscreen", 0) == 0) return true;
    return QCoreApplication::instance() && !hasWidgetApplication();
}

bool hasWidgetApplication() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

WindowKind prepareWindowApplication()
{
    static std::mutex making;
    const std::lock_guard<std::mutex> lock(making);
    checkWindowThread();
    if (hasWidgetApplication()) return WindowKind::Screen;
    if (const QCoreApplication* app = QCoreApplication::instance()) {
        // A Qt host without widgets: it can only have asked for charts without a screen.
        if (requestedPlatform().rfind("offscreen", 0) == 0) return WindowKind::Headless;
        throw Error(KG_E_NODISPLAY, kNoDisplay + std::string("the host's Qt application object is a ") +
                                        app->metaObject()->className() + ", which has no windows (a QApplication has)");
    }
    const PlatformChoice choice = choosePlatform(requestedPlatform());
    if (choice.platform.empty()) throw Error(KG_E_NODISPLAY, kNoDisplay + choice.whyNot);
    makeOwnApplication(choice.platform);
    ownPlatform() = choice.platform;
    return WindowKind::Screen;
}

}  // namespace kg::capi
