// Graphics zoom, axis zoom, Escape and the "r" key on the chart control's view.
#include <QRubberBand>
#include <algorithm>
#include <cmath>

#include "view/ViewFixture.h"

namespace kg::control::test {
namespace {


// ---- graphics zoom ----

TEST_F(ViewFixture, GraphicsZoomSelectionFillsTheChartArea)
{
    // Each case drags with Ctrl and the left button between two offsets from the chart area's
    // centre. `zooms` says whether the view must change, and `scaledFirst` adds a scale and a move
    // before the zoom.
    struct {
        const char* name;
        QPoint from, to;  // from the chart area's centre
        bool zooms;
        bool scaledFirst;  // scale and move before the zoom
    } const cases[] = {{"draggedUpLeft", {120, 60}, {20, 10}, true, false},
                       {"tallSelection", {-30, -150}, {10, 100}, true, false},
                       {"afterScaleAndMove", {-60, -20}, {40, 50}, true, true},
                       {"tinyStopsAt20", {0, 0}, {5, 5}, true, false},
                       {"narrowerThan4Nothing", {0, 0}, {3, 80}, false, false},
                       {"lowerThan4Nothing", {0, 0}, {80, 3}, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new control for each case, so no zoom from an earlier case carries over.
        chart = makeRef<ChartControl>();
        showMonthly();
        const ChartLayout first = layout();
        const QPoint centre = first.chartContent.center().toPoint();
        if (c.scaledFirst) {
            drag({Qt::MiddleButton}, kShift, centre, centre + QPoint(30, 20));
            drag({Qt::MiddleButton}, kCtrl, centre, centre + QPoint(0, 40));
        }
        const ViewState before = chart->view();
        const QRectF frame = first.chartContent;
        // The selection in screen terms, normalized because a drag may run up and left, and
        // clipped to the chart area as the marker is.
        const QRectF selected =
            QRectF(QPointF(centre + c.from), QPointF(centre + c.to)).normalized().intersected(frame);
        // Maps the picture to the screen under the view as it was before the zoom.
        const QTransform oldView = viewTransform(before, frame);

        drag({Qt::LeftButton}, kCtrl, centre + c.from, centre + c.to);
        EXPECT_FALSE(view->selectionMarker()->isVisible());

        if (!c.zooms) {
            EXPECT_EQ(chart->view().scale, before.scale);
            EXPECT_EQ(chart->view().offsetX, before.offsetX);
            EXPECT_EQ(chart->view().offsetY, before.offsetY);
            continue;
        }
        // What was shown in the selection is now shown enlarged, centred, touching two sides.
        const QTransform shownNow = oldView.inverted() * viewTransform(chart->view(), frame);
        const QRectF now = shownNow.mapRect(selected);
        EXPECT_NEAR(now.center().x(), frame.center().x(), 1e-6);
        EXPECT_NEAR(now.center().y(), frame.center().y(), 1e-6);
        // The enlargement that just fits the selection. For example, a 600×400 frame and a 100×20
        // selection give min(6, 20) = 6, so the width fills the frame and the height becomes 120.
        const double factor = std::min(frame.width() / selected.width(), frame.height() / selected.height());
        // Scale multiplies onto the earlier scale and is capped at `kMaxScale`. The tiny 5×5 case
        // runs into that cap.
        const double expectedScale = std::min(before.scale * factor, ChartInteraction::kMaxScale);
        EXPECT_NEAR(chart->view().scale, expectedScale, 1e-9);
        // Only an uncapped zoom must touch two sides of the frame. A capped one shows the
        // selection smaller than the frame.
        if (expectedScale < ChartInteraction::kMaxScale) {
            EXPECT_TRUE(std::fabs(now.width() - frame.width()) < 1e-6 ||
                        std::fabs(now.height() - frame.height()) < 1e-6);
            EXPECT_LE(now.width(), frame.width() + 1e-6);
            EXPECT_LE(now.height(), frame.height() + 1e-6);
        }
    }
}

// ---- axis zoom ----

enum class First { Nothing, ScaleAndMove, AxisZoom };

struct AxisZoomCase {
    const char* name;
    int16_t chartType;
    int32_t depth;
    QPointF fromValue, toValue;  // data values (X in point positions) of the drag's ends
    First first;
    bool zooms;
};

TEST_F(ViewFixture, AxisZoomAxesTakeTheSelectionsValues)
{
    // A plot in 3-D, an axis zoom through a scaled and moved view, and one inside an earlier axis
    // zoom must fix both axes. A pie, having no axes, must not.
    const AxisZoomCase cases[] = {{"plot", kPlot, 10, {1.5, 30}, {3.5, 50}, First::Nothing, true},
                                  {"throughScaleAndMove", kBar, 0, {2.5, 35}, {3.5, 55}, First::ScaleAndMove, true},
                                  {"insideAnAxisZoom", kBar, 0, {2.5, 30}, {3.5, 50}, First::AxisZoom, true},
                                  {"pieHasNoAxes", kPie, 0, {2, 20}, {4, 60}, First::Nothing, false}};
    for (const AxisZoomCase& c : cases) {
        SCOPED_TRACE(c.name);
        chart = makeRef<ChartControl>();
        showMonthly(c.chartType, c.depth);
        const QPoint centre = areaCentre();
        if (c.first == First::ScaleAndMove) {
            drag({Qt::MiddleButton}, kCtrl, centre, centre + QPoint(0, 40));
            drag({Qt::MiddleButton}, kShift, centre, centre + QPoint(-25, 15));
        } else if (c.first == First::AxisZoom) {
            // The first axis zoom narrows the axes to 1.5–5.5 and 10–90, and the case's drag then
            // zooms inside that range.
            drag({Qt::LeftButton}, kShift, layout().toScreen(1.5, 10).toPoint(), layout().toScreen(5.5, 90).toPoint());
        }
        const ChartLayout before = layout();
        // The drag's ends are rounded to whole pixels, so the values they give differ from the
        // case's by up to one pixel.
        const QPoint from = before.toScreen(c.fromValue.x(), c.fromValue.y()).toPoint();
        const QPoint to = before.toScreen(c.toValue.x(), c.toValue.y()).toPoint();
        const ViewState viewBefore = chart->view();
        drag({Qt::LeftButton}, kShift, from, to);

        const Axis& x = chart->chartArea().x;
        const Axis& y = chart->chartArea().y;
        if (!c.zooms) {
            EXPECT_FALSE(x.hasFixedRange);
            EXPECT_FALSE(y.hasFixedRange);
            EXPECT_EQ(chart->view().scale, viewBefore.scale);
            continue;
        }
        ASSERT_TRUE(x.hasFixedRange);
        ASSERT_TRUE(y.hasFixedRange);
        // The drag's ends are whole pixels: one pixel's worth of value either way.
        const ValueMapping& m = before.mapping;
        // Value per screen pixel: the range over the plot's width, divided again by the view's
        // scale. For example, a range of 6 over 600 pixels at scale 2 gives 0.005.
        const double xPixel = (m.xMax - m.xMin) / m.plot.width() / viewBefore.scale;
        const double yPixel = (m.yMax - m.yMin) / m.plot.height() / viewBefore.scale;
        EXPECT_NEAR(x.min, std::min(c.fromValue.x(), c.toValue.x()), xPixel);
        EXPECT_NEAR(x.max, std::max(c.fromValue.x(), c.toValue.x()), xPixel);
        EXPECT_NEAR(y.min, std::min(c.fromValue.y(), c.toValue.y()), yPixel);
        EXPECT_NEAR(y.max, std::max(c.fromValue.y(), c.toValue.y()), yPixel);
        // Redrawn with its axes: unscaled, the plot runs over the new range, the ticks inside it.
        EXPECT_TRUE(chart->view().isIdentity());
        const ChartLayout after = layout();
        EXPECT_DOUBLE_EQ(after.mapping.xMin, x.min);
        EXPECT_DOUBLE_EQ(after.mapping.xMax, x.max);
        EXPECT_DOUBLE_EQ(after.mapping.yMin, y.min);
        EXPECT_DOUBLE_EQ(after.mapping.yMax, y.max);
        ASSERT_FALSE(after.yLabels.empty());
        // Every Y tick label must lie within the new range, with a tolerance of 1e-9 for rounding.
        for (const AxisLabel& t : after.yLabels) {
            EXPECT_GE(t.value, y.min - 1e-9);
            EXPECT_LE(t.value, y.max + 1e-9);
        }
    }
}

// ---- the selection's marker and Escape ----

// The marker follows the mouse inside the chart area; Escape cancels the selection, and without
// one is left to the window.
TEST_F(ViewFixture, SelectionMarkerFollowsTheMouseAndEscapeCancels)
{
    // Ctrl selects for a graphics zoom and Shift for an axis zoom. Both share the marker and the
    // Escape handling.
    for (const Qt::KeyboardModifiers modifiers : {kCtrl, kShift}) {  // graphics zoom, axis zoom
        SCOPED_TRACE(modifiers == kCtrl ? "graphicsZoom" : "axisZoom");
        chart = makeRef<ChartControl>();
        showMonthly();
        const QPoint c = areaCentre();
        press(Qt::LeftButton, modifiers, c);
        moveTo(c + QPoint(120, 80));
        ASSERT_TRUE(view->selectionMarker()->isVisible());
        // The marker runs from the press point to the mouse: 120×80 here.
        EXPECT_EQ(view->selectionMarker()->geometry(), QRect(c, QSize(120, 80)));
        // Moving to the view's far corner must not push the marker outside the chart area.
        moveTo(QPoint(view->width() - 1, view->height() - 1));
        EXPECT_TRUE(layout().chartContent.toAlignedRect().contains(view->selectionMarker()->geometry()));
        key(Qt::Key_Escape);
        EXPECT_FALSE(view->selectionMarker()->isVisible());
        // After Escape, the rest of the drag and its release make no zoom of either kind.
        moveTo(c + QPoint(200, 100));
        release(Qt::LeftButton, c + QPoint(200, 100));
        EXPECT_TRUE(chart->view().isIdentity());
        EXPECT_FALSE(chart->chartArea().x.hasFixedRange);
        EXPECT_FALSE(chart->chartArea().y.hasFixedRange);
        // With no selection under way, Escape is not accepted, so it goes on to the window.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(view.get(), &escape);
        EXPECT_FALSE(escape.isAccepted());
    }
}

// ---- "r" ----

enum Done { Scale = 1, Move = 2, GraphicsZoom = 4, AxisZoom = 8, Rotate = 16 };

struct ResetCase {
    const char* name;
    int done;  // Done flags: what the mouse did before the key
    int key;
    Qt::KeyboardModifiers modifiers;
    bool resets;
};

// "r" (whatever the case) restores the initial picture: no scale, move or zoom; the 3-D view is
// the style's, not a zoom, so a rotation stays. Other keys leave the zoom alone.
TEST_F(ViewFixture, RKeyRestoresTheInitialPicture)
{
    // Every flag together, so one "r" must undo all of them at once.
    const int everything = Scale | Move | GraphicsZoom | AxisZoom | Rotate;
    const ResetCase cases[] = {{"rAfterEverything", everything, Qt::Key_R, Qt::NoModifier, true},
                               {"shiftR", Scale, Qt::Key_R, Qt::ShiftModifier, true},
                               {"ctrlRNothing", Scale, Qt::Key_R, Qt::ControlModifier, false}};
    for (const ResetCase& c : cases) {
        SCOPED_TRACE(c.name);
        chart = makeRef<ChartControl>();
        showMonthly();
        const QPoint centre = areaCentre();
        const ChartLayout start = layout();
        // The rotation is made first and snapshotted before the other drags. The key must leave it
        // as it was.
        if (c.done & Rotate) drag({Qt::MiddleButton}, {}, centre, centre + QPoint(16, -12));
        const View3D rotated = chart->chartArea().view3D;
        if (c.done & Scale) drag({Qt::MiddleButton}, kCtrl, centre, centre + QPoint(0, 55));
        if (c.done & Move) drag({Qt::MiddleButton}, kShift, centre, centre + QPoint(-70, 35));
        // The axis zoom's ends come from the starting layout, before any scale or move.
        if (c.done & AxisZoom)
            drag({Qt::LeftButton}, kShift, start.toScreen(2, 20).toPoint(), start.toScreen(4, 60).toPoint());
        if (c.done & GraphicsZoom) drag({Qt::LeftButton}, kCtrl, centre - QPoint(50, 40), centre + QPoint(60, 20));
        const ViewState zoomed = chart->view();
        ASSERT_FALSE(zoomed.isIdentity());

        key(c.key, c.modifiers);

        EXPECT_EQ(chart->chartArea().view3D.rotation, rotated.rotation);
        EXPECT_EQ(chart->chartArea().view3D.elevation, rotated.elevation);
        // Ctrl+R is no reset: the scale made by the mouse stays.
        if (!c.resets) {
            EXPECT_EQ(chart->view().scale, zoomed.scale);
            continue;
        }
        // A reset view has scale 1, no offsets and automatic axes again.
        EXPECT_EQ(chart->view().scale, 1.0);
        EXPECT_EQ(chart->view().offsetX, 0.0);
        EXPECT_EQ(chart->view().offsetY, 0.0);
        EXPECT_FALSE(chart->chartArea().x.hasFixedRange);
        EXPECT_FALSE(chart->chartArea().y.hasFixedRange);
    }
}

}  // namespace
}  // namespace kg::control::test
