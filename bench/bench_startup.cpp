// The whole `karstgraph render` process, split: each iteration starts the tool as a user would
// (W1: a 10 x 12 bar chart at 800 x 600 to PNG) with KARSTGRAPH_PHASES set, and takes the time from
// just before the start to the exit apart by the phase ends the tool writes (apps/cli/Phases.h):
// load (start to main: the loader and static set-up), application object, form and component,
// fonts, request (chart window and its chart), export (paint, encode and write, one call of the C
// surface), unload, exit.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

int64_t nowNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

struct Workload {
    fs::path folder, tool;
    std::vector<std::string> argv;
};

// The W1 report of the reference charts: 10 series of 12 months, whole numbers 0..1000.
const Workload& workload()
{
    static const Workload w = [] {
        Workload w;
        w.folder = fs::temp_directory_path() / "kg-bench-startup";
        fs::create_directories(w.folder);
        w.tool = fs::read_symlink("/proc/self/exe").parent_path() / "karstgraph";
        std::mt19937 rng(20240501);
        static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
        std::ostringstream form;
        form << "{\"grid1\": {\"fixedRows\": 1, \"cells\": [[\"Series\"";
        for (const char* m : months) form << ", \"" << m << "\"";
        form << ", \"Total\"]";
        long total = 0;
        for (int s = 1; s <= 10; ++s) {
            form << ", [\"Series " << s << "\"";
            long sum = 0;
            for (int m = 0; m < 12; ++m) {
                const int v = int(rng() % 1001);
                sum += v;
                form << ", \"" << v << "\"";
            }
            total += sum;
            form << ", \"" << sum << "\"]";
        }
        form << "]}}";
        std::ofstream(w.folder / "w1.json") << form.str();
        std::ofstream(w.folder / "w1.ini") << "[Tavix]\n2dCharts\\View3D=0\n2dCharts\\Style=Bar\n2dCharts\\LabelsOnDefault=0\n";
        w.argv = {w.tool.string(), "render", (w.folder / "w1.json").string(), "GenerateChart_PropGraph1",
                  "--series", "10", "--total", std::to_string(total), "--settings", (w.folder / "w1.ini").string(),
                  "--size", "800x600", "-o", (w.folder / "w1.png").string()};
        return w;
    }();
    return w;
}

// One run: the phase ends as nanoseconds since the start, in the order written, "exit" last, and
// the pages the process faulted in (on a virtual machine each costs some microseconds).
std::vector<std::pair<std::string, int64_t>> runOnce(std::string& error, long& faults)
{
    const Workload& w = workload();
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        error = "no pipe";
        return {};
    }
    std::vector<char*> argv;
    for (const std::string& a : w.argv) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const int64_t start = nowNs();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFds[1], 2);
        close(pipeFds[0]);
        close(pipeFds[1]);
        setenv("KARSTGRAPH_PHASES", "1", 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("XDG_CONFIG_HOME", (w.folder / "config").c_str(), 1);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(pipeFds[1]);
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = read(pipeFds[0], buf, sizeof buf)) > 0;) text.append(buf, size_t(n));
    close(pipeFds[0]);
    int status = 0;
    rusage use{};
    wait4(pid, &status, 0, &use);
    faults = use.ru_minflt + use.ru_majflt;
    const int64_t end = nowNs();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = "the render failed: " + text;
        return {};
    }
    std::vector<std::pair<std::string, int64_t>> phases;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        char name[32];
        long long at = 0;
        if (std::sscanf(line.c_str(), "karstgraph phase %31s %lld", name, &at) == 2) phases.emplace_back(name, at - start);
    }
    phases.emplace_back("exit", end - start);
    return phases;
}

void BM_RenderProcess(benchmark::State& state)
{
    std::map<std::string, double> sums;
    std::vector<std::string> order;
    double faults = 0;
    for (auto _ : state) {
        std::string error;
        long runFaults = 0;
        const auto phases = runOnce(error, runFaults);
        faults += double(runFaults);
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
        int64_t previous = 0;
        for (const auto& [name, at] : phases) {
            if (!sums.count(name)) order.push_back(name);
            sums[name] += double(at - previous) / 1e6;
            previous = at;
        }
    }
    for (const std::string& name : order) state.counters[name + "_ms"] = sums[name] / double(state.iterations());
    state.counters["page_faults"] = faults / double(state.iterations());
}
BENCHMARK(BM_RenderProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
