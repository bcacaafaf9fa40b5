/*
 * Runs requests through the component inside this process for `render` and `gallery`.
 * installOffscreenComponent puts the Qt UI, the test stand's host objects and a scripted prompter
 * into the shared services. runRequest then makes a new cTavixGraph for each call and reads the
 * outcome from the prompter's messages and the component state's chart window. The export and
 * print calls act on the window the last request left. shutdownComponent closes windows and
 * releases the component's objects before the application object goes.
 */
#include "apps/cli/GalleryRunner.h"

#include "apps/cli/Phases.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QWidget>
#include <limits>

#include "control/render/ChartExport.h"
#include "requests/cTavixGraph.h"
#include "requests/ComponentState.h"
#include "core/Convert.h"
#include "core/Error.h"
#include "control/render/ChartPrinting.h"
#include "files/WholeFile.h"
#include "teststand/TestStand.h"
#include "ui/Prompter.h"
#include "ui/QtUi.h"

namespace kg::cli::inside {

namespace {

// The prompter the component was installed with, kept by the services.
ui::ScriptedPrompter& scripted() { return dynamic_cast<ui::ScriptedPrompter&>(*services().prompter); }

const char* gridOf(const std::string& request) { return findOperation(request)->series.grid; }

}  // namespace

// scripted() casts the services' prompter to a ScriptedPrompter reference, so that cast throws
// std::bad_cast if another prompter replaces this one.
void installOffscreenComponent(const teststand::Config& stand)
{
    ui::installQtUi();
    services().hostObjects = teststand::makeFactory(stand);
    services().prompter = std::make_shared<ui::ScriptedPrompter>();
}

std::vector<std::string> shutdownComponent()
{
    // Messages left from earlier calls are dropped, so only those shown while closing are
    // returned.
    ui::ScriptedPrompter& prompts = scripted();
    prompts.messages.clear();
    // A window left open would outlive the application object; close it as a user would
    // (the chart window deletes itself on close).
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isWindow() && !w->parentWidget()) w->close();
    componentState().releaseSharedObjects();
    componentState().gvSourceForm = Variant();
    // Objects given to deleteLater are deleted now, while the application object still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::vector<std::string> shown(prompts.messages.begin(), prompts.messages.end());
    prompts.messages.clear();
    return shown;
}

// A name counts only if it names an operation that draws a chart.
bool isRequestName(const std::string& name)
{
    const Operation* op = findOperation(name);
    return op && op->drawsChart;
}

bool takesGridArguments(const std::string& request)
{
    const Operation* op = findOperation(request);
    return op && op->arguments == ArgumentShape::SeriesAndTotal;
}

bool isMeasureRequest(const std::string& request)
{
    const Operation* op = findOperation(request);
    return op && choosesMeasure(*op);
}

RequestResult runRequest(const Variant& form, const RequestCall& c)
{
    ui::ScriptedPrompter& prompts = scripted();
    prompts.messages.clear();
    prompts.answers.clear();
    // The data choice dialog is answered by clicking the real frmChoose's options.
    if (c.choice) prompts.answers.push_back(ui::ScriptedPrompter::choose(*c.choice));
    try {
        // Each call uses a new object, and SourceForm is put by reference before the request runs.
        auto graph = makeRef<cTavixGraph>();
        Args sourceForm{form};
        graph->invoke(operationNamed("SourceForm").id, kPropertyPutRef, sourceForm);
        Args args;
        if (takesGridArguments(c.request)) {
            int32_t series = 0;
            if (c.series) {
                series = *c.series;
            } else {
                // The default series count is the data rows: Rows 13 with FixedRows 1 gives 12.
                const Variant grid = call(form, gridOf(c.request));
                series = toLong(call(grid, "Rows")) - toLong(call(grid, "FixedRows"));
            }
            // Only SeriesAndTotal operations get arguments; every other request is invoked with
            // none.
            args = {Variant(series), c.total};
        }
        graph->invoke(graph->idOfName(c.request), kMethod, args);
    } catch (const Error& e) {
        // A thrown error is reported before any message box is looked at.
        return {Outcome::Failed, "error " + std::to_string(e.number()) + ": " + e.description()};
    }
    // A shown message box wins over a drawn chart, and only the first is reported.
    if (!prompts.messages.empty()) return {Outcome::Message, prompts.messages.front()};
    if (c.choice && *c.choice == kChoiceCancelled) return {Outcome::Message, "The data choice was cancelled"};
    const Ref<ChartWindowPort>& window = componentState().gfChart;
    if (!window || !window->isShown()) return {Outcome::Failed, "no chart was shown"};
    return {Outcome::Drawn, {}};
}

void writeShownChart(const std::string& path, QSize size, int scale)
{
    // markPhase lets the export report its phases when KARSTGRAPH_PHASES is set.
    control::exportChart(componentState().chartWindow().Chart1(), path, size, scale, markPhase);
}

bool isPdfFile(const std::string& path) { return QFileInfo(QString::fromStdString(path)).suffix().toLower() == "pdf"; }

void writePrintedPage(const std::string& path, const std::string& page)
{
    // Printed into a private folder, then written whole, as every export is.
    QTemporaryDir scratch;
    const std::string printed = scratch.filePath(QStringLiteral("page.pdf")).toStdString();
    control::printChart(componentState().chartWindow().Chart1(), {3, 4, 0, 0, 0, 0}, {printed, {}, page, {}});
    QByteArray bytes;
    // A nonzero result from either the read or the write makes this throw a path access error; the
    // scratch folder goes when this function returns.
    if (files::readWholeFile(printed, std::numeric_limits<qint64>::max(), bytes) ||
        files::writeWholeFile(path, bytes, files::Sync::None))
        throw Error(errc::PathFileAccess, "Path/File access error: cannot write " + path);
}

std::string printShownChart(const std::string& printer)
{
    ui::ScriptedPrompter& prompts = scripted();
    prompts.messages.clear();
    // The printer is set before the item is triggered, so the print uses it.
    services().printer = printer;
    // The window's own item: its menus are top-level widgets that hold the same action.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmChart"))
            if (QAction* print = w->findChild<QAction*>(QStringLiteral("mnuPrint"))) print->trigger();
    return prompts.messages.empty() ? std::string() : prompts.messages.front();
}

}  // namespace kg::cli::inside
