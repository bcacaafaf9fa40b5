#pragma once
// Values converted to numbers and texts with the run-time library's rules that the charts and the
// stored settings rely on: CDbl, CInt, CLng and CStr, and the drawing's comparison with "".
#include <cstdint>
#include <string>

#include "core/Variant.h"

namespace kg {

// Variant to number, as CDbl / CInt / CLng: Empty gives 0, Boolean True -1, a Date its serial,
// a text must be a number in full (surrounding blanks allowed) or Error 13; Null raises Error 94.
double toDouble(const Variant& value);
int16_t toInteger(const Variant& value);
int32_t toLong(const Variant& value);

// Variant to text, as CStr: numbers without the sign blank ("12.5", "-3"), Empty "", Boolean
// "True"/"False", a Date as "DD/MM/YYYY" (with the time when it has one); Null raises Error 94.
std::string toText(const Variant& value);

// `value <> ""` as the drawing compares a cell: true for every number, false for Empty and "",
// and false for Null (the comparison gives Null, which is not True).
bool differsFromEmptyText(const Variant& value);

}  // namespace kg
