// Locale-free (std::from_chars): the host's regional settings never change how a stored number
// or a cell reads.
#include "core/ReadNumber.h"

#include <charconv>
#include <cstdint>
#include <cstring>

#include "core/Error.h"
#include "core/Quoted.h"

namespace kg {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isExponentLetter(char c) { return c == 'e' || c == 'E' || c == 'd' || c == 'D'; }

int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

int digitValue(char c, int radix)
{
    const int v = hexDigitValue(c);
    return v >= 0 && v < radix ? v : -1;
}

// A decimal number gathered digit by digit, however long its text, without allocating.
// Digits beyond kKept are folded into one sticky digit, which keeps the rounding to Double exact.
class DecimalGatherer {
public:
    void addDigit(char c, bool afterPoint)
    {
        if (count_ == 0 && c == '0') {
            if (afterPoint) --scale_;  // leading zeros only place the first significant digit
            return;
        }
        if (count_ < kKept) {
            digits_[count_++] = c;
            if (afterPoint) --scale_;
        } else {
            if (c != '0') sticky_ = true;
            if (!afterPoint) ++scale_;
        }
    }

    void addExponentDigit(char c)
    {
        // Any exponent beyond this is out of the Double range whatever the digits are.
        if (exponent_ < 100000000) exponent_ = exponent_ * 10 + (c - '0');
    }
    void setExponentNegative(bool negative) { exponentNegative_ = negative; }

    // The value, rounded to the nearest Double; Error 6 beyond the Double range, 0 below it.
    double value(bool negative, std::string_view source) const
    {
        if (count_ == 0) return 0.0;
        const long long power = scale_ + (exponentNegative_ ? -exponent_ : exponent_);
        const long long leadingDigitPower = power + count_ - 1;
        if (leadingDigitPower > 400) throw overflow(source);
        if (leadingDigitPower < -400) return 0.0;

        char buf[kKept + 32];
        char* p = buf;
        std::memcpy(p, digits_, size_t(count_));
        p += count_;
        long long placed = power;
        if (sticky_) {
            *p++ = '1';
            --placed;
        }
        *p++ = 'e';
        p = std::to_chars(p, buf + sizeof buf, placed).ptr;

        double result = 0.0;
        const auto parsed = std::from_chars(buf, p, result);
        if (parsed.ec == std::errc::result_out_of_range) {
            if (leadingDigitPower >= 0) throw overflow(source);
            return 0.0;
        }
        return negative ? -result : result;
    }

private:
    static Error overflow(std::string_view source)
    {
        return Error::overflow(quoted(source) + " is beyond the range of a Double");
    }

    static constexpr int kKept = 780;  // more than the 767 digits that can decide a Double's rounding
    char digits_[kKept];
    int count_ = 0;
    long long scale_ = 0;
    long long exponent_ = 0;
    bool exponentNegative_ = false;
    bool sticky_ = false;
};

// &H / &O values: 16-bit values are Integers (so &HFFFF is -1), else 32-bit Longs; more is Error 6.
class RadixGatherer {
public:
    explicit RadixGatherer(int radix) : radix_(radix) {}

    bool add(char c, std::string_view source)
    {
        const int v = digitValue(c, radix_);
        if (v < 0) return false;
        value_ = value_ * uint64_t(radix_) + uint64_t(v);
        if (value_ > 0xFFFFFFFFull)
            throw Error::overflow(quoted(source) + " does not fit in 32 bits");
        any_ = true;
        return true;
    }
    bool anyDigit() const { return any_; }

    double value() const
    {
        if (value_ <= 0xFFFFull) return double(value_ >= 0x8000ull ? int64_t(value_) - 0x10000 : int64_t(value_));
        return double(value_ >= 0x80000000ull ? int64_t(value_) - 0x100000000ll : int64_t(value_));
    }

private:
    int radix_;
    uint64_t value_ = 0;
    bool any_ = false;
};

int radixOfPrefixLetter(char c)
{
    if (c == 'h' || c == 'H') return 16;
    if (c == 'o' || c == 'O') return 8;
    return 0;
}

// A short decimal with "," grouping or a D exponent, rewritten for from_chars in a stack buffer:
// regional texts such as "1,234.56" stay almost as fast as plain ones. nullopt sends the text on
// to the general reading, which also gives the verdict on texts that are no number.
std::optional<double> withoutGrouping(std::string_view t, size_t start)
{
    char buf[64];
    if (t.size() - start > sizeof buf || start == t.size() || !(isDigit(t[start]) || t[start] == '.'))
        return std::nullopt;
    size_t n = 0;
    bool inIntegerPart = true;
    for (size_t i = start; i < t.size(); ++i) {
        const char c = t[i];
        if (c == ',') {
            if (!inIntegerPart || i == start || !isDigit(t[i - 1]) || i + 1 == t.size() || !isDigit(t[i + 1]))
                return std::nullopt;
            continue;
        }
        if (!isDigit(c)) inIntegerPart = false;
        buf[n++] = (c == 'd' || c == 'D') ? 'e' : c;
    }
    double value = 0.0;
    const auto parsed = std::from_chars(buf, buf + n, value);
    if (parsed.ec != std::errc() || parsed.ptr != buf + n) return std::nullopt;
    return value;
}

}  // namespace

std::optional<double> strictNumber(std::string_view text)
{
    size_t begin = 0, end = text.size();
    while (begin < end && isBlank(text[begin])) ++begin;
    while (end > begin && isBlank(text[end - 1])) --end;
    const std::string_view t = text.substr(begin, end - begin);
    if (t.empty()) return std::nullopt;

    const bool negative = t[0] == '-';
    const size_t start = (t[0] == '-' || t[0] == '+') ? 1 : 0;

    // The common case, a plain decimal, goes straight to from_chars. It must start with a digit
    // or a point so that from_chars never sees "inf", "nan" or a second sign.
    if (start < t.size() && (isDigit(t[start]) || t[start] == '.')) {
        double value = 0.0;
        const auto parsed = std::from_chars(t.data() + start, t.data() + t.size(), value);
        if (parsed.ec == std::errc() && parsed.ptr == t.data() + t.size())
            return value == 0.0 ? 0.0 : (negative ? -value : value);
    }

    if (const std::optional<double> value = withoutGrouping(t, start))
        return *value == 0.0 ? 0.0 : (negative ? -*value : *value);

    if (t[0] == '&') {
        const int radix = t.size() > 1 ? radixOfPrefixLetter(t[1]) : 0;
        if (radix == 0) return std::nullopt;
        RadixGatherer gatherer(radix);
        for (size_t i = 2; i < t.size(); ++i)
            if (!gatherer.add(t[i], t)) return std::nullopt;
        if (!gatherer.anyDigit()) return std::nullopt;
        return gatherer.value();
    }

    DecimalGatherer number;
    size_t i = start;
    bool mantissaDigits = false;
    for (; i < t.size(); ++i) {
        if (isDigit(t[i])) {
            number.addDigit(t[i], false);
            mantissaDigits = true;
        } else if (t[i] == ',' && i > start && isDigit(t[i - 1]) && i + 1 < t.size() && isDigit(t[i + 1])) {
            continue;  // grouping between digits
        } else {
            break;
        }
    }
    if (i < t.size() && t[i] == '.') {
        for (++i; i < t.size() && isDigit(t[i]); ++i) {
            number.addDigit(t[i], true);
            mantissaDigits = true;
        }
    }
    if (!mantissaDigits) return std::nullopt;
    if (i < t.size() && isExponentLetter(t[i])) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) number.setExponentNegative(t[i++] == '-');
        if (i == t.size() || !isDigit(t[i])) return std::nullopt;
        for (; i < t.size() && isDigit(t[i]); ++i) number.addExponentDigit(t[i]);
    }
    if (i != t.size()) return std::nullopt;
    const double value = number.value(negative, text);
    return value == 0.0 ? 0.0 : value;
}

double readAnyNumber(std::string_view text)
{
    size_t pos = 0;
    // The next character that is not a blank, or '\0' at the end; blanks count nowhere.
    const auto peek = [&]() -> char {
        while (pos < text.size() && isBlank(text[pos])) ++pos;
        return pos < text.size() ? text[pos] : '\0';
    };

    if (peek() == '&') {
        ++pos;
        const int radix = radixOfPrefixLetter(peek());
        if (radix == 0) return 0.0;
        ++pos;
        RadixGatherer gatherer(radix);
        while (pos < text.size() && gatherer.add(peek(), text)) ++pos;
        return gatherer.value();
    }

    bool negative = false;
    if (peek() == '-' || peek() == '+') negative = text[pos++] == '-';

    DecimalGatherer number;
    while (isDigit(peek())) number.addDigit(text[pos++], false);
    if (peek() == '.') {
        ++pos;
        while (isDigit(peek())) number.addDigit(text[pos++], true);
    }
    if (isExponentLetter(peek())) {
        ++pos;
        if (peek() == '-' || peek() == '+') number.setExponentNegative(text[pos++] == '-');
        while (isDigit(peek())) number.addExponentDigit(text[pos++]);
    }
    const double value = number.value(negative, text);
    return value == 0.0 ? 0.0 : value;
}

}  // namespace kg
