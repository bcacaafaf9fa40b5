// Where the dialogs open: those of the chart window's commands over the chart window, those of a
// request over the host's window the request came from, whichever window is in front.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTest>

#include "ui/WindowFrames.h"
#include "ChartWindowFixture.h"

namespace kg {
namespace {

// Adds a plain widget named "hostWindow" to the chart window fixture, so the first entry of
// prompts.owners can be compared with either the host's name or "frmChart".
struct DialogOwner : test::WindowFixture {
    std::unique_ptr<QWidget> host;
    void SetUp() override
    {
        WindowFixture::SetUp();
        host = std::make_unique<QWidget>();
        host->setObjectName("hostWindow");
        host->resize(300, 200);
        host->show();
    }
    void TearDown() override
    {
        // The host widget is destroyed first, then the chart window is closed and its deferred
        // deletion run by the base fixture.
        host.reset();
        WindowFixture::TearDown();
    }
    void activate(QWidget& w)
    {
        w.activateWindow();
        // A fatal failure here returns only from this helper, not from the case that called it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
};

TEST_F(DialogOwner, CommandsOverTheChartWindowRequestsOverTheHost)
{
    const struct {
        const char* name;
        bool chartInFront;  // else the host's window is the active one
        // Does whatever brings up the dialog; `owner` is the object name expected for the first
        // dialog it asks.
        std::function<void(DialogOwner&)> ask;
        const char* owner;
    } cases[] = {
        {"requestChoice", false, [](DialogOwner& f) { f.request(KG_DISPID_GENERATECHART_BOOKINGSREPORT); }, "hostWindow"},
        {"requestChoiceChartInFront", true,
         [](DialogOwner& f) { f.request(KG_DISPID_GENERATECHART_SALESDECLARATION); }, "hostWindow"},
        {"requestMessage", true,
         [](DialogOwner& f) {
             // A grid with one fixed row and a single label column, drawn by the hourly request
             // with argument 1.
             f.setForm("{\"grid1\": {\"fixedRows\": 1, \"cells\": [[\"\", \"Jan\"]]}}");
             Args args{Variant(int32_t(1)), Variant(3.0)};
             f.request(KG_DISPID_GENERATECHART_HOURLYGRAPH1, args);
         },
         "hostWindow"},
        {"saveAs", false, [](DialogOwner& f) { f.window().mnuSaveAs->trigger(); }, "frmChart"},
        {"redrawChoice", false, [](DialogOwner& f) { f.window().mnuRedraw->trigger(); }, "frmChart"},
        {"style", false, [](DialogOwner& f) { f.window().mnuSetup->trigger(); }, "frmChart"},
        {"placementNotSavedOnClose", false,
         [](DialogOwner& f) {
             // Saving the placement is made to fail, so closing the chart window asks a message
             // whose owner is checked.
             f.faults().failOn("AppServices.SaveFormState", 1);
             f.window().close();
         },
         "frmChart"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from the same state: an hourly chart drawn, then a bookings report
        // answered with choice 0, so the chart window holds a chart before it is shown.
        drawHourly(5);
        prompts.choices = {0};
        ASSERT_EQ(request(KG_DISPID_GENERATECHART_BOOKINGSREPORT), 0) << lastError;
        window().show();
        activate(c.chartInFront ? static_cast<QWidget&>(window()) : *host);
        // Owners recorded while preparing are dropped, and the dialog under test is answered with
        // choice 1.
        prompts.owners.clear();
        prompts.choices = {1};
        c.ask(*this);
        ASSERT_FALSE(prompts.owners.empty()) << "nothing asked";
        // Only the first dialog the action asked is checked.
        EXPECT_EQ(prompts.owners.front(), c.owner);
    }
}

TEST(DialogPlace, CentredOverItsOwner)
{
    QWidget owner;
    owner.setGeometry(100, 100, 600, 400);
    QDialog dialog;
    dialog.resize(200, 100);
    // The owner's frame centre is (399, 299), so a 200 by 100 dialog whose frame equals its
    // geometry must land at (300, 250).
    ui::centreOver(dialog, owner);
    EXPECT_EQ(dialog.frameGeometry().center(), owner.frameGeometry().center());
}

}  // namespace
}  // namespace kg
