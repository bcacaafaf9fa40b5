#include "apps/cli/Phases.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sys/resource.h>

namespace kg::cli {

void markPhase(const char* name)
{
    // Asked each time (a few calls a run) rather than kept in a variable of the process.
    if (!std::getenv("KARSTGRAPH_PHASES")) return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    std::fprintf(stderr, "karstgraph phase %s %lld %ld\n", name,
                 static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec, use.ru_minflt);
}

}  // namespace kg::cli
