#include "apps/demo/RequestWatch.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QWidget>

namespace kg::demo {

namespace {

// The component's object names, as its windows carry them.
bool isChoiceDialog(const QWidget* w)
{
    return w->objectName() == "frmChoose1" || w->objectName() == "frmChoose2";
}

}  // namespace

RequestWatch::RequestWatch() { qApp->installEventFilter(this); }

RequestWatch::~RequestWatch() { qApp->removeEventFilter(this); }

bool RequestWatch::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget) return false;
    const QEvent::Type type = event->type();
    if ((type == QEvent::Show || type == QEvent::ZOrderChange) && widget->isWindow() && widget->isVisible()) {
        // The builders end by showing the chart window, which raises one already on show.
        if (widget->objectName() == "frmChart") chartShown_ = true;
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && type == QEvent::Show && message_.isEmpty())
            message_ = box->text();
        if (isChoiceDialog(widget) && type == QEvent::Show)
            if (auto* cancel = widget->findChild<QAbstractButton*>("Command2"))
                connect(cancel, &QAbstractButton::clicked, this, [this] { choiceCancelled_ = true; });
    }
    // Escape in a data choice dialog is its Cancel.
    if (type == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
        isChoiceDialog(widget->window()))
        choiceCancelled_ = true;
    return false;
}

}  // namespace kg::demo
