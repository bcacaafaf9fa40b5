/*
 * Sends each warning to the sink held in the current environment, or to stderr with a fixed prefix
 * when no sink is set.
 */
#include "core/Warning.h"

#include "core/Environment.h"

#include <cstdio>
#include <utility>

namespace kg {

void warn(const std::string& text)
{
    if (const WarningSink& sink = environment().warnings)
        sink(text);
    else
        std::fprintf(stderr, "KarstGraph warning: %s\n", text.c_str());
}

WarningSink setWarningSink(WarningSink sink) { return std::exchange(environment().warnings, std::move(sink)); }

}  // namespace kg
