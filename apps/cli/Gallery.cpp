// karstgraph gallery: every chart the demo offers, drawn from the bundled sample data through the
// component's C surface exactly as the windows show them, written as PNG, SVG and PDF with an
// index.html.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <filesystem>
#include <stdexcept>
#include <cstdio>
#include <string>
#include <vector>

#include "apps/cli/Commands.h"
#include "apps/cli/EndSignals.h"
#include "apps/cli/RequestRunner.h"

namespace {

// The sample database and form are a few hundred kilobytes.
constexpr qint64 kMostSampleBytes = 64 << 20;

struct Style {
    const char* type = "Bar";  // as stored: Plot, Bar, Area, Pie
    bool view3D = true;
    bool labels = false;
    bool patterns = false;
    std::string text() const
    {
        return std::string(type) + (view3D ? ", 3-D" : ", flat") + (labels ? ", value labels" : "") +
               (patterns ? ", patterns" : "");
    }
};

struct Chart {
    std::string title;
    kg::cli::RequestCall call;
    Style style;
};

// The sample's form files: the report screen, and the two category reports' screens of their own
// (their gridsettings1 sorts the bookings by other categories).
const char* const kSampleForms[] = {"form.json", "sales-declaration.json", "service-categories.json"};

// The form file of the sample that a request charts.
std::string sampleFormOf(const std::string& request)
{
    if (request == "GenerateChart_SalesDeclaration") return kSampleForms[1];
    if (request == "GenerateChart_ServCatSumm") return kSampleForms[2];
    return kSampleForms[0];
}

// The chart styles the settings store, in the order of the window's style dialog; "Pie" charts
// the measure requests only.
const char* const kStyleNames[] = {"Plot", "Bar", "Area", "Pie"};

// The sample's grid totals, grid1 to grid3: quantity, value, average.
struct SampleTotals {
    double quantity = 0, value = 0, average = 0;
};

// Every chart of the sample data; the report charts with value labels when `labels`; every chart
// with patterns when `patterns`.
std::vector<Chart> galleryCharts(const SampleTotals& totals, bool labels, bool patterns)
{
    std::vector<Chart> charts;
    const Style reportStyle{"Bar", true, labels, patterns};
    auto grid = [&](const char* request, double total) {
        Chart c{request, {request, std::nullopt, total, std::nullopt}, reportStyle};
        charts.push_back(c);
    };
    for (const char* family : {"HourlyGraph", "PropGraph", "YearlyRpt"}) {
        grid((std::string("GenerateChart_") + family + "1").c_str(), totals.quantity);
        grid((std::string("GenerateChart_") + family + "2").c_str(), totals.value);
        grid((std::string("GenerateChart_") + family + "3").c_str(), totals.average);
    }
    for (const char* request : {"GenerateChart_BookingsReport", "GenerateChart_SalesDeclaration",
                                "GenerateChart_ServCatSumm"})
        for (int16_t choice = 0; choice <= 6; ++choice)
            charts.push_back({std::string(request) + ", choice " + std::to_string(choice),
                              {request, std::nullopt, std::nullopt, choice}, reportStyle});
    charts.push_back(
        {"GenerateChart_JobStatusReport", {"GenerateChart_JobStatusReport", {}, std::nullopt, {}}, reportStyle});
    for (const char* type : kStyleNames)
        for (bool view3D : {false, true}) {
            Style style{type, view3D, true, patterns};
            const bool pie = std::string(type) == "Pie";
            const char* request = pie ? "GenerateChart_BookingsReport" : "GenerateChart_PropGraph1";
            kg::cli::RequestCall call{request, std::nullopt, totals.quantity,
                                      pie ? std::optional<int16_t>(1) : std::nullopt};
            charts.push_back({std::string(type) + (view3D ? " 3-D" : " flat") + ": " + request, call, style});
        }
    return charts;
}

// Stores the style as the window's style dialog does, through the test stand's settings object
// (under its default owner); empty, or why not. Numbers are stored as the host writes them, with
// the blank of a positive sign.
std::string storeStyle(const Style& style)
{
    KGObject* settings = nullptr;
    KGErrorInfo err;
    if (KG_FAILED(KGCreateHostObject("Settings", &settings, &err))) return err.description;
    const std::pair<const char*, const char*> keys[] = {{"View3D", style.view3D ? " 1" : " 0"}, {"Rotation", " 20"},
                                                        {"Elevation", " 15"},                 {"Depth", " 10"},
                                                        {"Style", style.type},                {"LabelsOnDefault", style.labels ? "1" : "0"},
                                                        {"Patterns", style.patterns ? "1" : "0"}};
    std::string failed;
    for (const auto& [key, value] : keys) {
        KGVariant args[5];
        for (KGVariant& a : args) KGVariantInit(&a);
        KGVariantSetString(&args[0], "2dCharts");
        KGVariantSetString(&args[1], key);
        KGVariantSetString(&args[2], value);
        KGVariantSetString(&args[3], "Tavix");
        if (failed.empty() && KG_FAILED(KGInvokeByName(settings, "WriteSetting", KG_DISPATCH_METHOD, args, 5, nullptr, &err)))
            failed = err.description;
        for (KGVariant& a : args) KGVariantClear(&a);
    }
    KGRelease(settings);
    return failed;
}

// Whole or not at all, as the component writes its charts beside it.
void writeWhole(const std::string& path, const QByteArray& bytes)
{
    KGErrorInfo err;
    if (KG_FAILED(KGWriteFile(path.c_str(), bytes.constData(), uint32_t(bytes.size()), &err)))
        throw std::runtime_error(err.description);
}

std::string html(const std::string& s)
{
    std::string out;
    for (char c : s) {
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

struct Entry {
    std::string title, style, file, error;
};

void writeIndex(const std::string& folder, const std::vector<Entry>& entries)
{
    std::string page =
        "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>KarstGraph gallery</title>\n"
        "<style>body{font-family:sans-serif;background:#f4f4f4;margin:24px}"
        ".chart{display:inline-block;vertical-align:top;background:#fff;margin:8px;padding:8px;"
        "box-shadow:0 1px 3px #999;width:560px}.chart img{width:560px}.error{color:#b00}</style></head><body>\n"
        "<h1>KarstGraph gallery</h1><p>Every chart of the sample data, as the chart window shows it.</p>\n";
    for (const Entry& e : entries) {
        page += "<div class=\"chart\"><h3>" + html(e.title) + "</h3><p>Style: " + html(e.style) + "</p>";
        if (e.error.empty())
            page += "<img src=\"" + e.file + ".png\" alt=\"" + html(e.title) + "\"><p><a href=\"" + e.file +
                    ".svg\">SVG</a> | <a href=\"" + e.file + ".pdf\">PDF</a> | <a href=\"" + e.file +
                    ".png\">PNG</a> | <a href=\"" + e.file + ".xlsx\">Workbook</a></p>";
        else
            page += "<p class=\"error\">" + html(e.error) + "</p>";
        page += "</div>\n";
    }
    page += "</body></html>\n";
    writeWhole(folder + "/index.html", QByteArray::fromStdString(page));
}

// A copy of `from` at `to`, whole or not at all.
void publish(const std::string& from, const std::string& to)
{
    QFile file(QString::fromStdString(from));
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly) && file.size() <= kMostSampleBytes) bytes = file.readAll();
    if (file.error() != QFileDevice::NoError || file.size() > kMostSampleBytes || bytes.size() != file.size())
        throw std::runtime_error("Cannot read " + from + ": " +
                                 (file.size() > kMostSampleBytes ? std::string("it is too large") : file.errorString().toStdString()));
    writeWhole(to, bytes);
}

}  // namespace

int runGallery(int argc, char** argv, kg::cli::EndSignals& ending)
{
    // Every chart at one size: 800 x 600, or another with --size WxH (the chart window's first
    // size is control::kFirstChartWidth x kFirstChartHeight); --labels draws the report charts with
    // value labels, as Labels On does; --patterns every chart with patterns, as the style dialog's
    // "Patterns and markers" does.
    QSize size(800, 600);
    bool labels = false;
    bool patterns = false;
    const char* folderArg = nullptr;
    bool usable = true;
    for (int i = 0; i < argc && usable; ++i) {
        const std::string arg = argv[i];
        int w = 0, h = 0;
        char x = 0, rest = 0;
        const int most = KG_MOST_EXPORT_SIDE;
        if (arg == "--labels") {
            labels = true;
        } else if (arg == "--patterns") {
            patterns = true;
        } else if (arg == "--size" && i + 1 < argc &&
                   std::sscanf(argv[i + 1], "%d%c%d%c", &w, &x, &h, &rest) == 3 && x == 'x' && w >= 16 && h >= 16 &&
                   w <= most && h <= most) {
            size = QSize(w, h);
            ++i;
        } else {
            usable = arg[0] != '-' && !folderArg;
            folderArg = argv[i];
        }
    }
    if (!usable || !folderArg) {
        std::fprintf(stderr, "usage: karstgraph gallery OUTDIR [--size WxH] [--labels] [--patterns]\n");
        return 2;
    }
    std::error_code ec;
    const std::string folder = std::filesystem::absolute(folderArg, ec).lexically_normal().string();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    char name[] = "karstgraph";
    char* qtArgv[] = {name, nullptr};
    // The offscreen platform's notes are facts of the plugin, not of the run.
    kg::cli::setHostOption("quietPlatform", "1");
    QApplication app(qtArgc, qtArgv);

    // The run draws from sample data and style settings of its own, so that runs into one folder
    // at once never draw one chart in another's style; the sample data is then put beside the
    // charts file by whole file.
    // Its folder is named by the process, so that one a killed run left is known for stale and
    // swept by the next run; a signal that ends this run removes it.
    const QString temp = QDir::tempPath();
    const std::string prefix = "karstgraph-gallery-";
    kg::cli::sweepStaleFolders(QFile::encodeName(temp).toStdString(), prefix);
    std::unique_lock<std::mutex> making(ending.guard());  // no signal between making and noting it
    QTemporaryDir own(temp + "/" + QString::fromStdString(prefix) + QString::number(QCoreApplication::applicationPid()) +
                      "-XXXXXX");
    if (own.isValid()) ending.removeOnEnd(QFile::encodeName(own.path()).toStdString());
    making.unlock();
    kg::cli::ChartSession session;  // made on the application object's thread, as a Qt host makes it
    SampleTotals totals;
    try {
        if (!own.isValid())
            throw std::runtime_error("Cannot make a temporary folder: " + own.errorString().toStdString());
        const std::string work = QFile::encodeName(own.path()).toStdString();
        double written[3] = {};
        KGErrorInfo err;
        if (KG_FAILED(KGWriteSampleData((work + "/sample").c_str(), written, &err)))
            throw std::runtime_error(err.description);
        totals = {written[0], written[1], written[2]};
        // Nobody answers the windows' prompts, whatever the platform.
        // --labels asks for value labels as any host does, over the stored styles.
        for (const auto& [key, value] : {std::pair<const char*, std::string>{"unattended", "1"},
                                         {"settingsFile", work + "/settings.ini"},
                                         {"jobsDatabase", work + "/sample/tavix.db"},
                                         {"valueLabels", labels ? "1" : ""}})
            if (const std::string refused = kg::cli::setHostOption(key, value); !refused.empty())
                throw std::runtime_error(refused);
        if (const std::string refused = session.useFormFile(work + "/sample/form.json"); !refused.empty())
            throw std::runtime_error(refused);
        for (const char* form : kSampleForms) publish(work + "/sample/" + form, folder + "/sample/" + form);
        publish(work + "/sample/tavix.db", folder + "/sample/tavix.db");
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "karstgraph gallery: %s\n", e.what());
        return 1;
    }

    const std::vector<Chart> charts = galleryCharts(totals, labels, patterns);
    std::vector<Entry> entries;
    int failures = 0;
    const std::string sample = QFile::encodeName(own.path()).toStdString() + "/sample/";
    std::string formInUse = kSampleForms[0];
    for (size_t i = 0; i < charts.size(); ++i) {
        const Chart& c = charts[i];
        std::printf("chart %zu of %zu: %s\n", i + 1, charts.size(), c.title.c_str());
        std::fflush(stdout);
        char file[32];
        std::snprintf(file, sizeof file, "chart-%02zu", i + 1);
        Entry entry{c.title, c.style.text(), file, {}};
        std::string failed = storeStyle(c.style);
        // The host hands over the screen of the report it asks for.
        if (const std::string form = sampleFormOf(c.call.request); failed.empty() && form != formInUse) {
            failed = session.useFormFile(sample + form);
            formInUse = failed.empty() ? form : std::string();
        }
        if (failed.empty()) {
            const kg::cli::RequestResult r = session.run(c.call);
            if (r.outcome != kg::cli::Outcome::Drawn) failed = r.text;
        }
        for (const char* ext : {".png", ".svg", ".pdf", ".xlsx"})
            if (failed.empty()) failed = session.exportChart(folder + "/" + file + ext, size.width(), size.height());
        if (!failed.empty()) {
            entry.error = failed;
            ++failures;
            std::fprintf(stderr, "  failed: %s\n", failed.c_str());
        }
        entries.push_back(entry);
    }
    session.close();
    try {
        writeIndex(folder, entries);
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "karstgraph gallery: %s\n", e.what());
        return 1;
    }
    std::printf("%zu charts (%d failed) written to %s/index.html\n", charts.size(), failures, folder.c_str());
    return failures ? 1 : 0;
}
