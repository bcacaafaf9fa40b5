// The interaction rules without a widget: which gesture buttons and keys choose, how a second
// button changes it, and that odd input (no room, a broken view state) leaves the chart sane.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "control/view/ChartInteraction.h"
#include "render/RenderSamples.h"

namespace kg::control {
namespace {

const Qt::MouseButtons kBoth = Qt::LeftButton | Qt::RightButton;

// The view tests drive the common choices with real mouse events; here the rest of the table.
TEST(GestureChoiceTest, ButtonsAndKeysChooseTheGesture)
{
    struct {
        const char* name;
        int16_t chartType;
        int32_t depth;
        Qt::MouseButtons buttons;
        Qt::KeyboardModifiers modifiers;
        Gesture gesture;
    } const cases[] = {
        {"ctrlMiddleScale", kPlot, 0, Qt::MiddleButton, Qt::ControlModifier, Gesture::Scale},
        {"shiftMiddleMove", kArea, 0, Qt::MiddleButton, Qt::ShiftModifier, Gesture::Move},
        {"areaNoRotate", kArea, 10, Qt::MiddleButton, Qt::NoModifier, Gesture::None},
        {"flatBarNoRotate", kBar, 0, Qt::MiddleButton, Qt::NoModifier, Gesture::None},
        {"leftAloneNothing", kBar, 10, Qt::LeftButton, Qt::NoModifier, Gesture::None},
        {"ctrlRightNothing", kBar, 10, Qt::RightButton, Qt::ControlModifier, Gesture::None},
        {"shiftLeftAndMiddleMove", kBar, 10, Qt::LeftButton | Qt::MiddleButton, Qt::ShiftModifier, Gesture::Move},
        {"ctrlShiftBothNothing", kBar, 10, kBoth, Qt::ControlModifier | Qt::ShiftModifier, Gesture::None}};
    for (const auto& row : cases) {
        ChartControl chart;
        chart.setChartType(row.chartType);
        chart.setView3D({10, 10, row.depth});
        EXPECT_EQ(ChartInteraction::gestureFor(chart, row.buttons, row.modifiers), row.gesture) << row.name;
    }
}

class InteractionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        samples::styleLikeTheChartObject(chart);
        samples::fillTable(chart, 2, 4, kBar);
        chart.setView3D({10, 10, 10});
        interaction.setTarget(QRectF(0, 0, 800, 500));
        centre = computeLayout(chart, interaction.target()).chartContent.center();
    }
    ChartControl chart;
    ChartInteraction interaction{chart};
    QPointF centre;
};

// Ctrl + left starts a selection, and the wheel waits for it to end; the right button joining it
// turns it into scaling.
TEST_F(InteractionTest, SecondButtonTurnsASelectionIntoScaling)
{
    ASSERT_TRUE(interaction.press(centre, Qt::LeftButton, Qt::ControlModifier));
    EXPECT_FALSE(interaction.wheel(centre, 120, Qt::ControlModifier));
    EXPECT_EQ(chart.view().scale, 1.0);
    interaction.move(centre + QPointF(40, 40));
    EXPECT_EQ(interaction.gesture(), Gesture::GraphicsZoom);
    EXPECT_EQ(interaction.selection(), QRectF(centre, QSizeF(40, 40)));
    ASSERT_TRUE(interaction.press(centre + QPointF(40, 40), kBoth, Qt::ControlModifier));
    EXPECT_EQ(interaction.gesture(), Gesture::Scale);
    EXPECT_TRUE(interaction.selection().isEmpty());
    interaction.move(centre + QPointF(40, 140));
    EXPECT_NEAR(chart.view().scale, std::exp(1.0), 1e-9);
    interaction.release(centre + QPointF(40, 140), Qt::LeftButton);
    EXPECT_EQ(interaction.gesture(), Gesture::None);
}

// Without room or at a position that is no number, nothing starts.
TEST_F(InteractionTest, NoRoomOrNoNumberNoGesture)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(interaction.press(QPointF(nan, nan), kBoth, Qt::ControlModifier));
    interaction.setTarget(QRectF());
    EXPECT_FALSE(interaction.press(QPointF(0, 0), kBoth, Qt::ControlModifier));
    EXPECT_FALSE(interaction.wheel(QPointF(0, 0), 120, Qt::ControlModifier));
    EXPECT_EQ(interaction.gesture(), Gesture::None);
}

// A view state that no gesture makes (set by hand) still gives finite, bounded results: a scale
// that is no number or not positive, offsets beyond any bound.
TEST_F(InteractionTest, GesturesMendABrokenView)
{
    const double inf = std::numeric_limits<double>::infinity();
    for (const ViewState broken : {ViewState{std::nan(""), 0, 0}, ViewState{-3, 0, 0}, ViewState{1, inf, -inf}}) {
        chart.setView(broken);
        interaction.press(centre, Qt::MiddleButton, Qt::ControlModifier);
        interaction.move(centre + QPointF(0, 30));
        interaction.release(centre + QPointF(0, 30), Qt::NoButton);
        interaction.press(centre, Qt::LeftButton, Qt::ControlModifier);
        interaction.move(centre + QPointF(50, 30));
        interaction.release(centre + QPointF(50, 30), Qt::NoButton);
        const ViewState v = chart.view();
        SCOPED_TRACE(::testing::Message() << broken.scale << ", " << broken.offsetX);
        for (double d : {v.scale, v.offsetX, v.offsetY}) EXPECT_TRUE(std::isfinite(d));
        EXPECT_GE(v.scale, ChartInteraction::kMinScale);
        EXPECT_LE(v.scale, ChartInteraction::kMaxScale);
        EXPECT_LE(std::fabs(v.offsetX), ChartInteraction::kMostOffset);
        EXPECT_LE(std::fabs(v.offsetY), ChartInteraction::kMostOffset);
    }
}

}  // namespace
}  // namespace kg::control
