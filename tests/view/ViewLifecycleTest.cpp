// The view state belongs to the window's control: a redraw of the same chart (value labels on or
// off, the style dialog's redraw) keeps scale, move and zoom; a new request starts plain. The
// chart object reads a rotation made with the mouse back from the control.
#include <functional>

#include "support/RequestFixture.h"
#include "view/ViewFixture.h"

namespace kg::test {
namespace {

using control::test::dragOn;

// One step run after the mouse has changed the view, with `keepsView` saying whether scale, move
// and axis zoom must survive it.
struct AfterCase {
    const char* name;
    std::function<void(RequestFixture&)> then;
    bool keepsView;
};

class ViewLifecycleTest : public RequestFixture, public ::testing::WithParamInterface<AfterCase> {
protected:
    // Fills the form with one grid and runs the hourly-graph request with 3 and 100.0. Its
    // `ASSERT_EQ` ends only this helper, not the test that calls it.
    void runRequest()
    {
        setForm("{\"grid1\": " + gridJson(1, 3, 8) + "}");
        Args args{Variant(int32_t(3)), Variant(100.0)};
        ASSERT_EQ(request(KG_DISPID_GENERATECHART_HOURLYGRAPH1, args), 0) << lastError;
    }
    // The view is built on a pointer to the request's chart control, so it is destroyed before the
    // fixture tears down the state that holds that control.
    void TearDown() override
    {
        view.reset();
        RequestFixture::TearDown();
    }
    std::unique_ptr<control::ChartView> view;
};

TEST_P(ViewLifecycleTest, RedrawKeepsTheViewANewRequestResetsIt)
{
    runRequest();
    control::ChartControl& c = chart1();
    // The view goes on the control of the chart the request just drew, so the mouse acts on the
    // same object the chart object reads from.
    view = std::make_unique<control::ChartView>(&c);
    view->resize(900, 600);
    view->show();
    // Screen positions are taken from the layout for the view's own rectangle. Both the drags'
    // centre and the value positions of the axis zoom come from it.
    const control::ChartLayout l = control::computeLayout(c, QRectF(view->rect()));
    const QPoint centre = l.chartContent.center().toPoint();

    // In order: a plain middle drag rotates, Shift with the left button axis-zooms from value (2,
    // 15) to (6, 30), Ctrl with the middle button scales, and Shift with the middle button moves.
    dragOn(view.get(), {Qt::MiddleButton}, Qt::NoModifier, centre, centre + QPoint(10, 20));  // rotate
    dragOn(view.get(), {Qt::LeftButton}, Qt::ShiftModifier, l.toScreen(2, 15).toPoint(), l.toScreen(6, 30).toPoint());
    dragOn(view.get(), {Qt::MiddleButton}, Qt::ControlModifier, centre, centre + QPoint(0, 60));
    dragOn(view.get(), {Qt::MiddleButton}, Qt::ShiftModifier, centre, centre + QPoint(-40, 25));
    ASSERT_EQ(c.chartArea().view3D.rotation, 15);
    ASSERT_EQ(c.chartArea().view3D.elevation, 20);
    // The chart object reports the rotation and elevation made with the mouse, read back from the
    // control.
    EXPECT_EQ(componentState().chart().Rotation(), 15);
    EXPECT_EQ(componentState().chart().Elevation(), 20);
    // Snapshots of view and axes taken before the case's step, so what comes after can be compared
    // with them.
    const control::ViewState zoomed = c.view();
    const control::Axis x = c.chartArea().x, y = c.chartArea().y;
    ASSERT_TRUE(x.hasFixedRange && y.hasFixedRange);
    ASSERT_FALSE(zoomed.isIdentity());

    GetParam().then(*this);

    // A kept view keeps scale, both offsets and the fixed axis range. Otherwise it is back to
    // identity with automatic axes.
    if (GetParam().keepsView) {
        EXPECT_EQ(c.view().scale, zoomed.scale);
        EXPECT_EQ(c.view().offsetX, zoomed.offsetX);
        EXPECT_EQ(c.view().offsetY, zoomed.offsetY);
        EXPECT_TRUE(c.chartArea().x.hasFixedRange);
        EXPECT_EQ(c.chartArea().x.min, x.min);
        EXPECT_EQ(c.chartArea().y.max, y.max);
    } else {
        EXPECT_TRUE(c.view().isIdentity());
        EXPECT_FALSE(c.chartArea().x.hasFixedRange);
        EXPECT_FALSE(c.chartArea().y.hasFixedRange);
    }
}

// Switches point labels on the chart object and redraws it with the current `gvArray`, the same
// chart with a different look.
void labels(bool on)
{
    componentState().chart().setPointLabels(on);
    componentState().chart().DrawChart(componentState().gvArray);
}

INSTANTIATE_TEST_SUITE_P(
    Afterwards, ViewLifecycleTest,
    ::testing::Values(AfterCase{"labelsOn", [](RequestFixture&) { labels(true); }, true},
                      AfterCase{"styleDialogRedraw",
                                [](RequestFixture&) {
                                    c2dChart& chart = componentState().chart();
                                    // Rotation, elevation and chart type all change here, yet the
                                    // case expects the zoom and axis range to be kept.
                                    chart.setRotation(-20);
                                    chart.setElevation(30);
                                    chart.setChartType(control::kPlot);
                                    chart.DrawChart(componentState().gvArray);
                                },
                                true},
                      AfterCase{"newRequest",
                                [](RequestFixture& f) {
                                    // A second request with 50.0 in place of 100.0 counts as a new
                                    // chart, so the view starts plain.
                                    Args args{Variant(int32_t(3)), Variant(50.0)};
                                    ASSERT_EQ(f.request(KG_DISPID_GENERATECHART_HOURLYGRAPH1, args), 0) << f.lastError;
                                },
                                false}),
    control::samples::rowName);

}  // namespace
}  // namespace kg::test
