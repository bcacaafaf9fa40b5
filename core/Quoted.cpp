#include "core/Quoted.h"

namespace kg {

std::string quoted(std::string_view text)
{
    if (text.size() <= kMostQuoted) return "\"" + std::string(text) + "\"";
    // Cut before a character, not inside one.
    size_t cut = kMostQuoted;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return "\"" + std::string(text.substr(0, cut)) + "\"... (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace kg
