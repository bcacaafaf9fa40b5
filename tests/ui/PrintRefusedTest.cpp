// Print Chart (F8) on a queue that refuses the job: the printer error in a message box with the
// warning icon, and the chart left as it was.
#include <QAction>
#include <QCoreApplication>

#include "ChartWindowFixture.h"
#include "support/FakePrintQueue.h"

namespace kg::test {
namespace {

struct RefusedCase {
    const char* name;
    bool accepting;
    std::vector<std::string> warnings;
};

const RefusedCase kRefused[] = {
    {"Taken", true, {}},
    {"Rejecting", false, {"Error 482: Printer error: the printer Fake is not accepting jobs (paper jam)"}},
};

struct PrintRefused : WindowFixture, ::testing::WithParamInterface<RefusedCase> {};

TEST_P(PrintRefused, TheWindowWarnsOfAPrinterError)
{
    const RefusedCase& c = GetParam();
    drawHourly();
    auto queue = std::make_shared<FakePrintQueue>();
    queue->queue = {true, c.accepting, false, "paper jam"};
    queue->paper = dir.filePath("paper.pdf").toStdString();
    services->printQueue = queue;
    services->printToPdf = queue->paper;
    const uint64_t before = chart1().revision();
    window().findChild<QAction*>("mnuPrint")->trigger();
    EXPECT_EQ(prompts.warnings, c.warnings);
    EXPECT_EQ(prompts.messages, c.warnings);
    EXPECT_EQ(chart1().revision(), before);
    EXPECT_FALSE(chart1().failure());
}

INSTANTIATE_TEST_SUITE_P(Print, PrintRefused, ::testing::ValuesIn(kRefused), RowName{});

}  // namespace
}  // namespace kg::test
