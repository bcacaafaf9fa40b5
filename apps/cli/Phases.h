#pragma once
// Where a headless render spends its time, for the start-up benchmark (bench/bench_startup.cpp):
// with KARSTGRAPH_PHASES set, the end of each phase is written to stderr as
// "karstgraph phase NAME NANOSECONDS FAULTS" (the monotonic clock; the pages faulted in so far), so
// that the process that started the tool, having read the same clock before, can split the whole
// run. Without it nothing is written.
namespace kg::cli {

void markPhase(const char* name);

}  // namespace kg::cli
