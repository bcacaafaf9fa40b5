// The karstgraph tool: a table of commands. describe, register and unregister need no application
// object and start at once; render and gallery make their own.
#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>

#include "apps/cli/Commands.h"
#include "apps/cli/EndSignals.h"
#include "apps/cli/GuidText.h"
#include "apps/cli/Phases.h"
#include "karstgraph/karstgraph.h"

namespace {

namespace fs = std::filesystem;

struct Command {
    const char* name;
    const char* arguments;
    const char* summary;
    int (*run)(int argc, char** argv, kg::cli::EndSignals& ending);
};

const Command kCommands[] = {
    {"describe", "", "print the class, its ids, programmatic name and operations", runDescribe},
    {"register", "[--system] [--library PATH]", "record the component in this user's registration file", runRegister},
    {"unregister", "[--system]", "remove the component's entries from this user's registration file", runUnregister},
    {"render", "FORM.json REQUEST ... -o OUT", "run one chart request and write the chart to an image",
     runRender},
    {"gallery", "OUTDIR", "draw every chart of the sample data, with an index page", runGallery},
};

// --system: the file kept for every user instead of this user's.
std::string registryFile(bool system)
{
    char path[4096];
    return KG_SUCCEEDED(KGGetRegistryFile(system ? 1 : 0, path, sizeof path)) ? std::string(path) : std::string();
}

void printUsage(std::FILE* to)
{
    std::fprintf(to, "usage: karstgraph COMMAND [ARGUMENTS]\n\ncommands:\n");
    for (const Command& c : kCommands) {
        const std::string call = std::string(c.name) + (*c.arguments ? " " : "") + c.arguments;
        std::fprintf(to, "  %-40s %s\n", call.c_str(), c.summary);
    }
    std::fprintf(to, "\n'karstgraph COMMAND --help' tells more about a command.\n"
                     "The registration file is %s\n"
                     "($KARSTGRAPH_REGISTRY overrides it).\n",
                 registryFile(false).c_str());
}

bool isHelp(const char* arg) { return std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0; }

// The library this program runs with, as the loader found it, its folder without links (/lib is
// /usr/lib on a merged system) and its name as the loader took it (the soname, which outlives an
// upgrade). The tool is a position-independent program: an entry point's address is the library's.
fs::path defaultLibrary()
{
    Dl_info info;
    if (dladdr(reinterpret_cast<const void*>(&KGRegisterServerIn), &info) == 0 || !info.dli_fname) return {};
    std::error_code ec;
    const fs::path loaded = fs::absolute(info.dli_fname, ec);
    const fs::path folder = fs::canonical(loaded.parent_path(), ec);
    return ec ? loaded : folder / loaded.filename();
}


}  // namespace

int runRegister(int argc, char** argv, kg::cli::EndSignals&)
{
    const char* usage = "usage: karstgraph register [--system] [--library PATH]\n"
                        "  --system   record it for every user (the first of $XDG_CONFIG_DIRS, else /etc/xdg)\n"
                        "  --library  the shared library to record (default: the one this program runs with)\n";
    fs::path library = defaultLibrary();
    bool system = false;
    for (int i = 0; i < argc; ++i) {
        if (isHelp(argv[i])) {
            std::fputs(usage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--system") == 0) {
            system = true;
            continue;
        }
        if (std::strcmp(argv[i], "--library") == 0 && i + 1 < argc && *argv[i + 1]) {
            library = argv[++i];
            continue;
        }
        std::fprintf(stderr, "karstgraph register: unexpected argument \"%s\"\n%s", argv[i], usage);
        return 2;
    }
    std::error_code ec;
    library = fs::absolute(library, ec).lexically_normal();
    if (ec || !fs::is_regular_file(library, ec)) {
        std::fprintf(stderr, "karstgraph register: there is no library at %s; name it with --library PATH\n",
                     library.c_str());
        return 1;
    }
    const std::string file = registryFile(system);
    KGErrorInfo err;
    if (KG_FAILED(KGRegisterServerIn(library.c_str(), file.c_str(), &err))) {
        std::fprintf(stderr, "karstgraph register: %s\n", err.description);
        return 1;
    }
    std::printf("Registered %s %s as %s in %s\n", KG_PROGID, kg::cli::guidText(KG_CLSID_cTavixGraph).c_str(),
                library.c_str(), file.c_str());
    return 0;
}

int runUnregister(int argc, char** argv, kg::cli::EndSignals&)
{
    const bool system = argc == 1 && std::strcmp(argv[0], "--system") == 0;
    if (argc > 0 && !system) {
        const bool help = isHelp(argv[0]);
        std::fprintf(help ? stdout : stderr, "usage: karstgraph unregister [--system]\n");
        return help ? 0 : 2;
    }
    const std::string file = registryFile(system);
    KGErrorInfo err;
    if (KG_FAILED(KGUnregisterServerIn(file.c_str(), &err))) {
        std::fprintf(stderr, "karstgraph unregister: %s\n", err.description);
        return 1;
    }
    std::printf("Unregistered %s %s from %s\n", KG_PROGID, kg::cli::guidText(KG_CLSID_cTavixGraph).c_str(), file.c_str());
    return 0;
}

int main(int argc, char** argv)
{
    kg::cli::EndSignals ending;
    kg::cli::markPhase("load");
    if (argc < 2) {
        printUsage(stderr);
        return 2;
    }
    if (isHelp(argv[1]) || std::strcmp(argv[1], "help") == 0) {
        printUsage(stdout);
        return 0;
    }
    for (const Command& c : kCommands)
        if (std::strcmp(argv[1], c.name) == 0) {
            int status = 1;
            try {
                status = c.run(argc - 2, argv + 2, ending);
            } catch (const std::bad_alloc&) {
                // The component says it for its own calls; the tool's own work says it here.
                std::fputs("karstgraph: Out of memory\n", stderr);
            }
            // A write refused because a signal is ending the run returns here: the signal's end
            // (its folders removed, 128 + the signal) is the run's, so it waits for that.
            const std::lock_guard<std::mutex> ended(ending.guard());
            return status;
        }
    std::fprintf(stderr, "karstgraph: unknown command \"%s\"\n\n", argv[1]);
    printUsage(stderr);
    return 2;
}
