#include "capi/HostApplication.h"

#include <QApplication>
#include <QThread>
#include <cstdlib>
#include <mutex>

#include "capi/Boundary.h"
#include "capi/Display.h"
#include "requests/HostOptions.h"
#include "ui/PlatformNotes.h"

namespace kg::capi {

namespace {

const char* const kNoDisplay = "There is no display to show the chart on: ";

std::string requestedPlatform()
{
    const std::string& option = hostOptions().platform;
    if (!option.empty()) return option;
    const char* fromEnvironment = std::getenv("QT_QPA_PLATFORM");
    return fromEnvironment ? fromEnvironment : "";
}

// What the application object the component makes is started with. QApplication keeps argc and
// argv for its lifetime, so they are part of the object itself, made before its QApplication part.
struct OwnArguments {
    explicit OwnArguments(std::string chosen) : platform(std::move(chosen)) {}
    std::string platform;
    char name[11] = "karstgraph";
    char flag[10] = "-platform";
    char* argv[4] = {name, flag, platform.data(), nullptr};
    int argc = 3;
};

// The application object the component makes. It is never deleted: at exit Qt's own statics
// made after it (the input devices, the fonts) are gone before it, and its destructor would reach
// them; the process's end frees it.
class OwnApplication final : private OwnArguments, public QApplication {
public:
    explicit OwnApplication(const std::string& chosen) : OwnArguments(chosen), QApplication(argc, argv)
    {
        // The host ends the process, not the last chart window closing.
        setQuitOnLastWindowClosed(false);
    }
    using OwnArguments::platform;
};

// The platform of the application object the component made; empty while it made none.
std::string ownPlatform()
{
    const auto* own = dynamic_cast<const OwnApplication*>(QCoreApplication::instance());
    return own ? own->platform : std::string();
}

void makeOwnApplication(const std::string& platform)
{
    // Our application object, so ours to keep quiet; a Qt host's own keeps its messages.
    ui::quietPlatformChatter();
    new OwnApplication(platform);
}

}  // namespace

void setPlatformOption(const std::string& platform)
{
    const std::string own = ownPlatform();
    if (!own.empty() && platform != own)
        throw Error::invalidCall("the host option \"platform\" cannot change once the chart windows use \"" + own +
                                 "\"");
    hostOptions().platform = platform;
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
    // One application object a process: two threads asking at once make one.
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
    return WindowKind::Screen;
}

}  // namespace kg::capi
