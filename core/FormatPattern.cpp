#include "core/FormatPattern.h"

#include <cmath>
#include <optional>

#include "core/Date.h"
#include "core/Dispatch.h"  // equalsNoCase for the date pattern
#include "core/Error.h"
#include "core/FifteenDigits.h"
#include "core/NumberText.h"
#include "core/Quoted.h"
#include "core/ReadNumber.h"
#include "core/Regional.h"
#include "core/ValueConversion.h"

namespace kg {

namespace {

enum class Pattern { Currency, Whole, Date };

Pattern patternOf(std::string_view pattern)
{
    if (pattern == "$0.00") return Pattern::Currency;
    if (pattern == "0") return Pattern::Whole;
    if (equalsNoCase(pattern, "DD/MM/YYYY")) return Pattern::Date;
    throw Error::invalidCall("format pattern " + quoted(pattern) + " is not supported");
}

// |value| x 10^decimals as whole-number digits, rounded half away from zero on the 15-digit form
// (so 2.675, stored as 2.67499..., still gives 268 for two decimals).
std::string scaledDigits(double magnitude, int decimals)
{
    if (magnitude == 0.0) return "0";
    const Digits15 d = digits15(magnitude);
    // The 15 digits read as a whole number D: magnitude = D x 10^(exponent - 14).
    const int shift = d.exponent - 14 + decimals;
    std::string out;
    if (shift >= 0) {
        out.assign(d.digit, 15);
        out.append(size_t(shift), '0');
        return out;
    }
    const int kept = 15 + shift;
    if (kept < 0) return "0";
    out.assign(d.digit, size_t(kept));
    if (d.digit[kept] >= '5') {
        int i = kept - 1;
        while (i >= 0 && out[size_t(i)] == '9') out[size_t(i--)] = '0';
        if (i < 0)
            out.insert(out.begin(), '1');
        else
            ++out[size_t(i)];
    }
    return out.empty() ? "0" : out;
}

std::string formatNumber(double value, Pattern pattern)
{
    if (!std::isfinite(value)) return unsignedPositionText(value);
    const int decimals = pattern == Pattern::Currency ? 2 : 0;
    std::string digits = scaledDigits(std::fabs(value), decimals);
    const bool zero = digits.find_first_not_of('0') == std::string::npos;
    std::string text = value < 0.0 && !zero ? "-" : "";  // never "-0" or "-$0.00"
    if (pattern == Pattern::Whole) return text + digits;
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    digits.insert(digits.size() - 2, regionalFormat().decimalSeparator);
    return text + "$" + digits;
}

}  // namespace

std::string formatPattern(const Variant& value, std::string_view pattern)
{
    const Pattern kind = patternOf(pattern);
    double number = 0.0;
    switch (value.type()) {
    case VarType::Null: throw Error::invalidUseOfNull("converting Null to a formatted text");
    case VarType::String: {
        const std::optional<double> parsed = strictNumber(value.str());
        if (!parsed) return value.str();  // a text that is no number stays as it is
        number = *parsed;
        break;
    }
    default: number = toDouble(value); break;
    }
    if (kind == Pattern::Date) return formatDmy(number, regionalFormat().dateSeparator);
    return formatNumber(number, kind);
}

}  // namespace kg
