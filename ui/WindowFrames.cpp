#include "ui/WindowFrames.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <algorithm>

#include "ui/WindowObject.h"

namespace kg::ui {

void useDialogFrame(QWidget& dialog)
{
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
}

namespace {
// The chart window marks itself while its command runs: the mark lives with the window it is about.
const char* const kRunningCommand = "kgRunningCommand";
const char* const kComponentWindows[] = {"frmChart", "frmChartHelp", "frmAdvancedHelp", "frmChartSetup",
                                         "frmChoose1", "frmChoose2", "ChartData"};
}  // namespace

bool isComponentWindow(const QWidget* window)
{
    for (const QWidget* w = window; w; w = w->parentWidget())
        for (const char* name : kComponentWindows)
            if (w->objectName() == QLatin1String(name)) return true;
    return false;
}

QWidget* ownerWindow()
{
    // A scripted answer may come before any application object (a host without windows): no owner.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows)
        if (w->isVisible() && w->property(kRunningCommand).toBool()) return w;
    // A request: over the host's window, as the host's own dialogs open.
    QWidget* active = QApplication::activeWindow();
    if (active && !isComponentWindow(active)) return active;
    for (QWidget* w : windows)
        if (w->isVisible() && !isComponentWindow(w) &&
            (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog || w->windowType() == Qt::Widget))
            return w;
    if (active) return active;
    for (QWidget* w : windows)
        if (w->isVisible() && w->objectName() == "frmChart") return w;
    return nullptr;
}

void centreOver(QWidget& dialog, const QWidget& owner)
{
    if (!dialog.testAttribute(Qt::WA_Resized)) dialog.adjustSize();
    // A window's position is its frame's corner.
    const QSize frame = dialog.frameGeometry().size();
    const QRect over = owner.frameGeometry();
    dialog.move(over.x() + (over.width() - frame.width()) / 2, over.y() + (over.height() - frame.height()) / 2);
}

CommandScope::CommandScope(QWidget& chartWindow) : window_(chartWindow), was_(chartWindow.property(kRunningCommand).toBool())
{
    window_.setProperty(kRunningCommand, true);
}

CommandScope::~CommandScope() { window_.setProperty(kRunningCommand, was_); }

namespace {

// The screen that shows most of `r`; the primary screen when none shows any of it.
QScreen* screenFor(const QRect& r)
{
    QScreen* best = QGuiApplication::primaryScreen();
    qint64 bestArea = 0;
    for (QScreen* s : QGuiApplication::screens()) {
        const QRect common = s->availableGeometry().intersected(r);
        const qint64 area = qint64(common.width()) * common.height();
        if (area > bestArea) {
            best = s;
            bestArea = area;
        }
    }
    return best;
}

}  // namespace

void keepOnScreen(QWidget& window)
{
    if (window.isMaximized() || window.isMinimized()) return;  // the window manager places those
    QScreen* screen = screenFor(window.geometry());
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    // The frame around the client area: as the window manager drew it once shown, else the title
    // bar as the style sizes it.
    const QRect inner = window.geometry(), outer = window.frameGeometry();
    const bool framed = outer != inner;
    const int top = framed ? inner.top() - outer.top() : window.style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const int left = framed ? inner.left() - outer.left() : 0;
    const int right = framed ? outer.right() - inner.right() : 0;
    const int bottom = framed ? outer.bottom() - inner.bottom() : 0;

    const int width = std::max(1, std::min(inner.width(), area.width() - left - right));
    const int height = std::max(1, std::min(inner.height(), area.height() - top - bottom));
    const int x = std::clamp(inner.x(), area.left() + left, std::max(area.left() + left, area.right() + 1 - right - width));
    const int y = std::clamp(inner.y(), area.top() + top, std::max(area.top() + top, area.bottom() + 1 - bottom - height));
    // A window that nothing placed is left to the window manager, only kept to the screen's size.
    if (!window.testAttribute(Qt::WA_Moved)) {
        if (width != inner.width() || height != inner.height()) window.resize(width, height);
        return;
    }
    const QRect placed(x, y, width, height);
    if (placed != inner) window.setGeometry(placed);
    // Fitted to today's screen, not moved: the placement stored stays as it was.
    notePlaced(window);
}

}  // namespace kg::ui
