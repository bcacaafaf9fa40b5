#pragma once
// The application object the chart windows live on: a Qt host's own QApplication as it is, else
// one the component makes on the calling thread when the first window is needed. With no display
// to show it on, the window is refused rather than made where nobody sees it.
#include <string>

namespace kg::capi {

enum class WindowKind {
    Screen,    // Qt windows on a QApplication (an "offscreen" platform included)
    Headless,  // the host's Qt application has no widgets and asked for offscreen: charts held only
};

// The host option "platform": the Qt platform of the application object the component makes.
// Error 5 once the windows' application object exists with another platform.
void setPlatformOption(const std::string& platform);

// Makes sure the process has an application object the windows can live on and says which kind.
// Errors: KG_E_NODISPLAY when there is no display to show a chart on, KG_E_WRONGTHREAD.
WindowKind prepareWindowApplication();

// Throws a Failure with KG_E_WRONGTHREAD unless the calling thread is the windows' thread (any
// thread may call while no application object exists).
void checkWindowThread();

// Whether no one sees the windows: the component made their application object on "offscreen",
// or a Qt host without widgets has them held only. A Qt host's own offscreen application may
// answer its dialogs itself (as its tests do), so it is not counted.
bool windowsNobodySees();

// Whether the process has a widget application object, ours or the host's.
bool hasWidgetApplication();

}  // namespace kg::capi
