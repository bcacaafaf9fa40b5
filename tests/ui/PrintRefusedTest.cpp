// Print Chart (F8) on a queue that refuses the job: the printer error in a message box with the
// warning icon, and the chart left as it was. (A job taken shows nothing: the window fault walk
// prints.)
#include <QAction>
#include <QCoreApplication>

#include "ChartWindowFixture.h"
#include "support/FakePrintQueue.h"

namespace kg::test {
namespace {

TEST_F(WindowFixture, PrintOnARejectingQueueWarnsOfAPrinterError)
{
    drawHourly();
    auto queue = std::make_shared<FakePrintQueue>();
    queue->queue = {true, false, false, "paper jam"};
    queue->paper = dir.filePath("paper.pdf").toStdString();
    services->printQueue = queue;
    services->printToPdf = queue->paper;
    const uint64_t before = chart1().revision();
    window().findChild<QAction*>("mnuPrint")->trigger();
    const std::vector<std::string> warning{"Error 482: Printer error: the printer Fake is not accepting jobs (paper jam)"};
    EXPECT_EQ(prompts.warnings, warning);
    EXPECT_EQ(prompts.messages, warning);
    EXPECT_EQ(chart1().revision(), before);
    EXPECT_FALSE(chart1().failure());
}

}  // namespace
}  // namespace kg::test
