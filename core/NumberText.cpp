// Locale-free: the host's regional settings never change a period into a comma in a stored
// setting or a label.
#include "core/NumberText.h"

#include <cmath>

#include "core/FifteenDigits.h"
#include "core/ValueConversion.h"

namespace kg {

namespace {

// A value whose plain form would need more than 15 digit places switches to exponent form. For
// example, 1E+16 would need 17 places, while 1E+14 still prints as 15 plain digits.
constexpr int kMaxPlainDigits = 15;

void appendDecimal(std::string& out, const Digits15& d)
{
    const int e = d.exponent;
    if (e >= 0 && e + 1 <= kMaxPlainDigits) {
        // Integer places past the significant digits are padded with '0', so digits "12" with
        // exponent 3 write 1200.
        for (int i = 0; i <= e; ++i) out += i < d.count ? d.digit[i] : '0';
        if (d.count > e + 1) {
            out += '.';
            out.append(d.digit + e + 1, size_t(d.count - e - 1));
        }
    } else if (e < 0 && (-e - 1) + d.count <= kMaxPlainDigits) {
        out += "0.";
        out.append(size_t(-e - 1), '0');
        out.append(d.digit, size_t(d.count));
    } else {
        out += d.digit[0];
        if (d.count > 1) {
            out += '.';
            out.append(d.digit + 1, size_t(d.count - 1));
        }
        out += e < 0 ? "E-" : "E+";
        const int magnitude = e < 0 ? -e : e;
        // The exponent is written with at least two digits, as in E-05 or E+16.
        if (magnitude < 10) out += '0';
        out += std::to_string(magnitude);
    }
}

}  // namespace

std::string numberText(double value)
{
    if (std::isnan(value)) return " NaN";
    if (std::isinf(value)) return value > 0 ? " Inf" : "-Inf";
    // -0.0 compares equal to 0.0, so negative zero never gets a minus sign.
    if (value == 0.0) return " 0";  // also -0.0
    std::string text(1, value < 0 ? '-' : ' ');
    appendDecimal(text, digits15(std::fabs(value)));
    return text;
}

std::string numberText(const Variant& value)
{
    return numberText(toDouble(value));  // Empty gives " 0"; Null, objects and arrays raise there
}

std::string unsignedPositionText(double value)
{
    std::string text = numberText(value);
    // Only a leading blank is removed: " NaN" becomes "NaN", while "-3" and "-Inf" keep their
    // sign.
    if (!text.empty() && text[0] == ' ') text.erase(0, 1);
    return text;
}

}  // namespace kg
