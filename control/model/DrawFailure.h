#pragma once
// A request that failed after it had changed the chart: the window shows this in place of a
// chart that would be empty or stale.
#include <cstdint>
#include <string>

namespace kg::control {

struct DrawFailure {
    int32_t number = 0;
    std::string description;
};

}  // namespace kg::control
