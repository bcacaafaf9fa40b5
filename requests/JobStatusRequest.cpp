/*
 * Draws the job status chart for the source form's date range. It checks the two date pickers,
 * passes the range to goJobData and lets DrawJobStatus draw from it. It prompts the user when the
 * range is reversed or no jobs are found.
 */
#include "builders/JobStatusBuilder.h"
#include "builders/LateBoundGrid.h"
#include "core/ValueConversion.h"
#include "requests/Operations.h"
#include "requests/Requests.h"
#include "requests/Services.h"
#include "requests/modMain.h"

namespace kg::requests {

using namespace modMain;

void jobStatusRequest(const Operation&, Args&)
{
    ComponentState& state = componentState();
    state.GraphInitialize();
    const Variant from = builders::datePickerValue(state.gvSourceForm, "dtpFromDate");
    const Variant to = builders::datePickerValue(state.gvSourceForm, "dtpToDate");
    // Equal dates pass; only a To date earlier than the From date stops the request, and it stops
    // before the hourglass goes on.
    if (toDouble(to) < toDouble(from)) {
        services().prompter->showMessage(kDatesReversed);
        return;
    }
    HourglassOn();
    state.chartValueFormat = patternOf(TotalForm::Whole);  // counts of jobs
    {
        Args a{builders::datePickerValue(state.gvSourceForm, "dtpFromDate")};
        call(state.goJobData, "SetFromDate", a);
        Args b{builders::datePickerValue(state.gvSourceForm, "dtpToDate")};
        call(state.goJobData, "SetToDate", b);
    }
    if (!builders::DrawJobStatus(state.buildContext(), state.goJobData, state.goAppServices)) services().prompter->showMessage(kNoJobs);
}

}  // namespace kg::requests
