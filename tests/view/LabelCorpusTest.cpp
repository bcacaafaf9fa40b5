// Value labels over charts that were not made for them: the sample data's charts as the gallery
// draws them (every request, each style) and a few made by hand (one value, two series with a
// zero, negative bars, a hundred points, a twelve-month chart of two agents, long captions), each
// laid out at the window's first size on screen, at 800 x 600 for a file and on an A4 page. What a
// person expects of labels holds for every one of them.
#include <QRegularExpression>
#include <cmath>
#include <functional>
#include <map>
#include <set>

#include "control/model/FirstSize.h"
#include "control/render/ChartExport.h"
#include "control/render/ChartKind.h"
#include "control/render/ChartPrinting.h"
#include "control/render/LayoutParts.h"
#include "core/NumberText.h"
#include "core/ValueConversion.h"
#include "render/RenderSamples.h"
#include "support/RequestFixture.h"
#include "support/SvgTexts.h"
#include "teststand/SampleData.h"

namespace kg {
namespace {

using namespace control;

// Where a chart is seen: a window at its first size, a file, a page.
struct Target {
    const char* name;
    QSizeF size;
    Medium medium;
    bool paper;  // laid out as printing lays out, with its fonts
};
const Target kTargets[] = {
    {"screen 450x249", QSizeF(kFirstChartWidth, kFirstChartHeight), Medium::Screen, false},
    {"file 800x600", QSizeF(800, 600), Medium::Paper, false},
    {"A4", QSizeF(277, 190) / 25.4 * 96, Medium::Paper, true},  // landscape within 10 mm margins
};

struct Laid {
    ChartFonts fonts;
    ChartLayout layout;
};

Laid layOut(const ChartControl& chart, const Target& t)
{
    ChartFonts fonts = t.paper ? ChartFonts(chart, kPrintTitleScale, kPrintTextScale) : ChartFonts(chart);
    ChartLayout L = computeLayout(chart, QRectF(QPointF(), t.size), fonts, t.medium);
    return {std::move(fonts), std::move(L)};
}

// The same chart laid out without its labels, which are put back after.
Laid layOutWithoutLabels(ChartControl& chart, const Target& t)
{
    const std::vector<ChartLabel> labels = chart.chartLabels();
    chart.clearChartLabels();
    Laid plain = layOut(chart, t);
    for (const ChartLabel& l : labels) chart.addChartLabel(l);
    return plain;
}

double valueOf(const ChartControl& chart, const ChartLabel& l)
{
    const ChartData& d = chart.data();
    if (l.series < 1 || l.series > d.seriesCount() || l.point < 1 || l.point > d.pointCount(l.series)) return NAN;
    return d.ys(l.series)[size_t(l.point - 1)];
}

// A chart with a value label on every value, as Labels On leaves it.
void labelEveryValue(ChartControl& c)
{
    c.clearChartLabels();
    for (int32_t s = 1; s <= c.data().seriesCount(); ++s)
        for (int32_t p = 1; p <= c.data().pointCount(s); ++p)
            samples::addValueLabel(c, s, p, numberText(c.data().y(s, p)));
}

Ref<ChartControl> madeChart(int16_t type, const std::vector<std::vector<double>>& rows, bool view3D,
                            const std::string& header = "Qty of Bookings")
{
    Ref<ChartControl> c = makeRef<ChartControl>();
    samples::styleLikeTheChartObject(*c, header);
    samples::fillTable(*c, int(rows.size()), int(rows.front().size()), type);
    for (size_t s = 0; s < rows.size(); ++s)
        for (size_t p = 0; p < rows[s].size(); ++p) c->data().setY(int32_t(s + 1), int32_t(p + 1), rows[s][p]);
    if (view3D) c->setView3D({20, 15, 10});
    samples::addSeriesLabels(*c, int(rows.size()), "Agent ");
    samples::addPointLabels(*c, int(rows.front().size()), "M");
    labelEveryValue(*c);
    return c;
}

std::vector<double> hundredPoints()
{
    std::vector<double> v;
    for (int i = 0; i < 100; ++i) v.push_back((i * 37) % 23 + (i % 10 == 0 ? 0 : 3));
    return v;
}

const std::vector<double> kAgentA{12, 9, 4, 11, 12, 7, 3, 10, 12, 8, 6, 5};
const std::vector<double> kAgentB{4, 12, 10, 12, 11, 0, 8, 12, 2, 9, 12, 7};

struct LabelCorpus : test::RequestFixture {
    using Visit = std::function<void(const std::string& name, ChartControl& chart)>;

    void storeStyle(const char* type, bool view3D)
    {
        for (const auto& [key, value] : {std::pair<std::string, std::string>{"View3D", view3D ? "1" : "0"},
                                         {"Rotation", "20"}, {"Elevation", "15"}, {"Depth", "10"},
                                         {"Style", type}, {"LabelsOnDefault", "1"}})
            writeSetting(key, value);
    }

    // Every chart of the corpus, one after the other (the window's chart is the next request's).
    void forEachChart(const Visit& visit)
    {
        const std::pair<const char*, Ref<ChartControl>> made[] = {
            {"one value", madeChart(kBar, {{7}}, false)},
            {"two series with a zero, lines", madeChart(kPlot, {kAgentA, kAgentB}, false)},
            {"twelve months of two agents", madeChart(kBar, {kAgentA, kAgentB}, true)},
            {"twelve months of two agents, flat", madeChart(kBar, {kAgentA, kAgentB}, false)},
            {"negative bars", madeChart(kBar, {{-3, -12, 0, -7, -1}, {-8, 0, -2, -9, -4}}, false)},
            {"a hundred points", madeChart(kPlot, {hundredPoints()}, false)},
            {"a hundred bars", madeChart(kBar, {hundredPoints()}, false)},
            {"long caption", madeChart(kBar, {kAgentA}, false,
                                       "Bookings for January 2026 (first month of the year, all agents, every office included)")},
        };
        for (const auto& [name, chart] : made) visit(name, *chart);
        Ref<ChartControl> pie = makeRef<ChartControl>();
        samples::styleLikeTheChartObject(*pie);
        samples::fillPie(*pie, {140, 0, 106, 17, 236, 0, 14});
        samples::addSeriesLabels(*pie, 7);
        labelEveryValue(*pie);
        visit("pie with zeros", *pie);

        const Variant form = useSampleForm();
        auto run = [&](const std::string& name, const char* type, bool view3D, int16_t choice) {
            storeStyle(type, view3D);
            const Operation& op = operationNamed(name);
            Args args;
            if (op.arguments == ArgumentShape::SeriesAndTotal) {
                const Variant grid = call(form, op.series.grid);
                args = {Variant(int32_t(toLong(call(grid, "Rows")) - toLong(call(grid, "FixedRows")))), Variant(1234.0)};
            }
            if (choosesMeasure(op)) prompts.choices.push_back(choice);
            ASSERT_EQ(request(op.id, args), 0) << name << ": " << lastError;
            visit(name + " (" + type + (view3D ? " 3-D" : " flat") + ", choice " +
                      std::to_string(choice) + ")",
                  chart1());
        };
        for (const char* family : {"HourlyGraph", "PropGraph", "YearlyRpt"})
            for (const char* n : {"1", "2", "3"})
                run(std::string("GenerateChart_") + family + n, "Bar", true, 0);
        for (const char* request : {"GenerateChart_BookingsReport", "GenerateChart_SalesDeclaration",
                                    "GenerateChart_ServCatSumm"})
            for (int16_t choice = 0; choice <= 6; ++choice) run(request, "Bar", true, choice);
        run("GenerateChart_JobStatusReport", "Bar", true, 0);
        for (const char* type : {"Plot", "Bar", "Area"})
            for (const bool view3D : {false, true}) run("GenerateChart_PropGraph1", type, view3D, 0);
        for (const bool view3D : {false, true}) run("GenerateChart_BookingsReport", "Pie", view3D, 1);
    }

    // Every chart at every target.
    void forEachLayout(const std::function<void(ChartControl& chart, const Target& t, const Laid& laid)>& check)
    {
        forEachChart([&](const std::string& name, ChartControl& chart) {
            for (const Target& t : kTargets) {
                SCOPED_TRACE(name + " on " + t.name);
                check(chart, t, layOut(chart, t));
            }
        });
    }
};

// Every value is a value: a zero (a blank cell charted as 0) is counted among the values, and is
// labelled wherever the values beside it are.
TEST_F(LabelCorpus, EveryZeroIsCountedAndLabelledWhereItsNeighboursAre)
{
    forEachLayout([](ChartControl& chart, const Target&, const Laid& laid) {
        const ChartLayout& L = laid.layout;
        const bool pie = !L.kind->hasAxes();
        int32_t values = 0;
        std::map<std::pair<int32_t, int32_t>, bool> placed;
        for (const ChartLabel& l : chart.chartLabels()) {
            const double v = valueOf(chart, l);
            if (std::isfinite(v) && (!pie || v >= 0)) ++values;
            placed[{l.series, l.point}] = false;
        }
        for (const PlacedLabel& p : L.valueLabels) {
            const ChartLabel& l = chart.chartLabels()[p.label];
            placed[{l.series, l.point}] = true;
        }
        EXPECT_EQ(L.labelsWanted, values) << chartNoteText(L).toStdString();
        for (const ChartLabel& l : chart.chartLabels()) {
            if (valueOf(chart, l) != 0 || placed[{l.series, l.point}]) continue;
            // Beside it: the same series' points before and after, or a pie's slices.
            const auto before = placed.find({pie ? l.series - 1 : l.series, pie ? l.point : l.point - 1});
            const auto after = placed.find({pie ? l.series + 1 : l.series, pie ? l.point : l.point + 1});
            const bool neighboursLabelled = (before == placed.end() || before->second) &&
                                            (after == placed.end() || after->second) &&
                                            (before != placed.end() || after != placed.end());
            EXPECT_FALSE(neighboursLabelled) << "the zero of series " << l.series << ", point " << l.point;
        }
    });
}

// A label is left out only when every place its chart kind offers is taken: outside the plot, or
// over a label placed, another value or an axis text.
TEST_F(LabelCorpus, NoLabelIsLeftOutWhereItsKindHasAFreePlace)
{
    forEachLayout([](ChartControl& chart, const Target&, const Laid& laid) {
        const ChartLayout& L = laid.layout;
        const QRectF area = L.kind->labelArea(L);
        const QRectF room = area.adjusted(1, 1, -1, -1), shown = area.adjusted(-1, -1, 1, 1);
        std::vector<QRectF> taken = layout::axisTextBoxes(L, laid.fonts);
        std::set<size_t> placed;
        for (const PlacedLabel& p : L.valueLabels) {
            const ChartLabel& l = chart.chartLabels()[p.label];
            const double shadow = l.border == kBorderShadow ? kLabelShadow : 0;
            taken.push_back(p.box.adjusted(0, 0, shadow, shadow));
            placed.insert(p.label);
        }
        const std::vector<ChartKind::ValueBox> values = L.kind->valueBoxes(chart, L);
        for (size_t i = 0; i < chart.chartLabels().size(); ++i) {
            const ChartLabel& l = chart.chartLabels()[i];
            if (placed.count(i)) continue;
            const auto places =
                L.kind->labelPlaces(chart, L, l.series, l.point, labelFootprint(l, laid.fonts), room, shown);
            if (!places) continue;
            for (const ChartKind::LabelPlace& place : *places) {
                const QRectF& box = place.box;
                bool free = room.contains(box);
                for (const QRectF& t : taken) free = free && !t.intersects(box);
                for (const ChartKind::ValueBox& v : values)
                    free = free && ((v.series == l.series && v.point == l.point) || !v.box.intersects(box));
                EXPECT_FALSE(free) << "\"" << l.text << "\" left out with a free place";
            }
        }
    });
}

// Labels never cost the chart its scale: the value axis reaches further than without labels only
// where a label stands beyond the values' own scale.
TEST_F(LabelCorpus, TheScaleGrowsOnlyForLabelsPlacedBeyondIt)
{
    forEachLayout([](ChartControl& chart, const Target& t, const Laid& laid) {
        const ChartLayout& L = laid.layout;
        if (!L.kind->hasAxes()) return;
        const ChartLayout plain = layOutWithoutLabels(chart, t).layout;
        // A note's line may leave the plot a scale of other steps; it never reaches further.
        if (L.yScale.max <= plain.yScale.max && L.yScale.min >= plain.yScale.min) return;
        const double top = L.mapping.yPixel(plain.yScale.max), bottom = L.mapping.yPixel(plain.yScale.min);
        bool beyond = false;
        for (const PlacedLabel& p : L.valueLabels) beyond = beyond || p.box.top() < top || p.box.bottom() > bottom;
        EXPECT_TRUE(beyond) << "the scale runs " << plain.yScale.min << " to " << plain.yScale.max << " without labels, "
                            << L.yScale.min << " to " << L.yScale.max << " with " << L.valueLabels.size();
    });
}

// A pie keeps its size with labels on: they stand inside it or beside it.
TEST_F(LabelCorpus, APieKeepsItsSizeWithLabels)
{
    int pies = 0;
    forEachLayout([&](ChartControl& chart, const Target& t, const Laid& laid) {
        const ChartLayout& L = laid.layout;
        if (L.kind->hasAxes()) return;
        const ChartLayout plain = layOutWithoutLabels(chart, t).layout;
        ASSERT_EQ(L.pies.size(), plain.pies.size());
        // The note's line may take some height from the pie's box (a tilted pie's height is its
        // two radii tilted and its rim).
        const double noted = L.note.isEmpty() == plain.note.isEmpty() ? 0 : L.note.height() + 4;
        for (size_t i = 0; i < L.pies.size(); ++i, ++pies) {
            const PieGeometry& pie = L.pies[i];
            const double heightPerRadius = (2 * pie.ry + pie.rim) / pie.rx;
            EXPECT_NEAR(pie.rx, plain.pies[i].rx, noted / heightPerRadius + 1e-6);
        }
    });
    EXPECT_GT(pies, 0);
}

// The note stands whole where it is read: the legend never covers it, and only a window is asked
// to be enlarged.
TEST_F(LabelCorpus, TheNoteIsWholeAndSaysWhatItsMediumCanDo)
{
    forEachLayout([](ChartControl&, const Target& t, const Laid& laid) {
        const ChartLayout& L = laid.layout;
        const QString note = chartNoteText(L);
        if (note.isEmpty()) return;
        ASSERT_FALSE(L.note.isEmpty()) << note.toStdString();
        const QStringList lines = noteLines(L, laid.fonts.tick);
        EXPECT_EQ(lines.join(QLatin1Char(' ')), note);
        EXPECT_LE(lines.size() * laid.fonts.tick.height, L.note.height() + 0.5) << note.toStdString();
        for (const QString& line : lines) EXPECT_LE(laid.fonts.tick.width(line), L.note.width() + 0.5) << note.toStdString();
        EXPECT_FALSE(L.note.intersects(L.legend)) << note.toStdString();
        EXPECT_EQ(note.endsWith(QStringLiteral(": enlarge the window or View Data")), t.medium == Medium::Screen)
            << note.toStdString();
    });
}

// A caption too long for its line keeps its beginning and ends in a mark, inside the picture.
TEST_F(LabelCorpus, ACutCaptionKeepsItsBeginning)
{
    const std::string caption =
        "January 2026 bookings of the first month of the year, all agents and every office included";
    const Ref<ChartControl> c = madeChart(kBar, {kAgentA}, false, caption);
    const QString whole = QString::fromStdString(caption);
    for (const QSize size : {QSize(kFirstChartWidth, kFirstChartHeight), QSize(600, 400)}) {
        const QString path = dir.filePath("caption.svg");
        exportChart(*c, path.toStdString(), size);
        const test::SvgTexts svg = test::readSvg(path);
        ASSERT_TRUE(svg.error.isEmpty()) << svg.error.toStdString();
        const qsizetype at = svg.texts.indexOf(QRegularExpression(QStringLiteral("January 2026 book.*")));
        ASSERT_GE(at, 0) << "the caption's beginning is gone at " << size.width();
        const QString shown = svg.texts[at];
        EXPECT_TRUE(shown == whole || (shown.endsWith(QChar(0x2026)) && whole.startsWith(shown.chopped(1))))
            << shown.toStdString();
        EXPECT_TRUE(QRectF(QPointF(), QSizeF(size)).contains(svg.boxes[size_t(at)].boundingRect()))
            << shown.toStdString() << " runs out of the picture at " << size.width();
    }
}

// Zoomed out until categories are left unnamed, the chart says so as it does at its first size.
TEST_F(LabelCorpus, CategoriesThinnedByAZoomAreNoted)
{
    for (const int points : {12, 31}) {
        SCOPED_TRACE(std::to_string(points) + " points");
        const Ref<ChartControl> c = makeRef<ChartControl>();
        samples::styleLikeTheChartObject(*c);
        samples::fillTable(*c, 2, points, kBar);
        samples::addPointLabels(*c, points, "Month ");
        for (const bool labels : {false, true}) {
            if (labels) labelEveryValue(*c);
            for (const double scale : {1.0, 0.6, 0.3}) {
                c->setView({scale, 0, 0});
                const ChartFonts fonts(*c);
                const ChartLayout L =
                    computeLayout(*c, QRectF(0, 0, kFirstChartWidth, kFirstChartHeight), fonts, Medium::Screen);
                EXPECT_EQ(L.xLabelsEvery > 1, chartNoteText(L).startsWith(QStringLiteral("Every"))) << scale;
                EXPECT_EQ(chartNoteText(L).isEmpty(), L.note.isEmpty()) << "no room for the note at scale " << scale;
                // Said whole, however much more the zoomed picture has to say.
                EXPECT_EQ(noteLines(L, fonts.tick).join(QLatin1Char(' ')), chartNoteText(L)) << scale;
            }
        }
    }
}

// Bars too narrow for a label inside, all ending at the top of their scale: the scale reaches
// further so that their labels stand over them.
TEST_F(LabelCorpus, TheScaleGrowsWhereLabelsThenStandOverTheValues)
{
    const std::vector<double> level(3, 10);
    const Ref<ChartControl> c = madeChart(kBar, {level, level, level, level, level, level}, false);
    const ChartLayout L = computeLayout(*c, QRectF(0, 0, 800, 600));
    EXPECT_GT(L.yScale.max, 10);
    EXPECT_GT(L.valueLabels.size(), 0u) << chartNoteText(L).toStdString();
}

// The twelve-month chart of two agents has room for every label at 800 x 600.
TEST_F(LabelCorpus, TwelveMonthsOfTwoAgentsAreAllLabelledAt800x600)
{
    for (const bool view3D : {false, true}) {
        const Ref<ChartControl> c = madeChart(kBar, {kAgentA, kAgentB}, view3D);
        const ChartLayout L = computeLayout(*c, QRectF(0, 0, 800, 600));
        EXPECT_EQ(L.labelsWanted, 24);
        EXPECT_EQ(L.valueLabels.size(), 24u) << (view3D ? "3-D: " : "flat: ") << chartNoteText(L).toStdString();
    }
}

}  // namespace
}  // namespace kg
