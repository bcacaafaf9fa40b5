// What a reader takes from the picture is true: a value label stands where it can only be its own
// value's, every category is named at the window's first size, and a zoomed chart keeps its axes.
#include <gtest/gtest.h>

#include "control/model/FirstSize.h"
#include "control/render/ChartKind.h"
#include "control/render/ChartLayout.h"
#include "control/view/ChartHitTest.h"
#include "core/Environment.h"
#include "render/RenderSamples.h"
#include "teststand/SampleJobs.h"

namespace kg::control {
namespace {

const QRectF kFirst(0, 0, kFirstChartWidth, kFirstChartHeight);

// A chart of `series` x `points` with a value label on every value, as Labels On leaves it.
Ref<ChartControl> labelled(int16_t type, int series, int points, bool view3D, double sign = 1)
{
    Ref<ChartControl> c = makeRef<ChartControl>();
    samples::styleLikeTheChartObject(*c);
    if (type == kPie) {
        samples::fillPie(*c, {140, 160, 106, 17, 236, 68, 14});
        series = 7;
        points = 1;
    } else {
        samples::fillTable(*c, series, points, type);
    }
    if (view3D) c->setView3D({20, 15, 10});
    samples::addSeriesLabels(*c, series);
    for (int s = 1; s <= series; ++s)
        for (int p = 1; p <= points; ++p) {
            c->data().setY(s, p, sign * c->data().y(s, p));
            samples::addValueLabel(*c, s, p, std::to_string(int(c->data().y(s, p))));
        }
    return c;
}

TEST(ReadsTrueTest, ValueLabelsStandOnlyByTheirOwnValues)
{
    struct {
        const char* name;
        int16_t type;
        int series, points;
        bool view3D;
        double sign;
    } const cases[] = {
        {"sixAgentsByMonth", kBar, 6, 12, false, 1}, {"negativeBars", kBar, 2, 5, false, -1},
        {"linesByMonth", kPlot, 6, 12, false, 1},    {"areas3D", kArea, 3, 12, true, 1},
        {"pie", kPie, 7, 1, false, 1},               {"pie3D", kPie, 7, 1, true, 1},
    };
    for (const auto& row : cases) {
        size_t placedBefore = 0;
        for (const QRectF& target : {kFirst, QRectF(0, 0, 1200, 900)}) {
            SCOPED_TRACE(std::string(row.name) + " at " + std::to_string(int(target.width())));
            const Ref<ChartControl> c = labelled(row.type, row.series, row.points, row.view3D, row.sign);
            const ChartLayout L = computeLayout(*c, target);
            const QRectF plot = L.kind->labelArea(L);
            EXPECT_EQ(L.labelsWanted, row.series * row.points);
            for (size_t i = 0; i < L.valueLabels.size(); ++i) {
                const PlacedLabel& placed = L.valueLabels[i];
                const ChartLabel& label = c->chartLabels()[placed.label];
                const QRectF box = placed.box.adjusted(0, 0, kLabelShadow, kLabelShadow);
                EXPECT_TRUE(plot.contains(box)) << label.text;
                for (size_t j = i + 1; j < L.valueLabels.size(); ++j)
                    EXPECT_FALSE(box.intersects(L.valueLabels[j].box)) << label.text;
                // What the mouse finds anywhere on the label is its own value or nothing.
                for (double x = box.left(); x <= box.right(); x += 2)
                    for (double y = box.top(); y <= box.bottom(); y += 2)
                        if (const std::optional<ChartHit> hit = hitTest(*c, L, QPointF(x, y))) {
                            EXPECT_EQ(hit->series, label.series) << label.text << " over another value";
                            EXPECT_EQ(hit->point, label.point) << label.text << " over another value";
                        }
            }
            const bool all = L.valueLabels.size() == size_t(L.labelsWanted);
            EXPECT_EQ(chartNoteText(L).contains(QStringLiteral("Labels on")), !all) << chartNoteText(L).toStdString();
            EXPECT_GE(L.valueLabels.size(), placedBefore);  // a larger picture labels at least as many
            placedBefore = L.valueLabels.size();
        }
        EXPECT_GT(placedBefore, 0u);
    }
}

// The job status chart's thirteen captions all stand under their bars at the first size: whole,
// or cut with a visible mark.
TEST(ReadsTrueTest, EveryCategoryIsNamedAtTheFirstSize)
{
    const std::vector<std::string>& captions = teststand::jobStatusCaptions();
    for (const bool view3D : {false, true}) {
        ChartControl c;
        samples::styleLikeTheChartObject(c);
        samples::fillTable(c, 1, int(captions.size()), kBar);
        c.setPointLabels(captions);
        if (view3D) c.setView3D({20, 15, 10});
        const ChartLayout L = computeLayout(c, kFirst);
        EXPECT_EQ(L.xLabelsEvery, 1);
        ASSERT_EQ(L.xLabels.size(), captions.size());
        for (size_t i = 0; i < captions.size(); ++i) {
            const QString whole = QString::fromStdString(captions[i]), shown = L.xLabels[i].text + L.xLabels[i].second;
            const bool cut = shown.endsWith(QChar(0x2026)) && whole.startsWith(shown.chopped(1));
            EXPECT_TRUE(shown == whole || L.xLabels[i].text + ' ' + L.xLabels[i].second == whole || cut)
                << shown.toStdString();
        }
        EXPECT_TRUE(chartNoteText(L).isEmpty());
    }
}

// Zoomed in, the axes stay and their ticks number the part on show (the painter draws the layout's
// ticks for every output).
TEST(ReadsTrueTest, AZoomedChartKeepsItsAxes)
{
    ChartControl c;
    samples::styleLikeTheChartObject(c);
    samples::fillTable(c, 2, 12, kBar);
    samples::addPointLabels(c, 12, "M");
    const ChartLayout whole = computeLayout(c, kFirst);
    c.setView({3, 0.2, 0});
    const ChartLayout zoomed = computeLayout(c, kFirst);
    ASSERT_GE(zoomed.yLabels.size(), 2u);
    EXPECT_LT(zoomed.mapping.yMax - zoomed.mapping.yMin, (whole.mapping.yMax - whole.mapping.yMin) / 2);
    EXPECT_LT(zoomed.xLabels.size(), whole.xLabels.size());
    EXPECT_GE(zoomed.xLabels.size(), 1u);
}

// What a person reads where no format is fixed takes the user's decimal sign; value labels keep
// the period the chart object writes.
TEST(ReadsTrueTest, TipsTakeTheUsersDecimalSign)
{
    ScopedEnvironment env;
    setRegionalFormat({",", ".", "/"});
    ChartControl c;
    samples::fillTable(c, 1, 1, kBar);
    c.setSeriesLabels({"North"});
    c.setPointLabels({"M03"});
    EXPECT_EQ(hitText(c, ChartHit{1, 1, 4724.68}).toStdString(), "North, M03: 4724,68");
}

}  // namespace
}  // namespace kg::control
