/*
 * Builds the demo's report screen: the report form beside a panel of request buttons grouped by
 * kGroups, wrapped in a scroll area sized to the screen, with File and Reports menus that run the
 * same actions. loadSample has the component write its sample, then fills the form from three JSON
 * files. connectComponent loads the component on the first request, passes the host options and
 * hands over one host-made source form that the window keeps for its whole life. sampleDatabase_
 * is set only by a successful write in loadSample, so connecting before loadSample passes an empty
 * jobsDatabase option. runRequest connects if needed and invokes the request, supplying the row
 * count and total for grid requests. It then puts the outcome in the status bar, checking in order
 * for a component message, a cancelled choice with no chart, a shown chart, and finally nothing
 * drawn.
 */
#include "apps/demo/DemoWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QVBoxLayout>

#include "apps/demo/FormObjects.h"
#include "apps/demo/ReportForm.h"
#include "apps/demo/RequestWatch.h"

namespace kg::demo {

namespace {

// One titled box of the request panel, holding `count` consecutive entries of reportRequests()
// starting at `first`.
struct ButtonGroup {
    const char* title;
    int first, count;  // places in reportRequests()
};
// Together the groups reach places 0 to 12, so reportRequests() must hold at least 13 entries for
// makeRequestPanel to index them.
const ButtonGroup kGroups[] = {{"Hourly", 0, 3}, {"Prop graphs", 3, 3}, {"Yearly", 6, 3}, {"Measure reports", 9, 3},
                               {"Jobs", 12, 1}};

}  // namespace

// XDG_CACHE_HOME=/tmp/c gives /tmp/c/karstgraph/sample; an unset, empty or relative value gives
// $HOME/.cache/karstgraph/sample.
QString defaultSampleFolder()
{
    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    // A relative base directory is to be ignored, as the base directory rules say.
    if (cache.isEmpty() || QDir::isRelativePath(cache)) cache = QDir::homePath() + "/.cache";
    return cache + "/karstgraph/sample";
}

DemoWindow::DemoWindow(DemoOptions options, QWidget* parent) : QMainWindow(parent), options_(std::move(options))
{
    setObjectName("frmTavixReports");
    setWindowTitle(QString::fromUtf8("Tavix Reports \u2014 KarstGraph demo"));
    form_ = new ReportForm(this);

    auto* central = new QWidget(this);
    auto* layout = new QHBoxLayout(central);
    // Stretch 1 gives any spare width to the form, so the request panel keeps its natural width.
    layout->addWidget(form_, 1);
    layout->addWidget(makeRequestPanel());
    // Scrolled rather than larger than the screen, whatever the scale factor.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName("screenScroll");
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(central);
    setCentralWidget(scroll);
    makeMenus();
    statusBar()->setObjectName("statusBar");
    fitScreen();
}

void DemoWindow::fitScreen()
{
    // The screen's size in the window's own pixels, which the scale factor has already divided: at
    // QT_SCALE_FACTOR=2 a 1600 x 1000 screen offers 800 x 500, and the form scrolls within.
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    // With 1600 x 1000 available, room is 1440 x 900 and the window opens at 1100 x 640; with 800
    // x 500 available, room is 720 x 450 and that becomes the size. With no screen at all, 1100 x
    // 640 is used.
    const QSize room = screen ? screen->availableGeometry().size() * 9 / 10 : QSize(1100, 640);
    resize(QSize(1100, 640).boundedTo(room));
}

DemoWindow::~DemoWindow()
{
    // The window owns the one reference to the source form made in connectComponent. It is
    // released here, before client_ (a member) releases the graph in its own destructor.
    if (sourceForm_) client_.api().Release(sourceForm_);
}

QWidget* DemoWindow::makeRequestPanel()
{
    auto* panel = new QWidget(this);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    const ReportRequests& requests = reportRequests();
    for (const ButtonGroup& g : kGroups) {
        auto* box = new QGroupBox(tr(g.title), panel);
        auto* grid = new QGridLayout(box);
        for (int i = 0; i < g.count; ++i) {
            const ReportRequest& request = requests[size_t(g.first + i)];
            auto* button = new QPushButton(tr(request.caption), box);
            button->setObjectName(QString::fromStdString(buttonName(request)));
            button->setToolTip(QString::fromLatin1(request.name));
            // The lambda keeps a reference into the list reportRequests() returned, so that list
            // must outlive the window.
            connect(button, &QPushButton::clicked, this, [this, &request] { runRequest(request); });
            // Three buttons per row: i = 4 goes to row 1, column 1.
            grid->addWidget(button, i / 3, i % 3);
        }
        column->addWidget(box);
    }
    column->addStretch(1);
    return panel;
}

void DemoWindow::makeMenus()
{
    QMenu* file = menuBar()->addMenu(tr("&File"));
    QAction* reload = file->addAction(tr("&Reload sample data"), this, [this] {
        // The success message is shown only when loading worked, because loadSample already puts
        // its own failure in the status bar.
        if (loadSample()) showStatus(tr("Sample data reloaded from %1").arg(options_.sampleFolder));
    });
    // Written out: the standard keys differ from desktop to desktop.
    reload->setShortcut(QKeySequence(Qt::Key_F5));
    file->addSeparator();
    // Quitting goes through close(), so closeEvent runs and emits closed().
    QAction* quit = file->addAction(tr("&Quit"), this, &QWidget::close);
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    QMenu* reports = menuBar()->addMenu(tr("&Reports"));
    for (const ReportRequest& request : reportRequests())
        reports->addAction(tr(request.caption), this, [this, &request] { runRequest(request); });
}

QPushButton* DemoWindow::requestButton(const ReportRequest& request) const
{
    // Looks the button up by the object name makeRequestPanel gave it, so the result is null for a
    // request that has no button.
    return findChild<QPushButton*>(QString::fromStdString(buttonName(request)));
}

void DemoWindow::showStatus(const QString& text) { statusBar()->showMessage(text); }

bool DemoWindow::loadSample()
{
    QString why;
    // The component's own sample writer: the library is loaded for it.
    const Outcome written =
        client_.writeSampleData(options_.libraryPath.toStdString(), options_.sampleFolder.toStdString());
    if (written.ok) {
        // This path is set once the write succeeds, even if reading the JSON files fails
        // afterwards.
        sampleDatabase_ = options_.sampleFolder + "/tavix.db";
        ReportData data;
        const QString folder = options_.sampleFolder;
        // The chain stops at the first file that fails and leaves that file's reason in `why`.
        // Both settings grids join the same ReportData under their own names, and the form is
        // filled only when all three files were read.
        if (loadReportData(folder + "/form.json", data, why) &&
            loadSettingsGrid(folder + "/sales-declaration.json", "gridSalesDeclaration", data, why) &&
            loadSettingsGrid(folder + "/service-categories.json", "gridServiceCategories", data, why)) {
            form_->fill(data);
            return true;
        }
    } else {
        why = QString::fromStdString(written.description);
    }
    showStatus(tr("Cannot load the sample data: %1").arg(why));
    return false;
}

bool DemoWindow::connectComponent()
{
    Outcome out = client_.connect(options_.libraryPath.toStdString());
    // Each step runs only while the ones before it succeeded, so the status bar shows the first
    // failure; the settings file option is sent only when one was given.
    if (out.ok) out = client_.setHostOption("jobsDatabase", sampleDatabase_.toStdString());
    if (out.ok && !options_.settingsFile.isEmpty())
        out = client_.setHostOption("settingsFile", options_.settingsFile.toStdString());
    // The source form needs the entry points of the library that connect has just loaded. It is
    // made once and kept even when handing it over fails, so a later attempt reuses it.
    if (out.ok && !sourceForm_) sourceForm_ = makeSourceForm(client_.api(), form_);
    if (out.ok) out = client_.setSourceForm(sourceForm_);
    if (!out.ok) {
        showStatus(QString::fromStdString(out.errorText()));
        return false;
    }
    showStatus(tr("Ready: %1 from %2%3")
                   .arg(KG_PROGID, QString::fromStdString(client_.servingLibrary()),
                        client_.registered() ? tr(" (registered now)") : QString()));
    return true;
}

void DemoWindow::runRequest(const ReportRequest& request)
{
    // When connecting fails, connectComponent has already shown why.
    if (!client_.isConnected() && !connectComponent()) return;
    const QString caption = tr(request.caption);
    showStatus(tr("Drawing %1...").arg(caption));
    RequestWatch watch;
    Outcome out;
    // The settings grid is switched before anything is invoked, so the component's gridsettings1
    // reads the table named for this request.
    if (request.settingsGrid) form_->useSettingsGrid(QString::fromLatin1(request.settingsGrid));
    if (request.grid) {
        const ReportTotals totals = form_->totals();
        const QString grid = QString::fromLatin1(request.grid);
        // grid1 sends the quantity total, grid2 the value total, and any other grid the average,
        // together with that grid's row count as the series count.
        const double total = grid == "grid1" ? totals.quantity : grid == "grid2" ? totals.value : totals.average;
        out = client_.request(request.dispid, form_->dataRows(grid), total);
    } else {
        out = client_.request(request.dispid);
    }
    if (!out.ok) {
        // A failure is the user's to know about, not a line in the corner: the box says it, the
        // status bar keeps it.
        const QString error = QString::fromStdString(out.errorText());
        showStatus(error);
        QMessageBox box(QMessageBox::Warning, windowTitle(), tr("%1 could not be charted.").arg(caption),
                        QMessageBox::Ok, this);
        box.setObjectName("msgRequestFailed");
        box.setInformativeText(error);
        box.exec();
        return;
    }
    // The component answers success also when it drew nothing.
    if (!watch.message().isEmpty())
        showStatus(tr("%1 not drawn: %2").arg(caption, watch.message()));
    else if (watch.choiceCancelled() && !watch.chartShown())
        showStatus(tr("%1 not drawn: the measure choice was cancelled").arg(caption));
    else if (watch.chartShown())
        showStatus(tr("Drew %1").arg(caption));
    else
        showStatus(tr("%1 not drawn: no chart was shown").arg(caption));
}

void DemoWindow::closeEvent(QCloseEvent* event)
{
    // Every close is accepted, so listeners of closed() hear of each one.
    event->accept();
    emit closed();
}

}  // namespace kg::demo
