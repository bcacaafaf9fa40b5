/*
 * Holds the report screen's thirteen chart requests as one compile-time table and derives each
 * button's object name from its operation name. Each entry pairs an operation with its caption,
 * its dispatch id and the grid or settings table it draws on.
 */
#include "apps/demo/ReportRequests.h"

#include "karstgraph/karstgraph.h"

namespace kg::demo {

namespace {

// Grid requests name grid1 to grid3. The three measure requests name no grid but a settings table.
// The job status request names neither, so its settingsGrid takes the null default.
constexpr ReportRequests kRequests = {{
    {"GenerateChart_HourlyGraph1", "Hourly 1", KG_DISPID_GENERATECHART_HOURLYGRAPH1, "grid1"},
    {"GenerateChart_HourlyGraph2", "Hourly 2", KG_DISPID_GENERATECHART_HOURLYGRAPH2, "grid2"},
    {"GenerateChart_HourlyGraph3", "Hourly 3", KG_DISPID_GENERATECHART_HOURLYGRAPH3, "grid3"},
    {"GenerateChart_PropGraph1", "Prop 1", KG_DISPID_GENERATECHART_PROPGRAPH1, "grid1"},
    {"GenerateChart_PropGraph2", "Prop 2", KG_DISPID_GENERATECHART_PROPGRAPH2, "grid2"},
    {"GenerateChart_PropGraph3", "Prop 3", KG_DISPID_GENERATECHART_PROPGRAPH3, "grid3"},
    {"GenerateChart_YearlyRpt1", "Yearly 1", KG_DISPID_GENERATECHART_YEARLYRPT1, "grid1"},
    {"GenerateChart_YearlyRpt2", "Yearly 2", KG_DISPID_GENERATECHART_YEARLYRPT2, "grid2"},
    {"GenerateChart_YearlyRpt3", "Yearly 3", KG_DISPID_GENERATECHART_YEARLYRPT3, "grid3"},
    {"GenerateChart_BookingsReport", "Bookings", KG_DISPID_GENERATECHART_BOOKINGSREPORT, nullptr, "gridsettings1"},
    {"GenerateChart_SalesDeclaration", "Sales Declaration", KG_DISPID_GENERATECHART_SALESDECLARATION, nullptr,
     "gridSalesDeclaration"},
    {"GenerateChart_ServCatSumm", "Service Categories", KG_DISPID_GENERATECHART_SERVCATSUMM, nullptr, "gridServiceCategories"},
    {"GenerateChart_JobStatusReport", "Job Status", KG_DISPID_GENERATECHART_JOBSTATUSREPORT, nullptr},
}};

}  // namespace

const ReportRequests& reportRequests() { return kRequests; }

std::string buttonName(const ReportRequest& request)
{
    const std::string name = request.name;
    const std::string prefix = "GenerateChart_";
    // Only a leading "GenerateChart_" is cut: "GenerateChart_ServCatSumm" gives "cmdServCatSumm",
    // while a name without the prefix is kept whole, so "Foo" gives "cmdFoo".
    return "cmd" + (name.compare(0, prefix.size(), prefix) == 0 ? name.substr(prefix.size()) : name);
}

}  // namespace kg::demo
