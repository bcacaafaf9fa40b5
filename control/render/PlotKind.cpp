// Plot charts: a line through each series' points, with markers while they are few.
#include "control/render/CartesianKind.h"
#include "control/render/PaintContext.h"

namespace kg::control {

namespace {
class PlotKind final : public LinesKind {
public:
    const char* name() const override { return "Line chart"; }
    SheetChartType sheetChartType() const override { return SheetChartType::Lines; }

    // A stretch of the line with its marker; in 3-D the ribbon's face, as the bars show theirs.
    void paintSwatch(const PaintContext& ctx, const LegendItem& item, bool shown) const override
    {
        if (!ctx.layout.slab.isNull()) return ChartKind::paintSwatch(ctx, item, shown);
        paintLineSwatch(ctx, item.swatch, item.series, shown);
    }

protected:
    bool filled() const override { return false; }
};
}  // namespace

const ChartKind& plotKind()
{
    static const PlotKind kind;
    return kind;
}

}  // namespace kg::control
