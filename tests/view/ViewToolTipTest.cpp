// The tip on hover: series label, point label and the value's number text of the bar, marker or
// pie slice under the mouse; nothing away from the data.
#include <QHelpEvent>
#include <QToolTip>
#include <cmath>
#include <functional>

#include "view/ViewFixture.h"

namespace kg::control::test {
namespace {

// Where the mouse rests, found from the layout the painter uses.
using Aim = std::function<QPointF(const ChartControl&, const ChartLayout&)>;

Aim barFront(int32_t series, int32_t point)
{
    return [=](const ChartControl& c, const ChartLayout& l) { return l.view.map(l.barRect(c, series, point).center()); };
}

// On the top face of a 3-D bar, above its front face.
Aim barTop(int32_t series, int32_t point)
{
    return [=](const ChartControl& c, const ChartLayout& l) {
        const QRectF r = l.barRect(c, series, point);
        return l.view.map(QPointF(r.center().x(), r.top()) + l.barDepth / 2);
    };
}

Aim marker(int32_t series, int32_t point, QPointF by)
{
    return [=](const ChartControl& c, const ChartLayout& l) {
        return l.toScreen(l.xOf(point), c.data().y(series, point)) + by;
    };
}

// Halfway out from the centre along the middle of a slice.
Aim sliceMiddle(int32_t series)
{
    return [=](const ChartControl&, const ChartLayout& l) {
        for (const PieSlice& s : l.pies.front().slices) {
            if (s.series != series) continue;
            const double a = s.midAngle() * kPi / 180;
            return l.view.map(l.pies.front().centre + QPointF(l.pies.front().rx / 2 * std::cos(a), -l.pies.front().ry / 2 * std::sin(a)));
        }
        return QPointF(-1, -1);
    };
}

// The 3-D pie's rim straight below the centre (270 degrees).
const Aim kRimBottom = [](const ChartControl&, const ChartLayout& l) {
    return l.view.map(l.pies.front().centre + QPointF(0, l.pies.front().ry + l.pies.front().rim / 2));
};

const Aim kPlotCorner = [](const ChartControl&, const ChartLayout& l) {
    return l.view.map(l.plotArea.topLeft() + QPointF(3, 3));
};

enum class Labels { Monthly, None, PieByPoints, PieByPointsNoSeries, PieBySeries };

struct TipCase {
    const char* name;
    int16_t chartType;
    int32_t depth;
    Labels labels;
    ViewState view;
    Aim aim;
    const char* tip;
};

void fillFor(ChartControl& c, const TipCase& t)
{
    if (t.chartType == kPie) {
        samples::styleLikeTheChartObject(c, "Jobs");
        samples::fillPie(c, {10, 30, 20});
        if (t.labels == Labels::PieBySeries) samples::addSeriesLabels(c, 3, "Status ");
        if (t.labels == Labels::PieByPoints) c.setSeriesLabels({"Jobs"});
        if (t.labels == Labels::PieByPoints || t.labels == Labels::PieByPointsNoSeries)
            c.setPointLabels({"Open", "Closed", "Held"});
    } else {
        fillMonthlyBars(c, t.chartType);
        if (t.labels == Labels::None) {
            c.setSeriesLabels({});
            c.setPointLabels({});
        }
    }
    c.setView3D({10, 10, t.depth});
    c.setView(t.view);
}

TEST_F(ViewFixture, ToolTipNamesTheDataUnderTheMouse)
{
    const TipCase cases[] = {
        {"bar3DTopFace", kBar, 10, Labels::Monthly, {}, barTop(3, 4), "Series 3, Apr: 83"},
        {"barWithoutLabels", kBar, 0, Labels::None, {}, barFront(2, 3), "Series 2, Point 3: 12.5"},
        {"plotMarker", kPlot, 0, Labels::Monthly, {}, marker(2, 3, {3, -2}), "Series 2, Mar: 12.5"},
        {"plotNearMiss", kPlot, 0, Labels::Monthly, {}, marker(2, 3, {7, 0}), ""},
        {"pieByPointLabels", kPie, 0, Labels::PieByPoints, {}, sliceMiddle(2), "Jobs, Closed: 30"},
        {"pieWithoutSeriesLabel", kPie, 0, Labels::PieByPointsNoSeries, {}, sliceMiddle(3), "Held: 20"},
        {"pieBySeriesLabels", kPie, 0, Labels::PieBySeries, {}, sliceMiddle(1), "Status 1: 10"},
        {"pie3DRim", kPie, 10, Labels::PieByPoints, {}, kRimBottom, "Jobs, Closed: 30"},
        // A bar moved out of the chart area by the view is hidden, and so is its tip.
        {"barMovedOutOfTheArea", kBar, 10, Labels::Monthly, {1.0, 0.9, 0}, barFront(3, 1), ""},
        {"plotBackground", kBar, 0, Labels::Monthly, {}, kPlotCorner, ""}};
    for (const TipCase& c : cases) {
        SCOPED_TRACE(c.name);
        chart = makeRef<ChartControl>();
        fillFor(*chart, c);
        makeView();
        const QPointF at = c.aim(*chart, layout());
        ASSERT_TRUE(QRectF(view->rect()).contains(at));
        EXPECT_EQ(view->toolTipAt(at).toStdString(), c.tip);
    }
}

// The help event on hover shows the tip, and hides it away from the data; a position that is no
// number has none.
TEST_F(ViewFixture, HoverShowsTheTip)
{
    showMonthly(kBar, 0);
    const QPoint onBar = barFront(2, 3)(*chart, layout()).toPoint();
    QHelpEvent hover(QEvent::ToolTip, onBar, view->mapToGlobal(onBar));
    QApplication::sendEvent(view.get(), &hover);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text().toStdString(), "Series 2, Mar: 12.5");

    const QPoint away = layout().header.center().toPoint();
    QHelpEvent elsewhere(QEvent::ToolTip, away, view->mapToGlobal(away));
    QApplication::sendEvent(view.get(), &elsewhere);
    EXPECT_FALSE(elsewhere.isAccepted());
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 3000));
    const double nan = std::nan("");
    EXPECT_TRUE(view->toolTipAt(QPointF(onBar.x(), nan)).isEmpty());
}

}  // namespace
}  // namespace kg::control::test
