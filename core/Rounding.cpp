/*
 * Rounds Doubles to 16- and 32-bit whole numbers the way CInt and CLng do. Each value is first
 * rounded half to even, then checked against the target type's range; a value out of range raises
 * an overflow error that names the type and its range.
 */
#include "core/Rounding.h"

#include <cmath>

#include "core/Error.h"
#include "core/NumberText.h"

namespace kg {

namespace {

// Halves to the even neighbour, independent of the floating-point rounding mode.
double roundHalfEven(double value)
{
    const double below = std::floor(value);
    const double fraction = value - below;  // exact for every finite Double
    // Only an exact half reaches the parity test. For 2.5, below is 2 and even, so the result is
    // 2; 3.5 gives 4; -2.5 has below -3, which is odd, so the result is -2.
    if (fraction > 0.5) return below + 1.0;
    if (fraction < 0.5) return below;
    return std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
}

double roundChecked(double value, double lowest, double highest, const char* typeName)
{
    const double rounded = std::isfinite(value) ? roundHalfEven(value) : value;
    // NaN and infinities skip rounding. The negated test also refuses NaN, since every comparison
    // with it is false. 32767.5 rounds to 32768 and overflows an Integer.
    if (!(rounded >= lowest && rounded <= highest))
        throw Error::overflow(unsignedPositionText(value) + " does not fit in " + typeName);
    return rounded;
}

}  // namespace

int16_t roundToInteger(double value)
{
    return static_cast<int16_t>(roundChecked(value, -32768.0, 32767.0, "an Integer (-32768 to 32767)"));
}

int32_t roundToLong(double value)
{
    return static_cast<int32_t>(
        roundChecked(value, -2147483648.0, 2147483647.0, "a Long (-2147483648 to 2147483647)"));
}

}  // namespace kg
