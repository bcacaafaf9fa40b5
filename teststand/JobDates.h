#pragma once
// The dates the job data is given (SetFromDate, SetToDate) as the text every jobs database is
// queried with: YYYY-MM-DD, bound as a parameter, never put into the query text.
#include <string>
#include <vector>

#include "core/Variant.h"

namespace kg::teststand {

// A Date (or a number, as a date serial) becomes YYYY-MM-DD; a text is taken as the stored date
// text it names. Type mismatch naming `where` for anything else.
std::string jobDateText(const Variant& v, const std::string& where);

// The dates that cut the range into one part a reader, each part at least a day: the from date,
// the last date of each part but the last, the to date. None for a single reader or a range that
// is not two dates at least a day apart. The first part holds both its ends, each later one all
// after the date before it up to its own.
std::vector<std::string> jobPartBounds(const std::string& from, const std::string& to, int readers);

}  // namespace kg::teststand
