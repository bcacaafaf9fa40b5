#pragma once
// A chart label (value label): attached to a data point, drawn as a box offset from the point and
// connected to it.
#include <cstdint>
#include <string>

#include "control/model/ChartCodes.h"
#include "control/model/OleColor.h"
#include "control/model/ValueEquality.h"

namespace kg::control {

struct ChartLabel {
    std::string name;
    std::string text;
    int attachMethod = 0;  // an AttachMethod
    int32_t series = 0;
    int32_t point = 0;
    int anchor = 0;      // 0: automatic placement around the point
    int offset = 0;      // distance from the point, in pixels at 96 dpi
    bool isConnected = false;
    int border = 0;      // a BorderStyleCode
    int borderWidth = 0;
    OleColor backgroundColor = 0xFFFFFF;
};
KG_VALUE_EQUALITY(ChartLabel, v.name, v.text, v.attachMethod, v.series, v.point, v.anchor, v.offset, v.isConnected,
                  v.border, v.borderWidth, v.backgroundColor)

}  // namespace kg::control
