#pragma once
// Formatting by pattern, for the patterns the component uses: "$0.00", "0" and "DD/MM/YYYY".
#include <string>
#include <string_view>

#include "core/Variant.h"

namespace kg {

// Numbers round halves away from zero on their 15-digit decimal form (2.675 -> "$2.68",
// -3.25 -> "-$3.25", -7.6 -> "-8"). A numeric text is formatted as its number; another text is
// returned unchanged; Null raises Error 94. A date pattern formats a Date (or a number as a date serial).
// The currency separator and the date separator are the user's (core/Regional.h).
std::string formatPattern(const Variant& value, std::string_view pattern);

}  // namespace kg
