// karstgraph gallery: every chart the demo offers, drawn from the bundled sample data through the
// component exactly as the windows show them, written as PNG, SVG and PDF with an index.html.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <filesystem>
#include <cstdio>
#include <string>
#include <vector>

#include "apps/cli/Commands.h"
#include "apps/cli/EndSignals.h"
#include "apps/cli/QuietPlatform.h"
#include "apps/cli/GalleryRunner.h"
#include "control/render/ChartExport.h"
#include "chart/ChartStyle.h"
#include "core/Convert.h"
#include "core/Error.h"
#include "files/WholeFile.h"
#include "requests/Services.h"
#include "teststand/SampleData.h"
#include "teststand/TestStand.h"

namespace {

// The sample database and form are a few hundred kilobytes.
constexpr qint64 kMostSampleBytes = 64 << 20;

struct Style {
    const char* type = "Bar";  // as stored: Plot, Bar, Area, Pie
    bool view3D = true;
    bool labels = false;
    std::string text() const
    {
        return std::string(type) + (view3D ? ", 3-D" : ", flat") + (labels ? ", value labels" : "");
    }
};

struct Chart {
    std::string title;
    kg::cli::inside::RequestCall call;
    Style style;
};

// Every chart of the sample data; the report charts with value labels when `labels`.
std::vector<Chart> galleryCharts(const kg::teststand::SampleTotals& totals, bool labels)
{
    std::vector<Chart> charts;
    const Style reportStyle{"Bar", true, labels};
    auto grid = [&](const char* request, double total) {
        Chart c{request, {request, std::nullopt, kg::Variant(total), std::nullopt}, reportStyle};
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
                              {request, std::nullopt, kg::Variant(), choice}, reportStyle});
    charts.push_back(
        {"GenerateChart_JobStatusReport", {"GenerateChart_JobStatusReport", {}, kg::Variant(), {}}, reportStyle});
    for (const kg::chartstyle::StyleName& name : kg::chartstyle::kStyleNames)
        for (bool view3D : {false, true}) {
            const char* type = name.name;
            Style style{type, view3D, true};
            const bool pie = name.type == kg::control::kPie;
            const char* request = pie ? "GenerateChart_BookingsReport" : "GenerateChart_PropGraph1";
            kg::cli::inside::RequestCall call{request, std::nullopt, kg::Variant(totals.quantity),
                                      pie ? std::optional<int16_t>(1) : std::nullopt};
            charts.push_back({std::string(type) + (view3D ? " 3-D" : " flat") + ": " + request, call, style});
        }
    return charts;
}

void storeStyle(const Style& style)
{
    kg::Variant settings(kg::services().hostObjects->create(kg::host::HostClass::Settings));
    const kg::Variant owner(kg::teststand::Config().settingsOwner);
    using kg::chartstyle::Key;
    auto write = [&](Key key, const std::string& value) { kg::chartstyle::writeAs(settings, owner, key, value); };
    write(Key::View3D, kg::numberText(style.view3D ? 1.0 : 0.0));
    write(Key::Rotation, kg::numberText(20.0));
    write(Key::Elevation, kg::numberText(15.0));
    write(Key::Depth, kg::numberText(10.0));
    write(Key::Style, style.type);
    write(Key::LabelsOnDefault, style.labels ? "1" : "0");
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
                    ".png\">PNG</a></p>";
        else
            page += "<p class=\"error\">" + html(e.error) + "</p>";
        page += "</div>\n";
    }
    page += "</body></html>\n";
    const std::string path = folder + "/index.html";
    if (const auto failure = kg::files::writeWholeFile(path, QByteArray::fromStdString(page), kg::files::Sync::None))
        throw kg::Error(kg::errc::PathFileAccess, "Cannot write " + path + ": " + failure->reason.toStdString());
}

// A copy of `from` at `to`, whole or not at all.
void publish(const std::string& from, const std::string& to)
{
    QByteArray bytes;
    if (const auto failed = kg::files::readWholeFile(from, kMostSampleBytes, bytes))
        throw kg::Error(kg::errc::PathFileAccess, "Cannot read " + from + ": " + failed->reason.toStdString());
    std::optional<QString> why = kg::files::makeFoldersFor(to);
    if (!why)
        if (const auto failed = kg::files::writeWholeFile(to, bytes, kg::files::Sync::None)) why = failed->reason;
    if (why) throw kg::Error(kg::errc::PathFileAccess, "Cannot write " + to + ": " + why->toStdString());
}

}  // namespace

int runGallery(int argc, char** argv)
{
    // Every chart at one size: 800 x 600, or another with --size WxH (the chart window's first
    // size is control::kFirstChartWidth x kFirstChartHeight); --labels draws the report charts with
    // value labels, as Labels On does.
    QSize size(800, 600);
    bool labels = false;
    const char* folderArg = nullptr;
    bool usable = true;
    for (int i = 0; i < argc && usable; ++i) {
        const std::string arg = argv[i];
        int w = 0, h = 0;
        char x = 0, rest = 0;
        const int most = kg::control::kMostExportSide;
        if (arg == "--labels") {
            labels = true;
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
        std::fprintf(stderr, "usage: karstgraph gallery OUTDIR [--size WxH] [--labels]\n");
        return 2;
    }
    std::error_code ec;
    const std::string folder = std::filesystem::absolute(folderArg, ec).lexically_normal().string();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    char name[] = "karstgraph";
    char* qtArgv[] = {name, nullptr};
    kg::cli::quietPlatformChatter();
    QApplication app(qtArgc, qtArgv);

    // The run draws from sample data and style settings of its own, so that runs into one folder
    // at once never draw one chart in another's style; the sample data is then put beside the
    // charts file by whole file.
    // Its folder is named by the process, so that one a killed run left is known for stale and
    // swept by the next run; a signal that ends this run removes it.
    const QString temp = QDir::tempPath();
    const std::string prefix = "karstgraph-gallery-";
    kg::cli::sweepStaleFolders(QFile::encodeName(temp).toStdString(), prefix);
    std::unique_lock<std::recursive_mutex> making(kg::files::endGuard());  // no signal between making and noting it
    QTemporaryDir own(temp + "/" + QString::fromStdString(prefix) + QString::number(QCoreApplication::applicationPid()) +
                      "-XXXXXX");
    if (own.isValid()) kg::cli::removeOnEnd(QFile::encodeName(own.path()).toStdString());
    making.unlock();
    kg::teststand::SampleData sample;
    kg::Ref<kg::Object> form;
    kg::teststand::Config stand;
    try {
        if (!own.isValid())
            throw kg::Error(kg::errc::PathFileAccess, "Cannot make a temporary folder: " + own.errorString().toStdString());
        const std::string work = QFile::encodeName(own.path()).toStdString();
        sample = kg::teststand::writeSampleData(work + "/sample");
        stand.settingsFile = work + "/settings.ini";
        stand.jobsDatabase = sample.database;
        form = kg::teststand::loadFormFile(sample.form);
        publish(sample.form, folder + "/sample/form.json");
        publish(sample.database, folder + "/sample/tavix.db");
    } catch (const kg::Error& e) {
        std::fprintf(stderr, "karstgraph gallery: %s\n", e.description().c_str());
        return 1;
    }
    kg::cli::inside::installOffscreenComponent(stand);

    const std::vector<Chart> charts = galleryCharts(sample.totals, labels);
    std::vector<Entry> entries;
    int failures = 0;
    for (size_t i = 0; i < charts.size(); ++i) {
        const Chart& c = charts[i];
        std::printf("chart %zu of %zu: %s\n", i + 1, charts.size(), c.title.c_str());
        std::fflush(stdout);
        char file[32];
        std::snprintf(file, sizeof file, "chart-%02zu", i + 1);
        Entry entry{c.title, c.style.text(), file, {}};
        try {
            storeStyle(c.style);
            const kg::cli::inside::RequestResult r = kg::cli::inside::runRequest(kg::Variant(form), c.call);
            if (r.outcome != kg::cli::inside::Outcome::Drawn) throw kg::Error(kg::errc::InvalidProcedureCall, r.text);
            for (const char* ext : {".png", ".svg", ".pdf"})
                kg::cli::inside::writeShownChart(folder + "/" + file + ext, size);
        } catch (const kg::Error& e) {
            entry.error = e.description();
            ++failures;
            std::fprintf(stderr, "  failed: %s\n", e.description().c_str());
        }
        entries.push_back(entry);
    }
    kg::cli::inside::shutdownComponent();
    try {
        writeIndex(folder, entries);
    } catch (const kg::Error& e) {
        std::fprintf(stderr, "karstgraph gallery: %s\n", e.description().c_str());
        return 1;
    }
    std::printf("%zu charts (%d failed) written to %s/index.html\n", charts.size(), failures, folder.c_str());
    return failures ? 1 : 0;
}
