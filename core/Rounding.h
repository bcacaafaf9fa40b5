#pragma once
// Whole numbers from Doubles, as CInt and CLng round them.
#include <cstdint>

namespace kg {

// Halves round to the even neighbour; out of range raises Error 6.
int16_t roundToInteger(double value);
int32_t roundToLong(double value);

}  // namespace kg
