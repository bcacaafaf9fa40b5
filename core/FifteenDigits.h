#pragma once
// The fifteen-digit decimal form of a Double: the one rounding every number text and every
// formatted number starts from. The run-time library never shows more than 15 digits, so
// 0.1 + 0.2 is 0.3 in every text.
namespace kg {

// A positive finite Double rounded to 15 significant digits: value = d.dddd x 10^exponent.
struct Digits15 {
    char digit[15];  // '0'..'9'; digit[0] is not '0'
    int count;       // significant digits left after dropping trailing zeros (1..15)
    int exponent;
};

Digits15 digits15(double magnitude);

}  // namespace kg
