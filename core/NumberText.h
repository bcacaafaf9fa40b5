#pragma once
// Number texts as the run-time library writes them. Every number text comes from numberText().
#include <string>

#include "core/Variant.h"

namespace kg {

// Number text with a sign position: " 12.5", " 0", "-3", " 0.3" (for 0.1 + 0.2), " 1E+16".
// Period as decimal point, no grouping, at most 15 significant digits with trailing zeros dropped,
// a 0 before the point; exponent form only where 15 digits cannot show the value plainly.
std::string numberText(double value);
// The same for a value: numbers as they are, a text first converted by toDouble();
// Null raises Error 94, an object or array Error 13.
std::string numberText(const Variant& value);

// The number text without its sign position ("12.5", "-3"), as CStr and messages write a number.
std::string unsignedPositionText(double value);

}  // namespace kg
