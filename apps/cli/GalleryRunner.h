#pragma once
// Runs one request through the component as a host does: cTavixGraph by dispatch id, the source
// form set first, message boxes and the data choice dialog answered by a scripted prompter, the
// chart window offscreen. Shared by `render` and `gallery`.
#include <QSize>
#include <optional>
#include <string>
#include <vector>

#include "core/Variant.h"
#include "teststand/TestStand.h"

namespace kg::cli::inside {

struct RequestCall {
    std::string request;                 // a GenerateChart_* name
    std::optional<int32_t> series;       // lNumSeries; default: the grid's data rows
    Variant total = Variant(0.0);        // vTotal
    std::optional<int16_t> choice;       // the data choice dialog's answer
};

enum class Outcome { Drawn, Failed, Message };

struct RequestResult {
    Outcome outcome = Outcome::Failed;
    std::string text;  // the error ("error N: description") or the message box's text
};

// Once per process, before the first request: a QApplication must exist. The host objects are
// the test stand's, made with `stand`.
void installOffscreenComponent(const teststand::Config& stand);
// Before the application object goes: unloads the chart window and releases what the component
// holds. The messages shown while closing (a placement that could not be saved), if any.
std::vector<std::string> shutdownComponent();

bool isRequestName(const std::string& name);
bool takesGridArguments(const std::string& request);
bool isMeasureRequest(const std::string& request);

RequestResult runRequest(const Variant& form, const RequestCall& call);

// Writes what the chart window shows to `path` (.png, .svg, .pdf or .csv), a PNG in `scale` times
// the pixels; throws kg::Error.
void writeShownChart(const std::string& path, QSize size, int scale = 1);

bool isPdfFile(const std::string& path);
// Writes the page printing lays out on `page` paper ("A4", "Letter") to the PDF file `path`.
void writePrintedPage(const std::string& path, const std::string& page);
// Prints through the chart window's Print Chart item, to `printer` (empty: the default one).
// The printer error the window shows, or empty when the job was taken.
std::string printShownChart(const std::string& printer);

}  // namespace kg::cli::inside
