#include "control/render/NiceScale.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kg::control {

namespace {
constexpr double kLargest = std::numeric_limits<double>::max();
constexpr int kMostTicks = 200;

double clampFinite(double v) { return std::isnan(v) ? 0.0 : std::clamp(v, -kLargest, kLargest); }

// The span from lo to hi halved: finite even from the most negative double to the largest.
double halfSpan(double lo, double hi) { return hi / 2 - lo / 2; }

// A round step for the span from lo to hi; one beyond double range is measured in halves.
double stepFor(double lo, double hi, int maxIntervals)
{
    const double step =
        std::isfinite(hi - lo) ? niceStep(hi - lo, maxIntervals) : 2 * niceStep(halfSpan(lo, hi), maxIntervals);
    return clampFinite(step);  // one step over the whole range is the largest double
}

// The multiple of `step` at or below lo, or at or above hi (`up`): within a billionth of a step
// counts as on it, as long as the data stays inside. Beyond double range the end is the largest
// double itself.
double roundEnd(double v, double step, bool up)
{
    double end = up ? std::ceil(v / step - 1e-9) * step : std::floor(v / step + 1e-9) * step;
    if (up ? end < v : end > v) end += up ? step : -step;
    return clampFinite(end);
}

void fillTicks(AxisScale& s)
{
    s.ticks.clear();
    const double first = std::ceil(s.min / s.step - 1e-9);
    for (int i = 0; i < kMostTicks; ++i) {
        const double v = (first + i) * s.step;
        if (!std::isfinite(v) || v > s.max + s.step * 1e-9) break;
        // Snap values that should be 0 but carry rounding noise.
        s.ticks.push_back(std::fabs(v) < s.step * 1e-9 ? 0.0 : v);
    }
}
}  // namespace

double niceStep(double span, int maxIntervals)
{
    span = std::fabs(clampFinite(span));
    if (span == 0) return 1;
    const double raw = span / std::max(1, maxIntervals);
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0}) {
        if (m * magnitude >= raw * (1 - 1e-12)) return clampFinite(m * magnitude);
    }
    return clampFinite(10 * magnitude);
}

AxisScale autoScale(double dataMin, double dataMax, int maxIntervals)
{
    double lo = std::min(0.0, clampFinite(std::min(dataMin, dataMax)));
    double hi = std::max(0.0, clampFinite(std::max(dataMin, dataMax)));
    if (lo == hi) hi = 1;
    // Of the round steps for up to `maxIntervals` intervals, the most intervals whose range the
    // data fills to three quarters, else the best filled: the fewest intervals alone can leave
    // half the plot empty (0 to 100 for a peak of 51), too few leave the axis unreadable.
    constexpr double kGoodFill = 0.75;
    AxisScale best;
    double bestFill = -1;
    for (int k = std::max(1, maxIntervals); k >= 1; --k) {
        AxisScale s;
        s.step = stepFor(lo, hi, k);
        s.min = roundEnd(lo, s.step, false);
        s.max = roundEnd(hi, s.step, true);
        if (s.max <= s.min) s.max = s.min + s.step;
        if (halfSpan(s.min, s.max) / (s.step / 2) > maxIntervals + 1e-9 && bestFill >= 0) continue;
        const double fill = halfSpan(lo, hi) / halfSpan(s.min, s.max);
        if (bestFill >= kGoodFill - 1e-9) break;  // more intervals were already good enough
        if (fill > bestFill + 1e-9) {
            best = s;
            bestFill = fill;
        }
    }
    fillTicks(best);
    return best;
}

AxisScale fixedScale(double min, double max, int maxIntervals, double minStep)
{
    AxisScale s;
    s.min = clampFinite(std::min(min, max));
    s.max = clampFinite(std::max(min, max));
    if (s.max - s.min <= 0) s.max = s.min + 1;
    s.step = std::max(stepFor(s.min, s.max, maxIntervals), minStep);
    fillTicks(s);
    return s;
}

QString tickText(double value, double step)
{
    if (value == 0) return QStringLiteral("0");
    const double magnitude = std::max(std::fabs(value), std::fabs(step));
    if (magnitude >= 1e15 || std::fabs(step) < 1e-12) return QString::number(value, 'g', 6);
    // Decimals enough for the step (2.5 x 10^n needs one more than 10^n).
    int decimals = 0;
    if (step > 0) decimals = std::max(0, int(std::ceil(-std::log10(step) - 1e-9)));
    decimals = std::min(decimals + 1, 15);
    QString text = QString::number(value, 'f', decimals);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0'))) text.chop(1);
        if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    }
    if (text == QLatin1String("-0")) text = QStringLiteral("0");
    return text;
}

}  // namespace kg::control
