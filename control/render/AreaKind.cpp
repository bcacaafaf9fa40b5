// Area charts: each series' line with the area down to its axis' base filled, the larger behind.
#include "control/render/CartesianKind.h"

namespace kg::control {

namespace {
class AreaKind final : public LinesKind {
public:
    const char* name() const override { return "Area chart"; }
    SheetChartType sheetChartType() const override { return SheetChartType::Areas; }

protected:
    bool filled() const override { return true; }
};
}  // namespace

const ChartKind& areaKind()
{
    static const AreaKind kind;
    return kind;
}

}  // namespace kg::control
