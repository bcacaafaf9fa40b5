#pragma once
// Interactive view state: scale, move and graphics zoom of the chart inside the chart area. A
// graphics zoom is one more scale and move, so these three numbers hold all of it. Identity when
// scale is 1 and offsets 0.
#include "control/model/ValueEquality.h"

namespace kg::control {

struct ViewState {
    double scale = 1.0;                 // about the chart area's centre
    double offsetX = 0, offsetY = 0;    // in chart area fractions
    bool isIdentity() const { return scale == 1.0 && offsetX == 0 && offsetY == 0; }
};
KG_VALUE_EQUALITY(ViewState, v.scale, v.offsetX, v.offsetY)

}  // namespace kg::control
