#pragma once
// The thirteen chart requests the report screen offers, in the order of its buttons.
#include <array>
#include <cstdint>
#include <string>

namespace kg::demo {

struct ReportRequest {
    const char* name;     // the component's operation, GenerateChart_*
    const char* caption;  // the button's text
    int32_t dispid;
    const char* grid;     // the grid whose rows and total a grid request passes; null: no arguments
    // The table that answers as gridsettings1 while a measure request runs (its report's screen);
    // null for the others.
    const char* settingsGrid = nullptr;
};

using ReportRequests = std::array<ReportRequest, 13>;
// A constant table: nothing of it is made at run time.
const ReportRequests& reportRequests();

// The button's object name: "cmd" and the operation without "GenerateChart_" (cmdHourlyGraph1).
std::string buttonName(const ReportRequest& request);

}  // namespace kg::demo
