#include "core/Regional.h"

#include "core/Environment.h"
#include "core/Error.h"
#include "core/Quoted.h"
#include "core/ValueConversion.h"

namespace kg {

namespace {

bool isDigitAt(std::string_view text, size_t i) { return i < text.size() && text[i] >= '0' && text[i] <= '9'; }

// Locales that group with a (narrow) no-break space are typed with a plain space as often.
bool groupsWithSpace(const std::string& group)
{
    return group == " " || group == "\xC2\xA0" || group == "\xE2\x80\xAF";
}

// The matched separator's length at i, or 0.
size_t groupAt(std::string_view text, size_t i, const RegionalFormat& f)
{
    const std::string_view rest = text.substr(i);
    if (!f.groupSeparator.empty() && rest.substr(0, f.groupSeparator.size()) == f.groupSeparator)
        return f.groupSeparator.size();
    // With a space-like group separator, any of the three spaces counts as grouping, so "1 234,5"
    // typed with a plain space still reads under a no-break-space locale.
    if (groupsWithSpace(f.groupSeparator))
        for (std::string_view space : {" ", "\xC2\xA0", "\xE2\x80\xAF"})
            if (rest.substr(0, space.size()) == space) return space.size();
    return 0;
}

// The text rewritten with a period as decimal point and without grouping, for toDouble().
std::string periodForm(std::string_view text, const RegionalFormat& f)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        if (i > 0 && isDigitAt(text, i - 1)) {
            const size_t n = groupAt(text, i, f);
            if (n > 0 && isDigitAt(text, i + n)) {
                i += n;
                continue;
            }
        }
        const std::string_view rest = text.substr(i);
        if (rest.substr(0, f.decimalSeparator.size()) == f.decimalSeparator) {
            out += '.';
            i += f.decimalSeparator.size();
            continue;
        }
        out += text[i++];
    }
    return out;
}

}  // namespace

const RegionalFormat& regionalFormat() { return environment().regional; }

void setRegionalFormat(RegionalFormat format)
{
    // An empty decimal separator would match at every index in periodForm without advancing i, so
    // "." is filled in; an empty date separator becomes "/".
    if (format.decimalSeparator.empty()) format.decimalSeparator = ".";
    if (format.dateSeparator.empty()) format.dateSeparator = "/";
    environment().regional = std::move(format);
}

double regionalNumber(const Variant& value)
{
    const RegionalFormat& f = regionalFormat();
    if (value.type() != VarType::String || (f.decimalSeparator == "." && f.groupSeparator == ","))
        return toDouble(value);
    try {
        return toDouble(Variant(periodForm(value.str(), f)));
    } catch (const Error& e) {
        // Only a type mismatch is re-raised with the original text; other errors, such as Error 6,
        // pass on unchanged.
        if (e.number() != errc::TypeMismatch) throw;
        throw Error::typeMismatch(quoted(value.str()) + " is not a number");  // as given, not as rewritten
    }
}

std::string regionalText(double value)
{
    std::string text = toText(Variant(value));
    // Only the first period is replaced, so 12.5 under a "," separator reads 12,5 when toText
    // writes 12.5.
    if (const size_t point = text.find('.'); point != std::string::npos)
        text.replace(point, 1, regionalFormat().decimalSeparator);
    return text;
}

}  // namespace kg
