#include "ui/frmChartHelp.h"

#include <QApplication>
#include <QCloseEvent>
#include <QShortcut>
#include <QTextBrowser>

#include "requests/ComponentState.h"
#include "core/Error.h"
#include "ui/HelpText.h"
#include "ui/Prompter.h"
#include "ui/WindowFrames.h"
#include "ui/WindowObject.h"

namespace kg::ui {

namespace {

constexpr const char* kName = "frmChartHelp";
constexpr const char* kPlacementKey = "ChartHelp";

// The one help window is found among the application's windows: Qt keeps that list anyway, and
// a second record of it could only disagree.
frmChartHelp* helpWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* help = qobject_cast<frmChartHelp*>(w); help && !help->isUnloaded()) return help;
    return nullptr;
}

Variant windowObject(frmChartHelp* window) { return Variant(makeRef<WindowObject>(window, kName)); }

}  // namespace

frmChartHelp::frmChartHelp()
{
    setObjectName(kName);
    setWindowTitle("Chart Mouse and Keyboard Functions");
    setAttribute(Qt::WA_DeleteOnClose);
    Text1 = new QTextBrowser(this);
    Text1->setObjectName("Text1");
    Text1->setReadOnly(true);
    Text1->setOpenLinks(false);
    buildChartHelp(*Text1->document());
    Text1->moveCursor(QTextCursor::Start);  // open at the title, not where the building ended
    Text1->move(0, 0);
    // A window that only shows text closes with Escape, wherever the focus is inside it.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    resize(9852 / kTwipsPerPixel, 5304 / kTwipsPerPixel);
    Form_Resize();
}

void frmChartHelp::Form_Load()
{
    const Variant& appServices = componentState().goAppServices;
    call(appServices, "LogFormEvent", {Variant("FormLoad"), Variant(kName)});
    call(appServices, "RestoreFormState", {windowObject(this), Variant(kPlacementKey)});
    keepOnScreen(*this);
}

void frmChartHelp::Form_Resize()
{
    // The text box fills the window from its top-left corner: width first, then height.
    Text1->resize(width(), Text1->height());
    Text1->resize(Text1->width(), height());
}

void frmChartHelp::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void frmChartHelp::Form_QueryUnload()
{
    if (unloaded_) return;
    unloaded_ = true;
    const Variant& appServices = componentState().goAppServices;
    if (appServices.isObject() && appServices.object()) {
        call(appServices, "LogFormEvent", {Variant("FormQueryUnload"), Variant(kName)});
        call(appServices, "SaveFormState", {windowObject(this), Variant(kPlacementKey)});
    }
}

void frmChartHelp::closeEvent(QCloseEvent* event)
{
    // The close is never refused; a placement that cannot be saved is only reported, since an
    // error may not cross Qt's event loop.
    try {
        Form_QueryUnload();
    } catch (const Error& e) {
        prompter()->showMessage(e.text());
    }
    event->accept();
}

void showChartHelp()
{
    frmChartHelp* window = helpWindow();
    if (!window) {
        auto* created = new frmChartHelp;
        try {
            created->Form_Load();
        } catch (...) {
            delete created;
            throw;
        }
        window = created;
    }
    window->show();
    window->raise();
    window->activateWindow();
}

frmChartHelp* chartHelpWindow() { return helpWindow(); }

}  // namespace kg::ui
