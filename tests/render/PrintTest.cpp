// Printing: one landscape page of the chart as it is shown (its size, scale and move), to a PDF
// file when one is set; no printer is Error 482.
#include <gtest/gtest.h>

#include <QPrinterInfo>
#include <QRegularExpression>

#include "chart/control/render/ChartPrinting.h"
#include "render/RenderSamples.h"

namespace kg::control {
namespace {

class PrintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        samples::styleLikeTheChartObject(chart, "Printed");
        samples::fillTable(chart, 3, 5, kBar);
        installPrinting(chart, [this] { return pdfFile; });
    }
    // The file printed with the chart shown at `shown`, without the moment it was printed.
    QByteArray printed(const PrintRequest& request, QSize shown)
    {
        chart.setShownSize(shown.width(), shown.height());
        chart.print(request);
        return QString::fromLatin1(samples::readAll(QString::fromStdString(pdfFile)))
            .remove(QRegularExpression(QStringLiteral("/CreationDate \\([^)]*\\)")))
            .toLatin1();
    }
    ChartControl chart;
    std::string pdfFile;  // empty: the default printer
};

// Each print replaces the file; the print codes choose nothing.
TEST_F(PrintTest, OneLandscapePageAsTheChartIsShown)
{
    QTemporaryDir dir = samples::scratchDir();
    pdfFile = dir.filePath(QStringLiteral("printed.pdf")).toStdString();
    std::vector<QByteArray> pages;
    for (const QSize shown : {QSize(0, 0), QSize(1200, 300), QSize(300, 900)}) {
        const QByteArray pdf = printed({3, 4, 0, 0, 0, 0}, shown);
        ASSERT_TRUE(pdf.startsWith("%PDF"));
        EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page "), 1);
        const QRegularExpressionMatch box =
            QRegularExpression(QStringLiteral("/MediaBox \\[\\s*0\\s+0\\s+([0-9.]+)\\s+([0-9.]+)"))
                .match(QString::fromLatin1(pdf));
        ASSERT_TRUE(box.hasMatch());
        EXPECT_GT(box.captured(1).toDouble(), box.captured(2).toDouble());
        for (const QByteArray& other : pages) EXPECT_NE(pdf, other) << "the same page at " << shown.width() << "x" << shown.height();
        pages.push_back(pdf);
    }
    EXPECT_EQ(printed({-1, 99, 7, 7, 7, 7}, QSize(1200, 300)), pages[1]);
    chart.setView({20, 0.3, -0.2});  // as a zoom with the mouse leaves it
    EXPECT_NE(printed({3, 4, 0, 0, 0, 0}, QSize(1200, 300)), pages[1]);
    chart.resetView();
    EXPECT_EQ(printed({3, 4, 0, 0, 0, 0}, QSize(1200, 300)), pages[1]);
}

// A file that cannot be made is the printer error of the window walk (WindowFaultWalkTest).
TEST_F(PrintTest, NoPrinterInstalledIsAPrinterError)
{
    if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "this machine has a default printer";
    samples::expectError([&] { chart.print({3, 4, 0, 0, 0, 0}); }, errc::PrinterError,
                         "Printer error: no printer is installed");
}

}  // namespace
}  // namespace kg::control
