#include <cmath>

#include "builders/LateBoundGrid.h"
#include "requests/Operations.h"
#include "requests/Services.h"
#include "requests/modMain.h"
#include "core/FormatPattern.h"
#include "core/NumberText.h"
#include "core/ValueConversion.h"
#include "core/Error.h"
#include "core/Regional.h"

namespace kg::requests {

using namespace modMain;

namespace {

// A text total is read as the user's desktop reads a number text: with the locale's decimal
// separator and digit grouping ("1234,5" is 1234.5 in German). A text that is no number there
// fails the plain form (Type mismatch) and is written as it stands by a pattern.
Variant totalAsNumber(const Variant& total, TotalForm form)
{
    if (total.type() != VarType::String) return total;
    try {
        return Variant(regionalNumber(total));
    } catch (const Error& e) {
        if (e.number() != errc::TypeMismatch || form == TotalForm::Plain) throw;
        return total;
    }
}

// A total that is no finite number has no number text a reader could take for it ("NaN", "inf"):
// it fails the request, as an arithmetic overflow fails on the host's desktop.
void requireFiniteTotal(const Variant& total)
{
    if (!total.isNumeric()) return;
    const double value = toDouble(total);
    if (std::isnan(value)) throw Error::overflow("the total is not a number (NaN)");
    if (std::isinf(value))
        throw Error::overflow(std::string("the total is ") + (value > 0 ? "" : "minus ") + "infinity");
}

std::string writeTotal(const Variant& given, TotalForm form)
{
    const Variant total = totalAsNumber(given, form);
    requireFiniteTotal(total);
    return form == TotalForm::Plain ? numberText(total) : formatPattern(total, patternOf(form));
}

}  // namespace

void gridRequest(const Operation& op, Args& args)
{
    // lNumSeries is a 32-bit whole number: a value of another type is coerced as the caller's
    // automation layer would, failing with Type mismatch or Overflow.
    const int32_t numSeries = toLong(args[0]);
    const Variant& total = args[1];
    const GridSeries& series = op.series;
    ComponentState& state = componentState();
    state.GraphInitialize();
    const Variant gridObject = call(state.gvSourceForm, series.grid);
    builders::LateBoundGrid grid(gridObject);
    // Both halves are evaluated, the grid's Rows before its FixedRows.
    const bool noTotal = total.isEmpty();
    const int32_t rows = grid.Rows();
    const bool noRows = rows == grid.FixedRows();
    if (noTotal || noRows) {
        services().prompter->showMessage(kNoData);
        return;
    }
    state.giChartKind = op.requestKind;
    state.chartValueFormat = patternOf(series.total);
    HourglassOn();
    series.builder(state.buildContext(),
                   {gridObject, series.header + writeTotal(total, series.total), series.yTitle, numSeries});
}

}  // namespace kg::requests
