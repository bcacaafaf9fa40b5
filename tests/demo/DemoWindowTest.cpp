// The demo host's report screen under the offscreen platform, driven through its buttons as a user
// drives it: a grid request and a measure chosen in the component's own dialog, a choice cancelled,
// and host grids that make a request fail.
#include <QAccessible>
#include <QAction>
#include <QDateEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTableWidget>

#include "DemoSupport.h"
#include "apps/demo/DemoWindow.h"
#include "apps/demo/ReportForm.h"

namespace {

using namespace demo_test;
using kg::demo::DemoWindow;
using kg::demo::ReportRequest;

const ReportRequest& requestNamed(const char* name)
{
    for (const ReportRequest& r : kg::demo::reportRequests())
        if (std::string(r.name) == name) return r;
    throw std::invalid_argument(name);
}

class DemoWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { usePrivateRegistration(); }
    static void TearDownTestSuite()
    {
        // The chart window is the component's and outlives the host's screen, shown or only loaded
        // (a request that failed after loading it); closing it unloads it.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "frmChart") w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void SetUp() override
    {
        // A chart window left from an earlier test would pass for one this test's request showed.
        if (QWidget* chart = visibleTopLevel("frmChart")) chart->close();
        QApplication::processEvents();
        window = std::make_unique<DemoWindow>(kg::demo::DemoOptions{
            scratch().path() + "/sample", scratch().path() + "/settings.ini", componentLibrary()});
        ASSERT_TRUE(window->loadSample()) << statusText();
        window->show();
        ASSERT_TRUE(window->connectComponent()) << statusText();
    }

    std::string statusText() const { return window->statusBar()->currentMessage().toStdString(); }

    void click(const char* request)
    {
        QPushButton* button = window->requestButton(requestNamed(request));
        ASSERT_NE(button, nullptr) << request;
        button->click();
    }

    QTableWidget* grid(const char* name) const { return window->form()->grid(name); }

    std::unique_ptr<DemoWindow> window;
};

// --- Requests --------------------------------------------------------------------------------------

// A measure chosen in the component's own dialog: the chart window shows it and the status bar says so.
TEST_F(DemoWindowTest, MeasureChosenInTheComponentsDialogIsDrawn)
{
    WhenShown chooser([] { return visibleTopLevel("frmChoose1"); },
                      [](QWidget* dialog) { clickIn(dialog, {"optData_2", "Command1"}); });
    click("GenerateChart_BookingsReport");
    EXPECT_TRUE(chooser.done()) << "frmChoose1 was not shown";
    EXPECT_EQ(statusText(), "Drew Bookings");
    EXPECT_NE(visibleTopLevel("frmChart"), nullptr);
}

// A chart already on show is no drawing of the request that was cancelled; the next one that draws
// into the same window is.
TEST_F(DemoWindowTest, CancelledMeasureChoiceIsNotADrawing)
{
    click("GenerateChart_PropGraph2");
    ASSERT_EQ(statusText(), "Drew Prop 2");
    WhenShown chooser([] { return visibleTopLevel("frmChoose1"); },
                      [](QWidget* dialog) { clickIn(dialog, {"optData_3", "Command2"}); });
    click("GenerateChart_BookingsReport");
    EXPECT_TRUE(chooser.done());
    EXPECT_EQ(statusText(), "Bookings not drawn: the measure choice was cancelled");
    click("GenerateChart_PropGraph2");
    EXPECT_EQ(statusText(), "Drew Prop 2");
}

// Twelve months read from a grid cut down to five columns: the host's Error 9 comes back unchanged,
// in the message box and in the status bar.
TEST_F(DemoWindowTest, HostErrorIsShownWithItsNumberAndDescription)
{
    grid("grid2")->setColumnCount(5);
    QString shown;
    WhenShown answer([] { return visibleTopLevel("msgRequestFailed"); },
                     [&](QWidget* w) {
                         auto* box = static_cast<QMessageBox*>(w);
                         shown = box->informativeText();
                         box->button(QMessageBox::Ok)->click();
                     });
    click("GenerateChart_PropGraph2");
    EXPECT_TRUE(answer.done()) << "no failure box";
    EXPECT_EQ(shown.toStdString(),
              "Error 9: Subscript out of range: grid2.textmatrix(0, 5) is outside its 7 rows and 5 columns");
    EXPECT_EQ(statusText(), shown.toStdString());
}

// The three measure reports each chart their own report's grid: bookings by quote type, the sales
// declaration and the service categories by categories of their own.
TEST_F(DemoWindowTest, EachMeasureReportChartsItsOwnGrid)
{
    const struct {
        const char* request;
        const char* dialog;
        const char* firstPoint;  // as a reader hears the chart's first value
    } cases[] = {{"GenerateChart_BookingsReport", "frmChoose1", "Retail"},
                 {"GenerateChart_SalesDeclaration", "frmChoose2", "Standard rate"},
                 {"GenerateChart_ServCatSumm", "frmChoose2", "Installation"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        const QString dialog = c.dialog;
        WhenShown chooser([dialog] { return visibleTopLevel(dialog); },
                          [](QWidget* d) { clickIn(d, {"optData_1", "Command1"}); });
        click(c.request);
        ASSERT_TRUE(chooser.done());
        QWidget* chart = visibleTopLevel("frmChart");
        ASSERT_NE(chart, nullptr);
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(chart->findChild<QWidget*>("Chart1"));
        ASSERT_TRUE(reader && reader->childCount() > 0 && reader->child(0)->childCount() > 0);
        const QString first = reader->child(0)->child(0)->text(QAccessible::Name);
        // "<series>, <point>: <value>": the series label is whatever the last grid chart left.
        EXPECT_TRUE(first.contains(QString(", ") + c.firstPoint + ": ")) << first.toStdString();
    }
}

// View Data is no modal dialog: the host's buttons go on charting while it is open.
TEST_F(DemoWindowTest, ViewDataLeavesTheHostsButtonsWorking)
{
    click("GenerateChart_PropGraph1");
    QWidget* chart = visibleTopLevel("frmChart");
    ASSERT_NE(chart, nullptr);
    chart->findChild<QAction*>("mnuViewData")->trigger();
    ASSERT_NE(chart->findChild<QWidget*>("ChartData"), nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    click("GenerateChart_YearlyRpt2");
    EXPECT_EQ(statusText(), "Drew Yearly 2");
    EXPECT_TRUE(chart->findChild<QWidget*>("ChartData")->isVisible());
}

// As readable as the component: the date pickers named by their labels, a grid's columns by its
// first row; and the window no larger than the screen it opens on.
TEST_F(DemoWindowTest, ScreenIsNamedForReadersAndFitsItsScreen)
{
    const auto name = [](QWidget* w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name).toStdString(); };
    EXPECT_EQ(name(window->form()->fromDate()), "From");
    EXPECT_EQ(name(window->form()->toDate()), "To");
    for (const char* g : {"grid1", "gridsettings1", "gridSalesDeclaration"}) {
        SCOPED_TRACE(g);
        QAccessibleTableInterface* table = QAccessible::queryAccessibleInterface(grid(g))->tableInterface();
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->columnDescription(1).toStdString(), grid(g)->item(0, 1)->text().toStdString());
        EXPECT_NE(table->columnDescription(1), "2");
    }
    const QRect screen = window->screen()->availableGeometry();
    EXPECT_LE(window->frameGeometry().width(), screen.width());
    EXPECT_LE(window->frameGeometry().height(), screen.height());
}

}  // namespace
