#pragma once
// Numbers read from texts, by the run-time library's rules: leading numbers as Val reads them and
// whole texts as CDbl accepts them. Every number read from a text comes from here.
#include <optional>
#include <string_view>

namespace kg {

// The leading number of a text (reading as Val does): blanks, tabs and line feeds are skipped
// wherever they stand; optional sign, digits, one period, exponent (E or D); &H and &O prefixes
// (hexadecimal and octal, 16-bit values as Integer, else 32-bit); 0 when there is no number.
// A value beyond the Double range raises Error 6 (overflow).
double readAnyNumber(std::string_view text);
// Job flags are read millions of times a chart, and nearly all are one digit or nothing.
inline double readNumber(std::string_view text)
{
    if (text.empty()) return 0.0;
    if (text.size() == 1 && text[0] >= '0' && text[0] <= '9') return double(text[0] - '0');
    return readAnyNumber(text);
}

// A whole text that is a number, as CDbl accepts it: blanks around, an optional sign, digits with
// "," grouping between digits, an optional fraction and exponent, or an &H / &O value.
// nullopt when the text is not a number; Error 6 when it is one beyond the Double range.
std::optional<double> strictNumber(std::string_view text);

}  // namespace kg
