#pragma once
// Colours as the chart object writes them: a Windows colour value, red in the lowest byte, then
// green, then blue.
#include <cstdint>

namespace kg::control {

using OleColor = uint32_t;
constexpr int redOf(OleColor c) { return int(c & 0xFF); }
constexpr int greenOf(OleColor c) { return int((c >> 8) & 0xFF); }
constexpr int blueOf(OleColor c) { return int((c >> 16) & 0xFF); }

}  // namespace kg::control
