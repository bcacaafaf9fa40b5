#pragma once
// Runs requests through the component's C surface, as every host does: cTavixGraph from the class
// object of the library this tool is linked with, the form file's form as SourceForm, each request
// by its dispatch id, and the chart taken out of the window by the surface's own entry points.
// Nothing waits on a prompt (the host option "unattended"): a message box ends the request with
// its text, and the data choice is the host option "choice". Shared by `render` and `gallery`.
#include <cstdint>
#include <optional>
#include <string>

#include "karstgraph/karstgraph.h"

namespace kg::cli {

// What a chart request takes besides the form.
enum class Takes { Nothing, SeriesAndTotal, Choice };

struct RequestCall {
    std::string request;                 // a GenerateChart_* name, in any case
    std::optional<int32_t> series;       // lNumSeries; default: the grid's data rows
    std::optional<double> total = 0.0;   // vTotal; none: Empty
    std::optional<int16_t> choice;       // the data choice (measure requests)
};

enum class Outcome { Drawn, Failed, Message };

struct RequestResult {
    Outcome outcome = Outcome::Failed;
    std::string text;  // the error ("error N: description") or the message no one could answer
};

// Sets a host option; empty, or why it was refused.
std::string setHostOption(const char* key, const std::string& value);

// The tool's one graph and the form it charts. Made before the application object (the names of
// the requests are the graph's); throws std::runtime_error when the class cannot be made.
class ChartSession {
public:
    ChartSession();
    ~ChartSession();
    ChartSession(const ChartSession&) = delete;
    ChartSession& operator=(const ChartSession&) = delete;

    // What the chart request of that name takes; none for a name that is no chart request.
    std::optional<Takes> chartRequest(const std::string& name) const;

    // Loads the form file and makes it the graph's SourceForm; empty, or why not.
    std::string useFormFile(const std::string& path);
    RequestResult run(const RequestCall& call);

    // Each returns empty, or the description of its failure.
    // The shown chart to .png, .svg, .pdf, .csv or .xlsx, a PNG in `scale` times the pixels.
    std::string exportChart(const std::string& path, int width, int height, int scale = 1);
    // The page Print Chart lays out on `paper` ("A4", "Letter"), to a PDF file.
    std::string printPage(const std::string& path, const std::string& paper);
    // Print Chart to `printer` (empty: the default one); the error as the window shows it.
    std::string print(const std::string& printer);
    // Closes the chart window, which saves its placement, and lets the form go.
    std::string close();

private:
    std::optional<int32_t> idOf(const std::string& name) const;

    KGObject* graph_ = nullptr;
    KGObject* form_ = nullptr;
};

}  // namespace kg::cli
