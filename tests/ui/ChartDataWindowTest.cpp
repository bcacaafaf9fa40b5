// View Data: a window of the chart window's own, not modal, one per chart window, following the
// chart as it is redrawn, closed with it and placed beside it on its screen.
#include <QAction>
#include <QApplication>
#include <QScreen>
#include <QTableWidget>
#include <QTest>

#include "control/render/ChartLayout.h"
#include "control/view/ChartView.h"
#include "ui/ChartDataWindow.h"
#include "ChartWindowFixture.h"

namespace kg {
namespace {

struct DataWindow : test::WindowFixture {
    ui::ChartDataWindow* data() { return ui::ChartDataWindow::of(window()); }
    QString lastCell()
    {
        const QTableWidget* t = data()->table();
        return QString("%1 x %2, last %3")
            .arg(t->rowCount())
            .arg(t->columnCount())
            .arg(t->item(t->rowCount() - 1, t->columnCount() - 1)->text());
    }
};

TEST_F(DataWindow, LeavesTheHostWorkingAndFollowsTheChart)
{
    drawHourly(5);
    window().mnuViewData->trigger();
    ASSERT_NE(data(), nullptr);
    EXPECT_TRUE(data()->isVisible());
    EXPECT_FALSE(data()->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "nothing blocks the host";
    EXPECT_TRUE(prompts.dialogsShown.empty()) << "no modal dialog asked";
    EXPECT_EQ(lastCell(), "2 x 3, last 23");

    // A new request into the same window: the table shows the new chart.
    drawHourly(7);
    EXPECT_EQ(lastCell(), "2 x 5, last 25");
    // A series switched off leaves the table.
    const control::ChartLayout l =
        control::computeLayout(window().Chart1(), QRectF(window().chartView()->rect()));
    QTest::mouseClick(window().chartView(), Qt::LeftButton, {}, l.legendItems.at(1).swatch.center().toPoint());
    EXPECT_EQ(lastCell(), "1 x 5, last 15");
    // A chart that failed shows no values.
    window().Chart1().setFailure(5, "the grid has no rows");
    EXPECT_EQ(data()->table()->rowCount(), 0);
    drawHourly(7);

    // Asked again: the same window, no second one.
    const QPointer<ui::ChartDataWindow> first = data();
    data()->hide();
    window().mnuViewData->trigger();
    EXPECT_EQ(data(), first.data());
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(window().findChildren<ui::ChartDataWindow*>().size(), 1);

    // Closed with the chart window.
    window().close();
    EXPECT_TRUE(!first || !first->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
}

TEST_F(DataWindow, StandsBesideTheChartWindowOnItsScreen)
{
    drawHourly(5);
    const QRect area = window().screen()->availableGeometry();
    window().move(area.topLeft() + QPoint(10, 20));
    window().mnuViewData->trigger();
    const QRect chart = window().frameGeometry(), beside = data()->frameGeometry();
    EXPECT_FALSE(chart.intersects(beside)) << "chart " << chart.x() << "," << chart.width() << " data " << beside.x();
    EXPECT_TRUE(area.contains(beside));
}

// Right where it fits, else left, below, above, else over the owner's right part; on the screen.
TEST(DataWindowPlace, BesideTheOwnerWhereItFits)
{
    const QRect screen(0, 0, 1600, 1000);
    const QSize size(600, 300);
    const struct {
        const char* name;
        QRect owner;
        QPoint expected;
    } cases[] = {{"right", {100, 100, 500, 400}, {600, 100}},
                 {"left", {800, 100, 500, 400}, {200, 100}},
                 {"below", {300, 50, 1000, 400}, {300, 450}},
                 {"above", {300, 550, 1000, 400}, {300, 250}},
                 {"overTheRight", {100, 100, 1400, 800}, {1000, 100}},
                 {"keptOnTheScreen", {100, 800, 500, 150}, {600, 700}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ui::besideOwner(c.owner, size, screen), c.expected);
    }
}

}  // namespace
}  // namespace kg
