// Scale (drag or wheel), move and rotate on the chart control's view: QTest mouse events on a
// drawn chart, and the view state, the 3-D view and what stays untouched outside the chart area.
#include <QSignalSpy>
#include <cmath>
#include <vector>

#include "view/ViewFixture.h"

namespace kg::control::test {
namespace {

enum class Where { AreaCentre, Legend };

struct DragCase {
    const char* name;
    int16_t chartType;
    int32_t depth;  // the 3-D look: 10; flat: 0
    std::vector<Qt::MouseButton> buttons;
    Qt::KeyboardModifiers modifiers;
    Where where;
    QPoint by;
    // Expected afterwards (the chart starts at scale 1, no offset, rotation 10, elevation 10).
    double scale;
    QPointF offsetPixels;  // offsets times the chart area's size
    int32_t rotation, elevation;
    int wheelDelta = 0;  // not 0: the wheel turned at the place instead of a drag
};

const Qt::MouseButton L = Qt::LeftButton, R = Qt::RightButton, M = Qt::MiddleButton;
const double e = std::exp(1.0);

// One row per gesture end to end; the choice of gesture is the interaction model's table.
TEST_F(ViewFixture, GesturesChangeTheViewAsTheySay)
{
    const DragCase cases[] = {
        {"scaleCtrlBothDown", kBar, 10, {L, R}, kCtrl, Where::AreaCentre, {0, 100}, e, {}, 10, 10},
        {"scaleStopsAt20", kBar, 10, {M}, kCtrl, Where::AreaCentre, {0, 400}, 20, {}, 10, 10},
        {"moveShiftBoth", kBar, 10, {L, R}, kShift, Where::AreaCentre, {80, -40}, 1, {80, -40}, 10, 10},
        {"rotateBarMiddleUpLeft", kBar, 10, {M}, kNone, Where::AreaCentre, {-21, -31}, 1, {}, 0, -5},
        {"rotateKeptWithin45", kBar, 10, {M}, kNone, Where::AreaCentre, {200, -200}, 1, {}, 45, -45},
        {"rotatePieElevationOnly", kPie, 10, {M}, kNone, Where::AreaCentre, {20, 30}, 1, {}, 10, 25},
        {"moveFromLegendNothing", kBar, 10, {M}, kShift, Where::Legend, {-80, 40}, 1, {}, 10, 10},
        // Ctrl + wheel scales inside the chart area, by 1.2 a notch.
        {"wheelCtrlHalfNotch", kBar, 10, {}, kCtrl, Where::AreaCentre, {}, std::sqrt(1.2), {}, 10, 10, 60},
        {"wheelNoKeyNothing", kBar, 10, {}, kNone, Where::AreaCentre, {}, 1, {}, 10, 10, 120}};
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.name);
        chart = makeRef<ChartControl>();
        showMonthly(c.chartType, c.depth);
        const ChartLayout before = layout();
        ASSERT_FALSE(before.legend.isEmpty());
        const QPoint from = (c.where == Where::Legend ? before.legend : before.chartContent).center().toPoint();
        if (c.wheelDelta)
            wheel(from, c.wheelDelta, c.modifiers);
        else
            drag(c.buttons, c.modifiers, from, from + c.by);
        EXPECT_NEAR(chart->view().scale, c.scale, 1e-9);
        EXPECT_NEAR(chart->view().offsetX * before.chartContent.width(), c.offsetPixels.x(), 1e-9);
        EXPECT_NEAR(chart->view().offsetY * before.chartContent.height(), c.offsetPixels.y(), 1e-9);
        EXPECT_EQ(chart->chartArea().view3D.rotation, c.rotation);
        EXPECT_EQ(chart->chartArea().view3D.elevation, c.elevation);
        EXPECT_EQ(view->interaction().gesture(), Gesture::None);
        // Titles and legend stay where they were.
        const ChartLayout after = layout();
        EXPECT_EQ(after.header, before.header);
        EXPECT_EQ(after.legend, before.legend);
        EXPECT_EQ(after.chartArea, before.chartArea);
    }
}

// Scaling keeps the chart area's centre in place even when the chart was moved: the data shown
// there before is shown there after.
TEST_F(ViewFixture, ScaleAfterAMoveKeepsWhatTheCentreShows)
{
    showMonthly();
    const QPoint c = areaCentre();
    const QPointF exactCentre = layout().chartContent.center();
    drag({Qt::MiddleButton}, kShift, c, c + QPoint(90, -60));
    QPointF shownAtCentre;
    ASSERT_TRUE(layout().toValue(exactCentre, shownAtCentre));
    drag({Qt::MiddleButton}, kCtrl, c, c + QPoint(0, 70));
    EXPECT_NEAR(chart->view().scale, std::exp(0.7), 1e-9);
    const QPointF stillThere = layout().toScreen(shownAtCentre.x(), shownAtCentre.y());
    EXPECT_NEAR(stillThere.x(), exactCentre.x(), 1e-6);
    EXPECT_NEAR(stillThere.y(), exactCentre.y(), 1e-6);
}

// Rotation moves in whole degrees, 2 pixels each: a smaller move neither changes nor repaints.
TEST_F(ViewFixture, RotateRepaintsOnceAMoveChangesADegree)
{
    showMonthly();
    const QPoint c = areaCentre();
    QSignalSpy repaints(view.get(), &ChartView::chartChanged);
    press(Qt::MiddleButton, kNone, c);
    moveTo(c + QPoint(1, 1));  // half a degree: no change
    EXPECT_EQ(chart->chartArea().view3D.rotation, 10);
    EXPECT_EQ(repaints.count(), 0);
    moveTo(c + QPoint(2, 0));
    EXPECT_EQ(chart->chartArea().view3D.rotation, 11);
    EXPECT_EQ(repaints.count(), 1);
    release(Qt::MiddleButton, c + QPoint(2, 0));
}

}  // namespace
}  // namespace kg::control::test
