#include "core/FifteenDigits.h"

#include <charconv>  // locale-free: the host's regional settings never reach a digit
#include <cstring>

namespace kg {

Digits15 digits15(double magnitude)
{
    char buf[40];
    const auto written = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, 14);
    // buf holds "d.ddddddddddddddesXX" (the exponent has two digits or more).
    Digits15 d{};
    d.digit[0] = buf[0];
    std::memcpy(d.digit + 1, buf + 2, 14);
    const char* sign = buf + 17;
    int exponent = 0;
    std::from_chars(sign + 1, written.ptr, exponent);
    d.exponent = *sign == '-' ? -exponent : exponent;
    d.count = 15;
    while (d.count > 1 && d.digit[d.count - 1] == '0') --d.count;
    return d;
}

}  // namespace kg
