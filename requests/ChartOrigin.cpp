#include "requests/ChartOrigin.h"

#include "builders/LateBoundGrid.h"
#include "core/Error.h"
#include "core/ValueConversion.h"
#include "requests/ComponentState.h"
#include "requests/Operations.h"

namespace kg::requests {

namespace {

// A date picker's value as a date serial, when it holds a date or a number.
std::optional<double> pickedDate(const Variant& form, const char* picker)
{
    try {
        const Variant value = builders::datePickerValue(form, picker);
        if (value.type() == VarType::Date) return value.dateSerial();
        if (value.isNumeric()) return toDouble(value);
    } catch (const Error&) {
        // A form without the picker: the About sheet names no date.
    }
    return std::nullopt;
}

}  // namespace

control::ChartOrigin chartOrigin()
{
    const ComponentState& state = componentState();
    control::ChartOrigin origin;
    if (const Operation* op = state.chartDrawnBy) origin.request = op->name;
    origin.valueFormat = state.chartValueFormat;
    if (state.gvSourceForm.isObject()) {
        origin.from = pickedDate(state.gvSourceForm, "dtpFromDate");
        origin.to = pickedDate(state.gvSourceForm, "dtpToDate");
    }
    return origin;
}

}  // namespace kg::requests
