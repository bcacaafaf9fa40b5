#include "core/Warning.h"

#include <cstdio>
#include <utility>

namespace kg {

namespace {
WarningSink g_sink;
}

void warn(const std::string& text)
{
    if (g_sink)
        g_sink(text);
    else
        std::fprintf(stderr, "KarstGraph warning: %s\n", text.c_str());
}

WarningSink setWarningSink(WarningSink sink) { return std::exchange(g_sink, std::move(sink)); }

}  // namespace kg
