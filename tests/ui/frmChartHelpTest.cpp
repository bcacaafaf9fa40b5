// The help text window: its document, its size following, one instance, and its placement kept
// under "ChartHelp".
#include <QCoreApplication>
#include <QFile>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTest>

#include "ui/frmChartHelp.h"
#include "ui/UiFixture.h"

namespace kg::test {
namespace {

using ui::chartHelpWindow;
using ui::frmChartHelp;
using ui::showChartHelp;

// Sends the event log to a file in the temporary folder, so the window's load and unload entries
// can be read back in order.
struct HelpFixture : UiFixture {
    QString eventLog;

    void SetUp() override
    {
        UiFixture::SetUp();
        eventLog = dir.filePath("events.log");
        standConfig.eventLogFile = eventLog.toStdString();
        standChanged();
        componentState().GraphInitialize();  // application services that write the event log
    }
    void TearDown() override
    {
        // Closing here means the single window that chartHelpWindow returns never carries over
        // into the next case.
        closeHelp();
        UiFixture::TearDown();
    }
    // Closes the window as the title bar does and lets Qt delete it.
    static void closeHelp()
    {
        if (frmChartHelp* w = chartHelpWindow()) w->close();
        // Runs any pending deferred deletions, so a closed window is gone before the caller goes
        // on.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // "FormLoad frmChartHelp" and the like, in order, without the time stamps.
    std::vector<std::string> events() const
    {
        std::vector<std::string> lines;
        QFile f(eventLog);
        if (!f.open(QIODevice::ReadOnly)) return lines;
        for (const QByteArray& line : f.readAll().split('\n'))
            if (!line.isEmpty()) lines.push_back(line.mid(line.indexOf(' ') + 1).toStdString());
        return lines;
    }
};

TEST_F(HelpFixture, EscapeClosesItWhereverTheFocusIs)
{
    showChartHelp();
    frmChartHelp* w = chartHelpWindow();
    ASSERT_NE(w, nullptr);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    // Escape is sent to the text widget that holds focus, not to the window itself.
    w->Text1->setFocus();
    QTest::keyClick(w->Text1, Qt::Key_Escape);
    EXPECT_EQ(chartHelpWindow(), nullptr);
}

// ---- The window --------------------------------------------------------------------------------

TEST_F(HelpFixture, OpensOnceAtItsTitleAndReportsItsLoad)
{
    showChartHelp();
    frmChartHelp* w = chartHelpWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->isModal());
    EXPECT_EQ(w->parentWidget(), nullptr);
    EXPECT_TRUE(w->Text1->isReadOnly());
    EXPECT_TRUE(w->Text1->toPlainText().startsWith("Interacting with the Chart"));
    EXPECT_EQ(w->Text1->verticalScrollBar()->value(), 0);  // opens at the title
    w->hide();
    // Reuses the hidden window, so the event log still holds only one FormLoad.
    showChartHelp();  // the same window again
    EXPECT_EQ(chartHelpWindow(), w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(events(), std::vector<std::string>{"FormLoad frmChartHelp"});
}

TEST_F(HelpFixture, TextFollowsAResizeAndClosingSavesThePlacementUnderChartHelp)
{
    showChartHelp();
    chartHelpWindow()->resize(500, 300);
    // Lets the resize reach the text widget before its geometry is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(chartHelpWindow()->Text1->geometry(), QRect(0, 0, 500, 300)) << "the text follows the window";
    closeHelp();
    EXPECT_EQ(chartHelpWindow(), nullptr);
    // 500 by 300 pixels are stored as 7500 by 4500, fifteen units per pixel.
    EXPECT_EQ(storedPlacement("ChartHelp", "Width"), "7500");
    EXPECT_EQ(storedPlacement("ChartHelp", "Height"), "4500");
    EXPECT_EQ(storedPlacement("ChartHelp", "WindowState"), "0");
    // Only the ChartHelp key is written; the chart window's placement key stays unset.
    EXPECT_EQ(storedPlacement("Chart", "Width"), std::nullopt);

    showChartHelp();
    ASSERT_NE(chartHelpWindow(), nullptr);
    EXPECT_EQ(chartHelpWindow()->size(), QSize(500, 300));
    EXPECT_EQ(chartHelpWindow()->Text1->size(), QSize(500, 300));
    // Closing logs FormQueryUnload, and showing again logs a second FormLoad, because the first
    // window was deleted.
    EXPECT_EQ(events(), (std::vector<std::string>{"FormLoad frmChartHelp", "FormQueryUnload frmChartHelp",
                                                  "FormLoad frmChartHelp"}));
}

TEST_F(HelpFixture, ClosingAfterTheChartWindowReleasedTheHostObjectsIsQuiet)
{
    showChartHelp();
    // Once the shared host objects are released, closing neither asks a message nor stores a
    // placement.
    componentState().releaseSharedObjects();
    closeHelp();
    EXPECT_EQ(chartHelpWindow(), nullptr);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(storedPlacement("ChartHelp", "Width"), std::nullopt);
}

TEST_F(HelpFixture, FailingSaveIsReportedAndTheWindowStillCloses)
{
    showChartHelp();
    // The failed save reaches the user as one message naming SaveFormState, and the window is
    // still deleted.
    faults().failOn("AppServices.SaveFormState", 1);
    closeHelp();
    EXPECT_EQ(chartHelpWindow(), nullptr);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_NE(prompts.messages[0].find("SaveFormState"), std::string::npos) << prompts.messages[0];
}

TEST_F(HelpFixture, FailingLoadLeavesNoWindow)
{
    // A failing restore makes showChartHelp throw Error, and no window is left behind.
    faults().failOn("AppServices.RestoreFormState", 1);
    EXPECT_THROW(showChartHelp(), Error);
    EXPECT_EQ(chartHelpWindow(), nullptr);
}

}  // namespace
}  // namespace kg::test
