#pragma once
// Print options as the control's print operation receives them.
#include <cstdint>

namespace kg::control {

// The codes the chart object prints with: our printer ignores them and always fits the chart,
// as it is shown, to one landscape page.
enum PrintCode : int32_t {
    kPrintFormatChart = 3,  // the format the chart object asks for
    kPrintScaleChart = 4,   // the scaling the chart object asks for
};

// A zero rectangle is the whole page.
struct PrintRequest {
    int32_t format = 0;
    int32_t scale = 0;
    int32_t left = 0, top = 0, width = 0, height = 0;
};

}  // namespace kg::control
