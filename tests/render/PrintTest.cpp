// Printing: one page laid out for the paper (orientation from the chart's shape, text as text,
// fonts at paper sizes, every label that fits), and a queue that refuses or aborts the job is
// Error 482 with the reason.
#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>

#include "control/render/ChartPrinting.h"
#include "render/RenderSamples.h"
#include "support/FakePrintQueue.h"

namespace kg::control {
namespace {

const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

class PrintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // As the hourly chart: six people over twelve months.
        samples::styleLikeTheChartObject(chart, "Printed");
        samples::fillTable(chart, 6, 12, kBar);
        samples::addSeriesLabels(chart, 6);
        chart.setPointLabels({std::begin(kMonths), std::end(kMonths)});
    }
    // The file printed to `target`'s PDF, without the moment it was printed.
    QByteArray printed(PrintTarget target)
    {
        target.pdfFile = pdfFile;
        printChart(chart, {3, 4, 0, 0, 0, 0}, target);
        return QString::fromLatin1(samples::readAll(QString::fromStdString(pdfFile)))
            .remove(QRegularExpression(QStringLiteral("/CreationDate \\([^)]*\\)")))
            .toLatin1();
    }
    ChartControl chart;
    QTemporaryDir dir = samples::scratchDir();
    std::string pdfFile = dir.filePath(QStringLiteral("printed.pdf")).toStdString();
};

// One page of the paper asked for, text as text and no picture; the print codes choose nothing,
// the view (scale and move) is printed as shown.
TEST_F(PrintTest, OnePageOfThePaperWithTextAsText)
{
    const struct {
        const char* name;
        QSize shown;
        const char* page;
        int width, height;  // points
    } cases[] = {{"unshownIsTheFirstWindowShapeLandscape", {0, 0}, "", 842, 595},
                 {"wideOnLetter", {1200, 300}, "Letter", 792, 612},
                 {"tallIsPortrait", {300, 900}, "a4", 595, 842}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        chart.setShownSize(c.shown.width(), c.shown.height());
        const QByteArray pdf = printed({{}, {}, c.page, {}});
        ASSERT_TRUE(pdf.startsWith("%PDF"));
        EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page "), 1);
        const QRegularExpressionMatch box =
            QRegularExpression(QStringLiteral("/MediaBox \\[\\s*0\\s+0\\s+([0-9.]+)\\s+([0-9.]+)"))
                .match(QString::fromLatin1(pdf));
        ASSERT_TRUE(box.hasMatch());
        EXPECT_NEAR(box.captured(1).toDouble(), c.width, 1);
        EXPECT_NEAR(box.captured(2).toDouble(), c.height, 1);
        EXPECT_TRUE(pdf.contains("/FontFile2")) << "the texts are no text";
        EXPECT_FALSE(pdf.contains("/Subtype /Image")) << "a picture was printed";
        chart.setView({20, 0.3, -0.2});  // as a zoom with the mouse leaves it
        EXPECT_NE(printed({{}, {}, c.page, {}}), pdf);
        chart.resetView();
        EXPECT_EQ(printed({{}, {}, c.page, {}}), pdf);
    }
}

// On A4 the titles are about 14 pt and the ticks about 9 pt, and every month is named flat, where
// the window's first size turns them.
TEST_F(PrintTest, PaperFontsNameEveryMonth)
{
    const PrintedPage page(chart, QSizeF(277, 190) / 25.4 * 96);  // A4 landscape within 10 mm
    const double pointsPerPixel = 72.0 / 96;
    EXPECT_NEAR(page.fonts.header.font.pixelSize() * pointsPerPixel, 14, 0.5);
    EXPECT_NEAR(page.fonts.tick.font.pixelSize() * pointsPerPixel, 9, 0.5);
    ASSERT_EQ(page.layout.xLabels.size(), 12u);
    EXPECT_EQ(page.layout.xLabelsEvery, 1);
    EXPECT_FALSE(page.layout.xLabelsRotated);
    for (size_t i = 0; i < 12; ++i) EXPECT_EQ(page.layout.xLabels[i].text, kMonths[i]);
}

TEST_F(PrintTest, ARefusedOrFailedJobIsAPrinterError)
{
    const struct {
        const char* name;
        std::string defaultPrinter, printer;
        host::QueueState queue;
        std::string refused;
        host::JobReport job;
        std::string error;  // empty: printed
    } cases[] = {
        {"taken", "Fake", "", {true, true, false, ""}, "", {host::JobState::Done, ""}, ""},
        {"stillWaitingIsTaken", "Fake", "", {true, true, false, ""}, "", {host::JobState::Waiting, ""}, ""},
        {"noPrinter", "", "", {}, "", {}, "no printer is installed"},
        {"missing", "Fake", "Other", {}, "", {}, "there is no printer named \"Other\""},
        {"rejecting", "Fake", "", {true, false, false, "paper jam"}, "", {}, "the printer Fake is not accepting jobs (paper jam)"},
        {"stopped", "Fake", "", {true, true, true, "paused"}, "", {}, "the printer Fake is stopped (paused)"},
        {"refusedAtHandOver", "Fake", "", {true, true, false, ""}, "server-error-not-accepting-jobs", {},
         "the printer Fake refused the job (server-error-not-accepting-jobs)"},
        {"aborted", "Fake", "", {true, true, false, ""}, "", {host::JobState::Failed, "the job was aborted"},
         "the printer Fake did not print the job (the job was aborted)"},
        // A name's control characters are written as escapes: no line of its own in a log.
        {"missingWithANewline", "Fake", "Other\nKarstGraph: printed", {}, "", {}, "there is no printer named \"Other\\nKarstGraph: printed\""},
        {"rejectingWithAnEscape", "Fake\x1b[2J", "", {true, false, false, "jam"}, "", {},
         "the printer Fake\\x1b[2J is not accepting jobs (jam)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto queue = std::make_shared<test::FakePrintQueue>();
        queue->defaultName = c.defaultPrinter;
        queue->queue = c.queue;
        queue->refusedAtHandOver = c.refused;
        queue->report = c.job;
        queue->paper = pdfFile;
        QFile::remove(QString::fromStdString(pdfFile));
        const PrintTarget target{pdfFile, c.printer.empty() ? c.defaultPrinter : c.printer, {}, queue};
        if (c.error.empty())
            EXPECT_NO_THROW(printChart(chart, {3, 4, 0, 0, 0, 0}, target));
        else
            samples::expectError([&] { printChart(chart, {3, 4, 0, 0, 0, 0}, target); }, errc::PrinterError,
                                 "Printer error: " + c.error);
    }
}

// A real CUPS queue that the test may stop taking jobs: KG_TEST_PRINTER names it (the desktop
// helper's cups-pdf queue, KGPDF, is one).
TEST_F(PrintTest, RealQueueThatRejectsIsAPrinterError)
{
    const std::string printer = qEnvironmentVariable("KG_TEST_PRINTER").toStdString();
    if (printer.empty() || !systemPrintQueue()->state(printer).known)
        GTEST_SKIP() << "no CUPS queue to try: set KG_TEST_PRINTER to a queue this user may reject and accept";
    auto admin = [&](const char* command, QStringList args) {
        ASSERT_EQ(QProcess::execute(QString::fromLatin1(command), args << QString::fromStdString(printer)), 0) << command;
    };
    EXPECT_NO_THROW(printChart(chart, {3, 4, 0, 0, 0, 0}, {{}, printer, {}, {}}));
    admin("cupsreject", {"-r", "test of the refusal"});
    samples::expectError([&] { printChart(chart, {3, 4, 0, 0, 0, 0}, {{}, printer, {}, {}}); }, errc::PrinterError,
                         "is not accepting jobs (test of the refusal)");
    admin("cupsaccept", {});
}

}  // namespace
}  // namespace kg::control
