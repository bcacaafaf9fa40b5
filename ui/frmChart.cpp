#include "ui/frmChart.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <algorithm>
#include <cmath>
#include <new>

#include "control/render/ChartExport.h"
#include "control/model/FirstSize.h"
#include "control/render/ChartPrinting.h"
#include "control/view/ChartView.h"
#include "requests/ChartOrigin.h"
#include "requests/Requests.h"
#include "requests/modMain.h"
#include "core/Error.h"
#include "ui/AdvancedHelp.h"
#include "ui/ChartDataWindow.h"
#include "ui/Prompter.h"
#include "ui/WindowFrames.h"
#include "ui/WindowObject.h"
#include "ui/frmChartHelp.h"
#include "ui/frmChartSetup.h"

namespace kg::ui {

using namespace modMain;

frmChart::frmChart(Ref<control::ChartControl> chart) : chart_(std::move(chart))
{
    setObjectName("frmChart");
    setWindowTitle("Tavix Charting");
    setAttribute(Qt::WA_DeleteOnClose);
    view_ = new control::ChartView(chart_, this);
    view_->setObjectName("Chart1");
    // The control fills the client area and follows its size, with no margin.
    setCentralWidget(view_);
    control::installPrinting(*chart_, [] {
        const Services& s = services();
        return control::PrintTarget{s.printToPdf, s.printer, {}, s.printQueue};
    });
    buildMenu();
    followFailure();
    resize(control::kFirstChartWidth, control::kFirstChartHeight + menuBar()->sizeHint().height());
}

// Every key is written out rather than taken from QKeySequence's standard keys: those depend on
// the desktop (Save As has none on a plain X session), and the menu must work and read the same
// everywhere. The '&' marks only add the underlined Alt letter; the captions read as the host's.
void frmChart::buildMenu()
{
    auto item = [this](QMenu* menu, const char* name, const char* caption, QKeySequence key, auto handler) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(name);
        a->setShortcut(key);
        connect(a, &QAction::triggered, this, [this, handler] { runCommand([this, handler] { (this->*handler)(); }); });
        return a;
    };
    mnuTop[0] = menuBar()->addMenu("&File");
    mnuTop[1] = menuBar()->addMenu("&Chart Control");
    mnuTop[2] = menuBar()->addMenu("&Help");
    for (int i = 0; i < 3; ++i) mnuTop[i]->setObjectName(QString("mnuTop_%1").arg(i));

    mnuSetup = item(mnuTop[0], "mnuSetup", "Chart &Settings", Qt::Key_F2, &frmChart::mnuSetup_Click);
    mnuPrint = item(mnuTop[0], "mnuPrint", "&Print Chart", Qt::Key_F8, &frmChart::mnuPrint_Click);
    mnuClose = mnuTop[0]->addAction("&Close");
    mnuClose->setObjectName("mnuClose");
    mnuClose->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    connect(mnuClose, &QAction::triggered, this, &QWidget::close);

    mnuLabels1 = item(mnuTop[1], "mnuLabels1", "Labels O&n", Qt::Key_F3, &frmChart::mnuLabels1_Click);
    mnuLabels2 = item(mnuTop[1], "mnuLabels2", "Labels O&ff", Qt::Key_F4, &frmChart::mnuLabels2_Click);
    mnuRedraw = item(mnuTop[1], "mnuRedraw", "&Redraw", Qt::Key_F5, &frmChart::mnuRedraw_Click);

    mnuHelp = item(mnuTop[2], "mnuHelp", "&Mouse and Keys Help", QKeySequence(Qt::CTRL | Qt::Key_F1),
                   &frmChart::mnuHelp_Click);
    mnuAdvHelp = item(mnuTop[2], "mnuAdvHelp", "&Advanced Chart Help", Qt::Key_F1, &frmChart::mnuAdvHelp_Click);

    // After the host's items, so their captions, order and keys stay as the host knows them.
    mnuTop[0]->addSeparator();
    mnuSaveAs = item(mnuTop[0], "mnuSaveAs", "Save &As...", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
                     &frmChart::mnuSaveAs_Click);
    mnuCopy = item(mnuTop[0], "mnuCopy", "C&opy", QKeySequence(Qt::CTRL | Qt::Key_C), &frmChart::mnuCopy_Click);
    mnuTop[1]->addSeparator();
    mnuViewData = item(mnuTop[1], "mnuViewData", "&View Data", QKeySequence(Qt::CTRL | Qt::Key_D),
                       &frmChart::mnuViewData_Click);
    mnuCopyData = item(mnuTop[1], "mnuCopyData", "Copy &Data", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C),
                       &frmChart::mnuCopyData_Click);
}

void frmChart::Form_Load()
{
    const Variant& appServices = componentState().goAppServices;
    call(appServices, "LogFormEvent", {Variant("FormLoad"), Variant("frmChart")});
    call(appServices, "RestoreFormState", {Variant(makeRef<WindowObject>(this, "frmChart")), Variant("Chart")});
}

void frmChart::Form_QueryUnload()
{
    if (unloaded_) return;
    unloaded_ = true;
    // The data window goes with the chart it shows.
    if (ChartDataWindow* data = ChartDataWindow::of(*this)) data->close();
    try {
        const Variant& appServices = componentState().goAppServices;
        call(appServices, "LogFormEvent", {Variant("FormQueryUnload"), Variant("frmChart")});
        call(appServices, "SaveFormState", {Variant(makeRef<WindowObject>(this, "frmChart")), Variant("Chart")});
    } catch (const Error& e) {
        // The close is never cancelled; a placement that could not be saved is only reported.
        prompter()->showMessage(e.text());
    }
    componentState().releaseSharedObjects();
    if (onUnloaded) onUnloaded();
}

void frmChart::closeEvent(QCloseEvent* event)
{
    // A placement that cannot be saved is this window's message, wherever the host's window is.
    CommandScope scope(*this);
    Form_QueryUnload();
    event->accept();
}

void frmChart::runCommand(const std::function<void()>& command)
{
    const uint64_t before = chart_->revision();
    // Its dialogs and messages open over this window, wherever the host's is.
    CommandScope scope(*this);
    try {
        command();
    } catch (const Error& e) {
        HourglassOff();  // a failed Redraw must hand the pointer back, as a failed request does
        if (chart_->revision() != before) chart_->setFailure(e.number(), e.description());
        // A printer that failed is the desktop's trouble, not the chart's: said with the warning icon.
        if (e.number() == errc::PrinterError)
            prompter()->showWarning(e.text());
        else
            prompter()->showMessage(e.text());
    } catch (const std::bad_alloc&) {
        // Said as the component says it everywhere: Error 7, not the library's class name.
        HourglassOff();
        const Error e = Error::outOfMemory();
        if (chart_->revision() != before) chart_->setFailure(e.number(), e.description());
        prompter()->showMessage(e.text());
    } catch (const std::exception& e) {
        HourglassOff();
        if (chart_->revision() != before) chart_->setFailure(0, e.what());
        prompter()->showMessage(std::string("Error: ") + e.what());
    }
}

void frmChart::mnuPrint_Click()
{
    if (!chart_->failure()) componentState().chart().PrintChart();
}

void frmChart::setLabels(bool on)
{
    ComponentState& state = componentState();
    state.chart().setPointLabels(on);
    state.chart().DrawChart(state.gvArray);
}

void frmChart::mnuLabels1_Click() { setLabels(true); }
void frmChart::mnuLabels2_Click() { setLabels(false); }

void frmChart::mnuRedraw_Click()
{
    const int16_t kind = componentState().giChartKind;
    if (kind != kBookingsRequest && kind != kCategoryRequest) return;
    const uint64_t before = chart_->revision();
    requests::chooseAndDrawMeasure(kind);
    // A chart drawn anew replaces a failure (cancelling the choice draws nothing).
    if (chart_->revision() != before) chart_->clearFailure();
}

void frmChart::mnuSetup_Click()
{
    showChartSetup();
    // Redrawn after OK and after Cancel alike.
    ComponentState& state = componentState();
    state.chart().DrawChart(state.gvArray);
}

void frmChart::mnuHelp_Click() { showChartHelp(); }
void frmChart::mnuAdvHelp_Click() { openAdvancedHelp(); }

namespace {
// The size the chart is shown at: exports look like the window.
QSize shownSize(const control::ChartView* view) { return view->size().expandedTo(QSize(16, 16)); }
}  // namespace

void frmChart::mnuSaveAs_Click()
{
    if (chart_->failure()) return;
    const std::string path = prompter()->askSaveFile(
        "Save Chart As", "PNG image (*.png);;SVG drawing (*.svg);;PDF document (*.pdf);;CSV table (*.csv);;"
        "Excel workbook (*.xlsx)");
    if (path.empty()) return;
    control::exportChart(*chart_, control::isExportFormat(path) ? path : path + ".png", shownSize(view_), 1, nullptr,
                         requests::chartOrigin);
}

void frmChart::mnuCopy_Click()
{
    if (chart_->failure()) return;
    // As many pixels as the screen shows, so that the copy is as sharp as the window.
    const int scale = std::clamp(int(std::ceil(view_->devicePixelRatioF())), 1, control::kMostExportScale);
    QGuiApplication::clipboard()->setImage(control::renderImage(*chart_, shownSize(view_), scale));
}

void frmChart::mnuViewData_Click()
{
    if (chart_->failure()) return;
    // Not modal: the host and the chart window keep working beside it.
    ChartDataWindow::showFor(*this, *view_);
}

void frmChart::mnuCopyData_Click()
{
    if (chart_->failure()) return;
    copyChartData(*chart_);
}

void frmChart::followFailure()
{
    // Nothing to print, save, copy or read while the window shows a failure in place of a chart.
    auto offer = [this] {
        const bool drawn = !chart_->failure();
        for (QAction* a : {mnuPrint, mnuSaveAs, mnuCopy, mnuViewData, mnuCopyData})
            if (a) a->setEnabled(drawn);
    };
    connect(view_, &control::ChartView::chartChanged, this, offer);
    offer();
}

}  // namespace kg::ui
