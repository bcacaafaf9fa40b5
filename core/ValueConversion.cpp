#include "core/ValueConversion.h"

#include <cmath>
#include <optional>

#include "core/Date.h"
#include "core/Error.h"
#include "core/NumberText.h"
#include "core/Quoted.h"
#include "core/ReadNumber.h"
#include "core/Rounding.h"

namespace kg {

namespace {

Error notConvertible(const Variant& value, const char* what)
{
    return Error::typeMismatch(std::string("cannot convert ") + typeName(value.type()) + " to " + what);
}

Error nullConverted(const char* what) { return Error::invalidUseOfNull(std::string("converting Null to ") + what); }

// Seconds of the day in a serial's fraction, rounded to the second; the fraction is the time
// whatever the sign of the serial.
long long secondsOfDay(double serial)
{
    if (!std::isfinite(serial)) return 0;  // the date itself raises the error
    // The fraction is taken from the magnitude, because trunc cuts toward zero. For example, -1.25
    // gives 0.25, which is 21600 seconds, or 06:00:00.
    const double fraction = std::fabs(serial - std::trunc(serial));
    return std::llround(fraction * 86400.0);
}

std::string dateTimeText(double serial)
{
    double day = std::trunc(serial);
    long long seconds = secondsOfDay(serial);
    // A serial of 5.999996 gives llround(86399.65) = 86400. That becomes 00:00:00 of day 6, so the
    // date alone is shown.
    if (seconds >= 86400) {  // 23:59:59.6 and later round into the next calendar day
        seconds = 0;
        day += 1.0;
    }
    std::string text = formatDmy(day);
    if (seconds == 0) return text;
    char time[16];
    // Each part is written as two digits followed by a colon, and the last colon is dropped below.
    // For 3725 seconds the parts are 1, 62 % 60 = 2 and 5, giving "01:02:05". Hours stay below 24
    // because seconds is below 86400.
    const long long parts[] = {seconds / 3600, seconds / 60 % 60, seconds % 60};
    char* p = time;
    for (long long part : parts) {
        *p++ = char('0' + part / 10);
        *p++ = char('0' + part % 10);
        *p++ = ':';
    }
    text += ' ';
    text.append(time, size_t(p - time - 1));
    return text;
}

double textToDouble(std::string_view text)
{
    if (const std::optional<double> value = strictNumber(text)) return *value;
    throw Error::typeMismatch(quoted(text) + " is not a number");
}

}  // namespace

double toDouble(const Variant& value)
{
    switch (value.type()) {
    case VarType::Empty: return 0.0;
    case VarType::Null: throw nullConverted("a number");
    // True converts to -1 and False to 0.
    case VarType::Boolean: return value.boolean() ? -1.0 : 0.0;
    case VarType::Integer: return value.integer();
    case VarType::Long: return value.longValue();
    case VarType::Double: return value.dbl();
    case VarType::Date: return value.dateSerial();
    case VarType::String: return textToDouble(value.str());
    case VarType::Object:
    case VarType::Array: break;
    }
    throw notConvertible(value, "a number");
}

int16_t toInteger(const Variant& value)
{
    switch (value.type()) {
    case VarType::Integer: return value.integer();
    // A Long is already whole, so only the Integer range check acts. For example, 40000 raises
    // overflow.
    case VarType::Long: return roundToInteger(value.longValue());
    default: return roundToInteger(toDouble(value));
    }
}

int32_t toLong(const Variant& value)
{
    switch (value.type()) {
    // An Integer always fits in a Long, so it is widened without a check.
    case VarType::Integer: return value.integer();
    case VarType::Long: return value.longValue();
    default: return roundToLong(toDouble(value));
    }
}

std::string toText(const Variant& value)
{
    switch (value.type()) {
    case VarType::Empty: return {};
    case VarType::Null: throw nullConverted("a text");
    case VarType::Boolean: return value.boolean() ? "True" : "False";
    case VarType::Integer: return std::to_string(value.integer());
    case VarType::Long: return std::to_string(value.longValue());
    case VarType::Double: return unsignedPositionText(value.dbl());
    case VarType::Date: return dateTimeText(value.dateSerial());
    case VarType::String: return value.str();
    case VarType::Object:
    case VarType::Array: break;
    }
    throw notConvertible(value, "a text");
}

bool differsFromEmptyText(const Variant& value)
{
    switch (value.type()) {
    case VarType::Empty:
    case VarType::Null: return false;
    // Every number, including 0 and False, has a non-empty text and so differs from "".
    case VarType::String: return !value.str().empty();
    case VarType::Boolean:
    case VarType::Integer:
    case VarType::Long:
    case VarType::Double:
    case VarType::Date: return true;
    case VarType::Object:
    case VarType::Array: break;
    }
    throw notConvertible(value, "a text for comparison");
}

}  // namespace kg
