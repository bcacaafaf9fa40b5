#pragma once
// How the component's windows sit on the desktop:
//   - useDialogFrame: a dialog's title bar has a close button only (no minimise or maximise),
//     whatever the window manager would give a window without those hints;
//   - ownerWindow: the window a message box or dialog belongs to, to be centred on;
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
// The active modal dialog, else the active window, else the chart window on show; null when the
// component has no window in front (the box then centres on the screen).
QWidget* ownerWindow();
void keepOnScreen(QWidget& window);

}  // namespace kg::ui
