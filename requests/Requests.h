#pragma once
// The chart requests of cTavixGraph, as the handlers of their rows (requests/Operations.h). Each
// begins with GraphInitialize and ends with a chart shown, a message box, or an error for the host.
#include <cstdint>
#include <optional>

#include "core/Dispatch.h"

namespace kg {
struct Operation;
}

namespace kg::requests {

// The grid series requests: the grid, header, total form, Y title and builder of the row's series.
void gridRequest(const Operation& op, Args& args);
// The measure-choice requests: bookings by quote type, and sales declaration / service categories.
void measureRequest(const Operation& op, Args& args);
void jobStatusRequest(const Operation& op, Args& args);

// Shows the data choice dialog of a measure request (kBookingsRequest or kCategoryRequest) and draws
// the chosen measure; the window's Redraw repeats exactly this. An `answered` choice is taken
// without a dialog. Returns false when the choice was cancel.
bool chooseAndDrawMeasure(int16_t requestKind, std::optional<int16_t> answered = std::nullopt);

// The fixed texts of the component's own message boxes.
constexpr const char* kNoData = "There is no data to work with";
constexpr const char* kDatesReversed = "The FromDate must be less than or equal to the ToDate";
constexpr const char* kNoJobs = "No jobs were found in that date range";

}  // namespace kg::requests
