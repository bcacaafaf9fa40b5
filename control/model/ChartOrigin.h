#pragma once
// What a chart was made from, as a workbook's "About" sheet tells it: the request that drew it, the
// source form's date range and how its values are written. Plain data, gathered by the component
// when a workbook is asked for (the other exports need none of it).
#include <optional>
#include <string>

namespace kg::control {

struct ChartOrigin {
    std::string request;              // the request's name ("GenerateChart_HourlyGraph1"); empty when unknown
    std::optional<double> from, to;   // the date range as date serials (days since 30 Dec 1899)
    std::string valueFormat;          // "$0.00", "0", or empty: as the values come
};

}  // namespace kg::control
