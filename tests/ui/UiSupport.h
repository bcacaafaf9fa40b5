#pragma once
// Small helpers every window test file uses.
#include <string>

namespace kg::test {

// Names each generated case after its table row.
inline constexpr auto byName = [](const auto& info) { return std::string(info.param.name); };

}  // namespace kg::test
