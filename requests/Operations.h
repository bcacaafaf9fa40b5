#pragma once
// The operations of _cTavixGraph, one row each, in slot order. Everything the component knows
// about an operation stands in its row: the C surface, the dispatch, the requests, the command
// line and the tests read it, and a call is checked against it in one place (checkCall).
//
// To add a request: its dispatch id in the C header, then one row below. A grid series request
// names its grid, header, total form, Y title and builder in the row and needs no code; another
// kind of request brings its own handler.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "builders/GridSeriesBuilders.h"
#include "core/Dispatch.h"
#include "karstgraph/karstgraph.h"  // the ids and invoke flags as the host sees them
#include "requests/Requests.h"
#include "requests/modMain.h"  // the codes a request stores into giChartKind

namespace kg {

enum class OperationKind { PropertyPut, Method };
// What a call passes: the form object, nothing, or lNumSeries and vTotal.
enum class ArgumentShape { Form, None, SeriesAndTotal };
// How a grid request writes its total after the header: the platform's number text, "$0.00", "0".
enum class TotalForm { Plain, Dollars, Whole };
// The pattern a total form writes with, which the values' cells of a workbook take too; "" for the
// platform's number text.
constexpr const char* patternOf(TotalForm form)
{
    return form == TotalForm::Dollars ? "$0.00" : form == TotalForm::Whole ? "0" : "";
}

struct Operation;
// Runs a call that was checked against its row.
using OperationHandler = void (*)(const Operation& op, Args& args);
using GridBuilder = void (*)(builders::BuildContext&, const builders::GridChart&);

// What a grid series request charts and how it titles the chart.
struct GridSeries {
    const char* grid = "";    // the source form's grid
    const char* header = "";  // the written total follows it directly
    TotalForm total = TotalForm::Plain;
    const char* yTitle = "";
    GridBuilder builder = nullptr;
};

struct Operation {
    const char* name;
    DispId id;
    OperationKind kind;
    ArgumentShape arguments;
    bool drawsChart;           // a failure after the chart was touched is shown in its place
    int16_t requestKind;       // the code stored into giChartKind; kNoRequest: none
    OperationHandler handler;
    GridSeries series = {};    // the grid series requests only
};

namespace handlers {
void SourceForm(const Operation& op, Args& args);
void GraphInitialize(const Operation& op, Args& args);
}  // namespace handlers

namespace operation_rows {
using namespace modMain;
using namespace requests;
using namespace builders;
constexpr OperationKind Put = OperationKind::PropertyPut, Method = OperationKind::Method;
constexpr ArgumentShape Form = ArgumentShape::Form, NoArguments = ArgumentShape::None,
                        SeriesAndTotal = ArgumentShape::SeriesAndTotal;
constexpr TotalForm Plain = TotalForm::Plain, Dollars = TotalForm::Dollars, Whole = TotalForm::Whole;
constexpr bool Draws = true, DrawsNot = false;

// clang-format off
constexpr std::array<Operation, 15> kOperations = {{
    // name, dispatch id, kind, arguments, whether it draws, code stored, handler;
    //   a grid series request then: {grid, header, total written as, Y title, builder}
    {"SourceForm", KG_DISPID_SOURCEFORM, Put, Form, DrawsNot, kNoRequest, handlers::SourceForm},
    {"GenerateChart_YearlyRpt1", KG_DISPID_GENERATECHART_YEARLYRPT1, Method, SeriesAndTotal, Draws, kYearlyRequest,
     gridRequest, {"grid1", "Quantity of Bookings: Total = ", Plain, "Quantity", DrawYearlyRpt}},
    {"GenerateChart_YearlyRpt2", KG_DISPID_GENERATECHART_YEARLYRPT2, Method, SeriesAndTotal, Draws, kYearlyRequest,
     gridRequest, {"grid2", "Total Value of Jobs: Total = ", Dollars, "Value", DrawYearlyRpt}},
    {"GenerateChart_YearlyRpt3", KG_DISPID_GENERATECHART_YEARLYRPT3, Method, SeriesAndTotal, Draws, kYearlyRequest,
     gridRequest, {"grid3", "Average Value of Jobs: Total = ", Dollars, "Value", DrawYearlyRpt}},
    {"GenerateChart_BookingsReport", KG_DISPID_GENERATECHART_BOOKINGSREPORT, Method, NoArguments, Draws, kBookingsRequest,
     measureRequest},
    {"GenerateChart_SalesDeclaration", KG_DISPID_GENERATECHART_SALESDECLARATION, Method, NoArguments, Draws,
     kCategoryRequest, measureRequest},
    {"GenerateChart_JobStatusReport", KG_DISPID_GENERATECHART_JOBSTATUSREPORT, Method, NoArguments, Draws, kNoRequest,
     jobStatusRequest},
    {"GraphInitialize", KG_DISPID_GRAPHINITIALIZE, Method, NoArguments, DrawsNot, kNoRequest, handlers::GraphInitialize},
    {"GenerateChart_ServCatSumm", KG_DISPID_GENERATECHART_SERVCATSUMM, Method, NoArguments, Draws, kCategoryRequest,
     measureRequest},
    {"GenerateChart_PropGraph1", KG_DISPID_GENERATECHART_PROPGRAPH1, Method, SeriesAndTotal, Draws, kPropGraphRequest,
     gridRequest, {"grid1", "New Bookings: Total = ", Plain, "Quantity", DrawPropGraph}},
    {"GenerateChart_PropGraph2", KG_DISPID_GENERATECHART_PROPGRAPH2, Method, SeriesAndTotal, Draws, kPropGraphRequest,
     gridRequest, {"grid2", "Continuing Jobs: Total = ", Whole, "Value", DrawPropGraph}},
    {"GenerateChart_PropGraph3", KG_DISPID_GENERATECHART_PROPGRAPH3, Method, SeriesAndTotal, Draws, kPropGraphRequest,
     gridRequest, {"grid3", "Nett Jobs By Month: Total = ", Whole, "Value", DrawPropGraph}},
    {"GenerateChart_HourlyGraph1", KG_DISPID_GENERATECHART_HOURLYGRAPH1, Method, SeriesAndTotal, Draws, kHourlyRequest,
     gridRequest, {"grid1", "Qty of Bookings: Total = ", Plain, "Quantity", DrawHourlyGraph}},
    {"GenerateChart_HourlyGraph2", KG_DISPID_GENERATECHART_HOURLYGRAPH2, Method, SeriesAndTotal, Draws, kHourlyRequest,
     gridRequest, {"grid2", "Value of Bookings: Total = ", Dollars, "Value", DrawHourlyGraph}},
    {"GenerateChart_HourlyGraph3", KG_DISPID_GENERATECHART_HOURLYGRAPH3, Method, SeriesAndTotal, Draws, kHourlyRequest,
     gridRequest, {"grid3", "Average Value of Bookings: Total = ", Dollars, "Value", DrawHourlyGraph}},
}};
// clang-format on
}  // namespace operation_rows
using operation_rows::kOperations;


// How many arguments a call of the shape passes, and the parameters as the type library shows them.
constexpr size_t argumentCount(ArgumentShape shape)
{
    return shape == ArgumentShape::None ? 0 : shape == ArgumentShape::Form ? 1 : 2;
}
const char* parameterText(ArgumentShape shape);

// The operation's place among the interface's slots, from 1.
inline int slotOf(const Operation& op) { return int(&op - kOperations.data()) + 1; }

// Whether the request asks the data choice dialog (and the window's Redraw repeats it).
constexpr bool choosesMeasure(const Operation& op)
{
    return op.requestKind == modMain::kBookingsRequest || op.requestKind == modMain::kCategoryRequest;
}

// The row of an exact name, for compile-time use; an unknown name does not compile.
constexpr const Operation& operationNamed(std::string_view name)
{
    for (const Operation& op : kOperations)
        if (name == op.name) return op;
    throw "no such operation";
}
// The row of a name in any case, as late binding finds it; nullptr when there is none.
const Operation* findOperation(std::string_view name);
// The row of a dispatch id; Error 438 when there is none.
const Operation& operationWithId(DispId id);
// Checks a call against its row, before anything runs: Error 438 when it is not invoked as the
// row's kind, Error 450 when the argument count does not fit the row's shape. The C surface maps
// these to its dispatch statuses; the dispatch raises them as they are.
void checkCall(const Operation& op, uint16_t kind, size_t argc);

// A row that cannot work does not compile: ids and names are unique, and a row takes grid
// arguments exactly when it charts a grid.
constexpr bool rowsAreConsistent()
{
    for (size_t i = 0; i < kOperations.size(); ++i) {
        const Operation& op = kOperations[i];
        const bool grid = op.handler == &requests::gridRequest;
        if (grid != (op.arguments == ArgumentShape::SeriesAndTotal) || grid != (op.series.builder != nullptr) ||
            grid != (*op.series.grid != '\0'))
            return false;
        if ((op.kind == OperationKind::PropertyPut) != (op.arguments == ArgumentShape::Form)) return false;
        for (size_t j = 0; j < i; ++j)
            if (kOperations[j].id == op.id || std::string_view(kOperations[j].name) == op.name) return false;
    }
    return true;
}
static_assert(rowsAreConsistent(), "an operation row contradicts itself or repeats an id or a name");

// The host passes its invoke flags as they are.
static_assert(kMethod == KG_DISPATCH_METHOD && kPropertyGet == KG_DISPATCH_PROPERTYGET &&
              kPropertyPut == KG_DISPATCH_PROPERTYPUT && kPropertyPutRef == KG_DISPATCH_PROPERTYPUTREF);

}  // namespace kg
