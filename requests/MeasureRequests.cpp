#include "builders/BookingsBuilders.h"
#include "builders/LateBoundGrid.h"
#include "requests/HostOptions.h"
#include "requests/Measures.h"
#include "requests/Operations.h"
#include "requests/Services.h"
#include "requests/modMain.h"

namespace kg::requests {

using namespace modMain;

void measureRequest(const Operation& op, Args&)
{
    ComponentState& state = componentState();
    state.GraphInitialize();
    builders::LateBoundGrid grid(call(state.gvSourceForm, "gridsettings1"));
    const int32_t rows = grid.Rows();
    if (rows == grid.FixedRows()) {
        services().prompter->showMessage(kNoData);
        return;
    }
    // Stored before the dialog: a cancelled choice still leaves the code.
    state.giChartKind = op.requestKind;
    // The host's answer stands for the user's in the host's own requests; the window's Redraw asks.
    chooseAndDrawMeasure(op.requestKind, hostOptions().choice);
}

bool chooseAndDrawMeasure(int16_t requestKind, std::optional<int16_t> answered)
{
    const bool quoteTypes = requestKind == kBookingsRequest;
    const ChoiceDialog dialog = quoteTypes ? ChoiceDialog::QuoteType : ChoiceDialog::Category;
    const int16_t choice = answered ? *answered : services().prompter->chooseData(dialog);
    if (choice == kChoiceCancelled) return false;
    HourglassOn();
    // No row of the table matches: nothing is drawn.
    if (choice < 0 || choice >= int16_t(kMeasures.size())) return true;
    const Measure& m = kMeasures[size_t(choice)];
    componentState().chartValueFormat = patternOf(m.money ? TotalForm::Dollars : TotalForm::Plain);
    const std::string header = quoteTypes ? m.quoteTypeHeader : m.categoryHeader;
    if (m.column2 == 0)
        builders::DrawBookingsGraph(componentState().buildContext(), header, m.yTitle, m.column1);
    else
        builders::DrawBookingsDualGraph(componentState().buildContext(), header, m.column1, m.column2);
    return true;
}

}  // namespace kg::requests
