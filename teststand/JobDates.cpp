/*
 * Turns host date arguments into YYYY-MM-DD text, and cuts a date range into one part per reader.
 */
#include "teststand/JobDates.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "core/Date.h"
#include "core/Error.h"
#include "core/ValueConversion.h"

namespace kg::teststand {

std::string jobDateText(const Variant& v, const std::string& where)
{
    // Text passes through unchanged and is not checked as a date.
    if (v.isString()) return v.str();
    if (v.type() == VarType::Date || v.isNumeric())
        return formatIsoDate(v.type() == VarType::Date ? v.dateSerial() : toDouble(v));
    throw Error::typeMismatch(where + ": the date is a " + typeName(v.type()) + ", not a date");
}

std::vector<std::string> jobPartBounds(const std::string& fromText, const std::string& toText, int readers)
{
    // Fewer than two readers, an end that does not parse, or a to date not after the from date
    // gives no bounds.
    if (readers < 2) return {};
    const std::optional<double> from = parseIsoDate(fromText), to = parseIsoDate(toText);
    if (!from || !to || *to <= *from) return {};
    const int64_t days = int64_t(*to - *from);
    // There is at most one part per day. With 10 days and 4 readers the cuts fall at from + 2, 5
    // and 7 days (10·i/4 rounded down), giving five bounds. With 2 days and 4 readers the bounds
    // are from, from + 1 and to.
    const int64_t parts = std::min<int64_t>(readers, days);
    std::vector<std::string> bounds{fromText};
    for (int64_t i = 1; i < parts; ++i) bounds.push_back(formatIsoDate(*from + double(days * i / parts)));
    bounds.push_back(toText);
    return bounds;
}

}  // namespace kg::teststand
