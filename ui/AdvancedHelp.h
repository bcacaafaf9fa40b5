#pragma once
// "Advanced Chart Help": the chart control's own help file, <application folder>/Help/chartctl.hlp,
// opened with the desktop's opener (xdg-open); whenever the opener cannot show it (missing, no
// viewer, no terminal for one, a viewer that fails at once) the file's text is shown in the
// component's own help window. Only a help file that cannot be read is told to the host's
// ReportShellError, with a shell-style code below 32; codes of 32 and above mean success.
//
//   kg::ui::openAdvancedHelp();                                   // the chart window's F1
//   kg::services().helpOpener = [](const std::string& path) { ...; return kg::ui::kShellOk; };  // tests
#include <functional>
#include <string>

class QWidget;

namespace kg::ui {

// Shell-style result codes.
constexpr int kShellFileNotFound = 2;   // the help file does not exist
constexpr int kShellAccessDenied = 5;   // it is there but cannot be read (or is too large to be help)
constexpr int kShellNoAssociation = 31; // no program to open it with, or it did not start
constexpr int kShellOk = 42;            // the opener was started (any code >= 32 is success)

// Opens the file at `path` and returns a shell-style code.
using HelpOpener = std::function<int(const std::string& path)>;

// The desktop's opener: `program` started directly (no shell) with the path as its one argument.
// 2 when the file does not exist, 31 when the program is not on the PATH or does not start, else 42.
// Its exit status is read when it ends, the window responsive meanwhile: any status but 0 shows
// the file in the component's own help window (or reports why the file cannot be read).
HelpOpener desktopOpener(std::string program = "xdg-open");

// xdg-open's exit status where the desktop has no viewer for the file.
constexpr int kOpenerNoViewer = 3;

// The component's own window for the help file's text (object name "frmAdvancedHelp"), shown when
// the desktop cannot show the file; null while there is none.
QWidget* advancedHelpWindow();

// GetAppFolder, then opens <folder>/Help/chartctl.hlp with the services' help opener (none:
// desktopOpener()); 2 (no file) goes to ReportShellError, any other code below 32 shows the file in
// the component's own window.
// Errors of the host's objects leave as kg::Error.
void openAdvancedHelp();

}  // namespace kg::ui
