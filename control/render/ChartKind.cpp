/*
 * Holds what the chart kinds share: the choice of kind from a chart type code, and the base
 * versions of the legend swatch, the series noun, the value name and the data-table texts that a
 * kind may override.
 */
#include "control/render/ChartKind.h"

#include <QPainter>
#include <algorithm>
#include <utility>

#include "control/render/ChartDataTable.h"
#include "control/render/ChartText.h"
#include "control/render/Colors.h"
#include "control/render/PaintContext.h"
#include "control/render/SeriesMarks.h"

namespace kg::control {

const ChartKind& chartKindOf(int16_t chartType)
{
    // One row per chart type code with a kind of its own; every other code is drawn as bars.
    static const std::pair<int16_t, const ChartKind& (*)()> kKinds[] = {
        {kPlot, plotKind},
        {kPie, pieKind},
        {kArea, areaKind},
    };
    // A linear search over the three listed codes; any code not found falls through to bars.
    for (const auto& [code, kind] : kKinds)
        if (code == chartType) return kind();
    return barKind();
}

// A box of the series' fill, with its texture when the chart has patterns, and its outline.
void ChartKind::paintSwatch(const PaintContext& ctx, const LegendItem& item, bool shown) const
{
    QPainter& p = ctx.painter;
    const QColor fill = seriesColor(item.series);
    p.setPen(ctx.thinPen(shown ? seriesOutline(ctx.chart, item.series) : switchedOffGrey(), 0.75));
    p.setBrush(shown ? fill : QColor(Qt::white));
    p.drawRect(item.swatch);
    // A switched-off series keeps its white box and grey outline with no texture; with patterns,
    // the texture is painted over the fill and the outline drawn again with no brush so it stays
    // on top.
    if (!shown || !ctx.chart.group1().patterns) return;
    paintTexture(ctx, shapeOf(item.swatch), seriesMark(item.series).texture, fill);
    p.setBrush(Qt::NoBrush);
    p.drawRect(item.swatch);
}

const char* ChartKind::seriesNoun(bool many) const
{
    (void)many;
    // A kind using this default names series the same whether one or many.
    return "series";
}

QString ChartKind::valueName(const ChartControl& chart, const ChartHit& hit) const
{
    const ChartGroup& g = chart.group1();
    // Missing labels become numbered names, and each is isolated when it could turn the text
    // around it.
    const QString series = isolatedIfTurning(labelOrNumbered(g.seriesLabels, hit.series, "Series"));
    const QString point = isolatedIfTurning(labelOrNumbered(g.pointLabels, hit.point, "Point"));
    return series + QStringLiteral(", ") + point + QStringLiteral(": ") + valueForPeople(hit.value);
}

std::vector<QString> ChartKind::textsFor(const std::vector<std::string>& labels, int32_t count)
{
    std::vector<QString> texts;
    // A negative count reserves nothing, and the loop then adds no text.
    texts.reserve(size_t(std::max(0, count)));
    for (int32_t s = 1; s <= count; ++s)
        texts.push_back(size_t(s) <= labels.size() ? displayText(labels[size_t(s - 1)]) : QString());
    return texts;
}

std::vector<QString> ChartKind::legendTexts(const ChartControl& chart) const
{
    return textsFor(chart.group1().seriesLabels, chart.data().seriesCount());
}

// By default every point of the longest series is a column; the data table pads shorter series
// with empty cells.
int32_t ChartKind::chartedPoints(const ChartControl& chart) const { return chart.data().mostPoints(); }

std::vector<QString> ChartKind::dataColumns(const ChartControl& chart, int32_t columns,
                                            const std::vector<QString>& legend) const
{
    (void)legend;
    std::vector<QString> captions;
    for (int32_t p = 1; p <= columns; ++p)
        captions.push_back(spreadsheetText(labelAt(chart.group1().pointLabels, p), "Point", p));
    return captions;
}

}  // namespace kg::control
