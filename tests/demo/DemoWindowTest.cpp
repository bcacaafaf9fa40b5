// The demo host's report screen under the offscreen platform, driven through its buttons as a user
// drives it: one request of each family, a measure chosen in the component's own dialog, a date
// range the component refuses, and host grids that make a request fail.
#include <QAction>
#include <QDateEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>
#include <optional>

#include "DemoSupport.h"
#include "apps/demo/DemoWindow.h"
#include "apps/demo/ReportForm.h"
#include "teststand/SampleData.h"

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

// --- One request of each family -----------------------------------------------------------------

// The request, the caption the status bar says it drew, the data choice dialog it shows (or null).
TEST_F(DemoWindowTest, OneRequestOfEachFamilyDrawsItsChartAndSaysSo)
{
    const struct {
        const char *request, *caption, *dialog;
    } families[] = {{"GenerateChart_PropGraph2", "Prop 2", nullptr},
                    {"GenerateChart_BookingsReport", "Bookings", "frmChoose1"},
                    {"GenerateChart_ServCatSumm", "Service Categories", "frmChoose2"}};
    for (const auto& c : families) {
        std::optional<WhenShown> chooser;
        if (c.dialog)
            chooser.emplace([&] { return visibleTopLevel(c.dialog); },
                            [](QWidget* dialog) { clickIn(dialog, {"optData_2", "Command1"}); });
        click(c.request);
        if (chooser) {
            EXPECT_TRUE(chooser->done()) << c.dialog << " was not shown";
        }
        EXPECT_EQ(statusText(), std::string("Drew ") + c.caption);
        QWidget* chart = visibleTopLevel("frmChart");
        EXPECT_NE(chart, nullptr) << "no chart window shown for " << c.request;
        if (chart) chart->close();  // else it would pass for the next request's
    }
}

// --- The component's own refusals and the host's failures ---------------------------------------

TEST_F(DemoWindowTest, ReversedDatesShowTheComponentsMessageAndNothingFails)
{
    window->form()->toDate()->setDate(window->form()->fromDate()->date().addDays(-1));
    QString shown;
    WhenShown answer([] { return visibleMessageBox(); },
                     [&](QWidget* w) {
                         auto* box = static_cast<QMessageBox*>(w);
                         shown = box->text();
                         box->button(QMessageBox::Ok)->click();
                     });
    click("GenerateChart_JobStatusReport");
    EXPECT_TRUE(answer.done()) << "no message box";
    EXPECT_EQ(shown.toStdString(), "The FromDate must be less than or equal to the ToDate");
    EXPECT_EQ(statusText(), "Job Status not drawn: The FromDate must be less than or equal to the ToDate");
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

// The chart window's F1 without a help file: the host's ReportShellError shows what failed, over
// the chart window.
TEST_F(DemoWindowTest, AdvancedHelpThatCannotOpenSaysWhy)
{
    const QString folder = scratch().path() + "/no-help";
    qputenv("KARSTGRAPH_APPFOLDER", folder.toLocal8Bit());
    click("GenerateChart_PropGraph2");
    QWidget* chart = visibleTopLevel("frmChart");
    ASSERT_NE(chart, nullptr);
    QString shown;
    QWidget* owner = nullptr;
    WhenShown answer([] { return visibleMessageBox(); },
                     [&](QWidget* w) {
                         auto* box = static_cast<QMessageBox*>(w);
                         shown = box->text();
                         owner = box->parentWidget();
                         box->button(QMessageBox::Ok)->click();
                     });
    chart->activateWindow();  // F1 is pressed in the chart window
    EXPECT_TRUE(QTest::qWaitForWindowActive(chart));
    chart->findChild<QAction*>("mnuAdvHelp")->trigger();
    qunsetenv("KARSTGRAPH_APPFOLDER");
    EXPECT_TRUE(answer.done()) << "no message box";
    EXPECT_EQ(shown, "Could not open the help file \"" + folder + "/Help/chartctl.hlp\": file not found (shell error 2)");
    EXPECT_EQ(owner, chart);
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

// --- The sample on the screen -------------------------------------------------------------------

TEST_F(DemoWindowTest, TotalsOnTheScreenAreTheSamplesTotals)
{
    const kg::teststand::SampleData sample =
        kg::teststand::writeSampleData((scratch().path() + "/sample-check").toStdString());
    const kg::demo::ReportTotals shown = window->form()->totals();
    EXPECT_NEAR(shown.quantity, sample.totals.quantity, 0.005);
    EXPECT_NEAR(shown.value, sample.totals.value, 0.005);
    EXPECT_NEAR(shown.average, sample.totals.average, 0.005);
    EXPECT_EQ(window->form()->dataRows("grid1"), 6);
}

}  // namespace
