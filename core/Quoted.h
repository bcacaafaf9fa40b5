#pragma once
// Texts quoted for messages.
#include <cstddef>
#include <string>
#include <string_view>

namespace kg {

// A text quoted for a message: in double quotes, cut after its first kMostQuoted bytes (and its
// length told), so that a bad value of any size gives a message of a few lines.
constexpr size_t kMostQuoted = 100;
std::string quoted(std::string_view text);

}  // namespace kg
