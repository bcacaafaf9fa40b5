// karstgraph render: runs one request through the component's C surface, as every host does (the
// form file's form as SourceForm, the request by its dispatch id, the chart window offscreen with
// nobody to answer its prompts), and writes what the window shows with the surface's entry points.
#include <QApplication>
#include <QFontMetrics>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "apps/cli/Commands.h"
#include "apps/cli/FontConfigAhead.h"
#include "apps/cli/Phases.h"
#include "apps/cli/RequestRunner.h"

namespace {

constexpr int kWritten = 0, kFailed = 1, kUsage = 2, kMessage = 3;

const char* const kUsageText =
    "usage: karstgraph render FORM.json REQUEST [--series N] [--total VALUE|empty] [--choice N]\n"
    "                         [--settings FILE.ini] [--jobs FILE.db] [--size WxH] [--scale N]\n"
    "                         [--fail OPERATION:N] -o OUT.png|OUT.svg|OUT.pdf|OUT.csv|OUT.xlsx [--page A4|Letter]\n"
    "                         [--print [--printer NAME]] [--labels] [--patterns]\n"
    "  REQUEST   one of the thirteen GenerateChart_* requests, e.g. GenerateChart_PropGraph1\n"
    "  --series  lNumSeries (default: the grid's data rows)\n"
    "  --total   vTotal: a number, or 'empty' for an Empty total (default 0)\n"
    "  --choice  answer of the data choice dialog: 0 to 6, or -99 to cancel (measure requests only)\n"
    "  --scale   N times the pixels of --size with the same layout, 1 to 4 (PNG; SVG and PDF are sharp)\n"
    "  --jobs    the jobs database: a file, or a PostgreSQL connection URI or string\n"
    "            (default: the form file's \"jobsDatabase\")\n"
    "  --page    with -o OUT.pdf: the page that printing lays out on that paper, not the window's picture\n"
    "  --print   print as the chart window's Print Chart (F8) does, to the default printer or --printer;\n"
    "            -o is then optional\n"
    "  --labels  value labels on this chart, whatever the settings' stored style (which stays as it is)\n"
    "  --patterns  series carry textures, markers and dashes besides colours, whatever the stored style says\n"
    "  --fail    the host fails the N-th call of OPERATION, e.g. Grid.textmatrix:3 or Settings.WriteSetting:1\n"
    "            (repeatable; operations as kind.member: AppServices, Settings, JobData, Form, Grid,\n"
    "            Picker, List, Factory; an unknown one is refused with the list)\n"
    "exit status: 0 chart written (and printed), 1 request or printing failed (or the chart window's settings could not be saved),\n"
    "             2 bad usage or input, 3 a message instead of a chart\n";

struct Options {
    std::string form, output, settings, jobs, page, printer;
    bool print = false;
    bool patterns = false;
    bool labels = false;
    std::vector<std::string> failures;  // OPERATION:N, for the host option "fail"
    kg::cli::RequestCall call;
    int width = 800, height = 600;
    int scale = 1;
};

int usage(const std::string& problem)
{
    std::fprintf(stderr, "karstgraph render: %s\n%s", problem.c_str(), kUsageText);
    return kUsage;
}

// A bad argument of any size gives a message of a few lines: quoted, cut after 100 bytes (before
// a character, not inside one) with its length told.
std::string inQuotes(const std::string& text)
{
    constexpr size_t kMost = 100;
    if (text.size() <= kMost) return "\"" + text + "\"";
    size_t cut = kMost;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return "\"" + text.substr(0, cut) + "\"... (" + std::to_string(text.size()) + " bytes)";
}

bool endsWithNoCase(const std::string& text, const std::string& end)
{
    if (text.size() < end.size()) return false;
    for (size_t i = 0; i < end.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[text.size() - end.size() + i])) != end[i]) return false;
    return true;
}

// The files the C surface writes a chart to, by extension (karstgraph.h, KGExportChart).
bool isExportFormat(const std::string& path)
{
    for (const char* extension : {".png", ".svg", ".pdf", ".csv", ".xlsx"})
        if (endsWithNoCase(path, extension)) return true;
    return false;
}

// The papers of KGPrintChartToFile.
bool isPrintPage(const std::string& page)
{
    std::string lower;
    for (char c : page) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower == "a4" || lower == "letter";
}

template <class T>
bool parseWhole(std::string_view text, T& out)
{
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size();
}

// "WxH", each side a whole number in range; a side too large for any integer is out of range too.
bool parseSize(const char* text, int& width, int& height)
{
    const std::string_view v(text);
    const size_t x = v.find('x');
    return x != std::string_view::npos && parseWhole(v.substr(0, x), width) && parseWhole(v.substr(x + 1), height) &&
           width >= 16 && height >= 16 && width <= KG_MOST_EXPORT_SIDE && height <= KG_MOST_EXPORT_SIDE;
}

// A number as the request would read it from text, or none.
std::optional<double> numberOf(const char* text)
{
    KGVariant v, number;
    KGVariantInit(&v);
    KGVariantInit(&number);
    KGErrorInfo err;
    std::optional<double> value;
    if (KG_SUCCEEDED(KGVariantSetString(&v, text)) && KG_SUCCEEDED(KGVariantChangeType(&number, &v, KG_VT_R8, &err)))
        value = number.dblVal;
    KGVariantClear(&v);
    return value;
}

// Returns an exit status when the arguments are unusable.
std::optional<int> parse(int argc, char** argv, const kg::cli::ChartSession& session, Options& o)
{
    int positional = 0;
    for (int i = 0; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--help" || a == "-h") {
            std::fputs(kUsageText, stdout);
            return 0;
        } else if (a == "-o" || a == "--output") {
            const char* v = value();
            if (!v) return usage("-o needs a file name");
            o.output = v;
        } else if (a == "--series") {
            const char* v = value();
            int32_t n = 0;
            if (!v || !parseWhole(v, n)) return usage("--series needs a 32-bit whole number");
            o.call.series = n;
        } else if (a == "--total") {
            const char* v = value();
            if (!v) return usage("--total needs a number or 'empty'");
            if (std::strcmp(v, "empty") == 0) {
                o.call.total.reset();
            } else {
                o.call.total = numberOf(v);
                if (!o.call.total) return usage("--total is not a number: " + inQuotes(v));
            }
        } else if (a == "--choice") {
            const char* v = value();
            int16_t n = 0;
            if (!v || !parseWhole(v, n) || !((n >= 0 && n <= 6) || n == -99))  // -99: Cancel
                return usage("--choice takes 0 to 6, or -99");
            o.call.choice = n;
        } else if (a == "--settings" || a == "--jobs") {
            const char* v = value();
            if (!v) return usage(a + " needs a file name");
            (a == "--jobs" ? o.jobs : o.settings) = v;
        } else if (a == "--fail") {
            const char* v = value();
            const char* colon = v ? std::strrchr(v, ':') : nullptr;
            int n = 0;
            if (!colon || colon == v || !std::strchr(v, '.') || !parseWhole(colon + 1, n) || n < 1)
                return usage("--fail takes OPERATION:N, e.g. Grid.textmatrix:3, with N from 1");
            o.failures.push_back(v);
        } else if (a == "--size") {
            const char* v = value();
            int w = 0, h = 0;
            if (!v || !parseSize(v, w, h)) return usage("--size takes WxH, each from 16 to " + std::to_string(KG_MOST_EXPORT_SIDE) + " pixels");
            o.width = w;
            o.height = h;
        } else if (a == "--scale") {
            const char* v = value();
            int n = 0;
            if (!v || !parseWhole(v, n) || n < 1 || n > KG_MOST_EXPORT_SCALE)
                return usage("--scale takes a whole number from 1 to " + std::to_string(KG_MOST_EXPORT_SCALE));
            o.scale = n;
        } else if (a == "--page") {
            const char* v = value();
            if (!v || !isPrintPage(v)) return usage("--page takes A4 or Letter");
            o.page = v;
        } else if (a == "--patterns") {
            o.patterns = true;
        } else if (a == "--print") {
            o.print = true;
        } else if (a == "--labels") {
            o.labels = true;
        } else if (a == "--printer") {
            const char* v = value();
            if (!v || !*v) return usage("--printer needs a printer's name");
            o.printer = v;
        } else if (!a.empty() && a[0] == '-') {
            return usage("unknown option " + inQuotes(a));
        } else if (positional == 0) {
            o.form = a, ++positional;
        } else if (positional == 1) {
            o.call.request = a, ++positional;
        } else {
            return usage("unexpected argument " + inQuotes(a));
        }
    }
    if (o.form.empty() || o.call.request.empty()) return usage("a form file and a request are needed");
    if (o.output.empty() && !o.print) return usage("-o OUT.png|OUT.svg|OUT.pdf|OUT.csv|OUT.xlsx is needed");
    if (!o.printer.empty() && !o.print) return usage("--printer goes with --print");
    if (!o.page.empty() && !endsWithNoCase(o.output, ".pdf")) return usage("--page goes with -o OUT.pdf");
    if (!o.output.empty() && !isExportFormat(o.output))
        return usage("the output must end in .png, .svg, .pdf, .csv or .xlsx: " + inQuotes(o.output));
    // A PNG has --scale times the pixels of --size: too large a picture is bad usage, found
    // before the request runs.
    const int most = KG_MOST_EXPORT_SIDE;
    if (endsWithNoCase(o.output, ".png") &&
        (int64_t(o.width) * o.scale > most || int64_t(o.height) * o.scale > most))
        return usage("--size " + std::to_string(o.width) + "x" + std::to_string(o.height) + " at --scale " +
                     std::to_string(o.scale) + " makes a PNG larger than " + std::to_string(most) + " pixels a side");
    const std::optional<kg::cli::Takes> takes = session.chartRequest(o.call.request);
    if (!takes) return usage("unknown request " + inQuotes(o.call.request));
    if (*takes == kg::cli::Takes::Choice && !o.call.choice)
        return usage(o.call.request + " needs --choice N for its data choice");
    return std::nullopt;
}

// Ends the process at once, output flushed. Builds with a sanitizer return instead, so that the
// leak check at exit still runs.
void quickExit(int status)
{
#if defined(__SANITIZE_ADDRESS__)
    (void)status;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    (void)status;
#else
    std::fflush(nullptr);
    std::_Exit(status);
#endif
#else
    std::fflush(nullptr);
    std::_Exit(status);
#endif
}

}  // namespace

int runRender(int argc, char** argv, kg::cli::EndSignals&)
{
    std::optional<kg::cli::ChartSession> made;
    try {
        made.emplace();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "karstgraph render: %s\n", e.what());
        return kFailed;
    }
    kg::cli::ChartSession& session = *made;
    Options o;
    if (auto status = parse(argc, argv, session, o)) return *status;

    // The window is made offscreen: rendering needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    char name[] = "karstgraph";
    char* qtArgv[] = {name, nullptr};
    // The offscreen platform's notes are facts of the plugin, not of the run.
    kg::cli::setHostOption("quietPlatform", "1");
    kg::cli::FontConfigAhead fontConfig;
    QApplication app(qtArgc, qtArgv);
    // The platform plugin is loaded; a render reads no image files, and without plugin folders the
    // window's menu bar does not load every image format and icon engine there is to read its
    // one built-in icon (some 3 ms).
    // Printing needs the print support plugin, found there.
    if (!o.print) QCoreApplication::setLibraryPaths({});
    kg::cli::markPhase("application");

    // This application object is the tool's own, offscreen: no one answers the window's prompts.
    std::string refused = kg::cli::setHostOption("unattended", "1");
    if (refused.empty() && !o.settings.empty()) refused = kg::cli::setHostOption("settingsFile", o.settings);
    // Without --jobs the job data reads the form file's "jobsDatabase".
    if (refused.empty() && !o.jobs.empty()) refused = kg::cli::setHostOption("jobsDatabase", o.jobs);
    if (refused.empty() && o.patterns) refused = kg::cli::setHostOption("patterns", "1");
    if (refused.empty() && o.labels) refused = kg::cli::setHostOption("valueLabels", "1");
    if (refused.empty()) refused = session.useFormFile(o.form);
    if (!refused.empty()) {
        std::fprintf(stderr, "karstgraph render: %s\n", refused.c_str());
        made.reset();  // the graph goes before the application object
        return kUsage;
    }
    kg::cli::markPhase("form");
    // The font database is filled at the first text measured; done here so that the phases tell
    // it apart from the window's own work (the request measures text at once in any case).
    fontConfig.wait();
    QFontMetrics(QApplication::font()).height();
    kg::cli::markPhase("fonts");
    // Counted from here, so that loading the form takes none of the planned calls; an operation
    // the test stand does not have is bad usage.
    for (const std::string& plan : o.failures)
        if (const std::string why = kg::cli::setHostOption("fail", plan); !why.empty()) {
            made.reset();
            return usage(why);
        }
    const kg::cli::RequestResult result = session.run(o.call);
    kg::cli::markPhase("request");
    int status = kWritten;
    switch (result.outcome) {
    case kg::cli::Outcome::Failed:
        std::fprintf(stderr, "karstgraph render: %s failed: %s\n", o.call.request.c_str(), result.text.c_str());
        status = kFailed;
        break;
    case kg::cli::Outcome::Message:
        std::fprintf(stderr, "%s\n", result.text.c_str());
        status = kMessage;
        break;
    case kg::cli::Outcome::Drawn: {
        std::string failed;
        if (!o.page.empty())
            failed = session.printPage(o.output, o.page);
        else if (!o.output.empty())
            failed = session.exportChart(o.output, o.width, o.height, o.scale);
        kg::cli::markPhase("export");
        if (failed.empty() && o.print) failed = session.print(o.printer);
        if (!failed.empty()) {
            std::fprintf(stderr, "karstgraph render: %s\n", failed.c_str());
            status = kFailed;
        }
    }
    }
    // Closing the chart window saves its placement: a placement that could not be saved is a
    // failure of the run, though the chart was written.
    if (const std::string said = session.close(); !said.empty()) {
        std::fprintf(stderr, "karstgraph render: %s\n", said.c_str());
        if (status == kWritten) status = kFailed;
    }
    made.reset();
    kg::cli::markPhase("unload");
    // The component has shut down (its settings saved or the failure said): tearing down the
    // application object and the libraries keeps nothing, so the process ends here.
    quickExit(status);
    return status;
}
