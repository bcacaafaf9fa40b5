#pragma once
// The user's regional formats, in the only places that follow them: the decimal separator of the
// "$0.00" pattern, text cells of a value table read as numbers, and the date separator of the
// "DD/MM/YYYY" pattern. Every other number text is written and read with a period whatever the
// locale. The separators are plain UTF-8 texts, set once from the process's locale by the layer
// that knows it, into the environment in use (core/Environment.h); the default is the neutral format.
#include <string>

#include "core/Variant.h"

namespace kg {

struct RegionalFormat {
    std::string decimalSeparator = ".";
    std::string groupSeparator = ",";
    std::string dateSeparator = "/";
};

const RegionalFormat& regionalFormat();
void setRegionalFormat(RegionalFormat format);

// A value as a number the way the platform converts a table cell under the user's number format:
// a text may use the locale's decimal separator and its digit grouping between digits; anything
// else converts as toDouble() does, with its errors.
double regionalNumber(const Variant& value);

// A number as the user sees it in a host's grid: toText() with the locale's decimal separator.
std::string regionalText(double value);

}  // namespace kg
