#pragma once
// How the component's windows sit on the desktop:
//   - useDialogFrame: a dialog's title bar has a close button only (no minimise or maximise),
//     whatever the window manager would give a window without those hints;
//   - ownerWindow: the window a message box or dialog belongs to, to be centred on: the chart
//     window while one of its commands runs (CommandScope), else the host's window a request came
//     from;
//   - keepOnScreen: a window restored to a place off the available screen area (a monitor since
//     removed, a smaller screen) is moved and if need be shrunk so that all of it, its title bar
//     included, can be reached.
//
//   useDialogFrame(dialog);
//   QMessageBox box(..., ownerWindow());
//   keepOnScreen(window);   // after RestoreFormState
class QWidget;

namespace kg::ui {

void useDialogFrame(QWidget& dialog);
// The active modal dialog; else the chart window whose command is running; else the host's window
// in front (the active window when it is the host's, else the host's first visible window); else
// the chart window on show; null when there is none (the box then centres on the screen).
QWidget* ownerWindow();
// Whether `window` is one of the component's own (the chart window, its help and data windows,
// its dialogs) rather than the host's.
bool isComponentWindow(const QWidget* window);
// Moves `dialog` so that its frame's centre is `owner`'s frame's centre.
void centreOver(QWidget& dialog, const QWidget& owner);

// While one lives, `chartWindow`'s command is running: its dialogs and messages are its own.
class CommandScope {
public:
    explicit CommandScope(QWidget& chartWindow);
    ~CommandScope();
    CommandScope(const CommandScope&) = delete;
    CommandScope& operator=(const CommandScope&) = delete;

private:
    QWidget& window_;
    bool was_;
};
void keepOnScreen(QWidget& window);

}  // namespace kg::ui
