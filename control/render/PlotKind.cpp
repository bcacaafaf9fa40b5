// Plot charts: a line through each series' points, with markers while they are few.
#include "control/render/CartesianKind.h"

namespace kg::control {

namespace {
class PlotKind final : public LinesKind {
public:
    const char* name() const override { return "Line chart"; }
    SheetChartType sheetChartType() const override { return SheetChartType::Lines; }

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
