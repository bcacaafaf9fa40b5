#pragma once
// The operations every request uses besides the shared state (requests/ComponentState.h): the
// request codes giChartKind holds and the busy pointer.
#include <cstdint>

#include "requests/ComponentState.h"

namespace kg::modMain {

// The request codes giChartKind holds.
enum RequestKind : int16_t {
    kNoRequest = 0,         // before the first request
    kBookingsRequest = 1,   // bookings by quote type
    kCategoryRequest = 2,   // sales declaration and service categories
    kYearlyRequest = 3,
    kPropGraphRequest = 4,
    kHourlyRequest = 5,
};

// Busy pointer on and off; not nested: one off clears any number of ons.
void HourglassOn();
void HourglassOff();

}  // namespace kg::modMain
