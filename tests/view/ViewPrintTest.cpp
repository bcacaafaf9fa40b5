// Printing keeps the chart as the view shows it: a zoom made with the mouse is printed, and "r"
// prints the plain chart again.
#include <QFile>
#include <QRegularExpression>

#include "chart/control/render/ChartPrinting.h"
#include "view/ViewFixture.h"

namespace kg::control::test {
namespace {

class PrintZoomTest : public ViewFixture {
protected:
    void SetUp() override
    {
        fillMonthlyBars(*chart, kBar);
        chart->chartArea.view3D.depth = 0;
        installPrinting(*chart, [this] { return pdfFile_; });
        makeView(QSize(800, 500));
    }
    // The printed page without the moment it was printed.
    QByteArray printedPage(const QString& path)
    {
        pdfFile_ = path.toStdString();
        chart->print({3, 4, 0, 0, 0, 0});
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromLatin1(f.readAll()).remove(QRegularExpression(QStringLiteral("/CreationDate \\([^)]*\\)"))).toLatin1();
    }
    // A graphics zoom into the middle of the tall bar of series 1 at June, right of the centre.
    void zoomIntoTheBar()
    {
        const ChartLayout l = layout();
        const QPoint c = l.view.map(l.barRect(*chart, 1, 6).center()).toPoint();
        drag({Qt::LeftButton}, Qt::ControlModifier, c - QPoint(6, 6), c + QPoint(6, 6));
    }
    std::string pdfFile_;
};

TEST_F(PrintZoomTest, PrintedPageFollowsTheZoom)
{
    QTemporaryDir dir = samples::scratchDir();
    const QByteArray plain = printedPage(dir.filePath(QStringLiteral("plain.pdf")));
    ASSERT_TRUE(plain.startsWith("%PDF"));
    zoomIntoTheBar();
    ASSERT_FALSE(chart->view.isIdentity());
    const QByteArray zoomed = printedPage(dir.filePath(QStringLiteral("zoomed.pdf")));
    key(Qt::Key_R);
    const QByteArray reset = printedPage(dir.filePath(QStringLiteral("reset.pdf")));
    zoomIntoTheBar();
    const QByteArray zoomedAgain = printedPage(dir.filePath(QStringLiteral("again.pdf")));

    EXPECT_NE(zoomed, plain);
    EXPECT_EQ(reset, plain);
    EXPECT_EQ(zoomedAgain, zoomed);
    // Printing changes nothing of the view.
    EXPECT_FALSE(chart->view.isIdentity());
}

}  // namespace
}  // namespace kg::control::test
