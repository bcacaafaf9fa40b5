#include "control/render/Colors.h"

#include <array>
#include <cmath>

namespace kg::control {

namespace {
// Twelve colours; the first eight stay apart for normal vision and under each of the three kinds
// of dichromacy (checked by the palette test), the darker ones first so that small charts get
// the strongest contrast.
constexpr std::array<QRgb, 12> kPalette = {
    0x0072B2, 0xD55E00, 0x009E73, 0xCC79A7, 0x332288, 0x56B4E9, 0xE69F00, 0xF0E442,
    0x882255, 0x44AA99, 0x999933, 0x7F7F7F,
};

double linear(int channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& c)
{
    return 0.2126 * linear(c.red()) + 0.7152 * linear(c.green()) + 0.0722 * linear(c.blue());
}
}  // namespace

QColor toQColor(OleColor c) { return QColor(redOf(c), greenOf(c), blueOf(c)); }

int seriesPaletteSize() { return int(kPalette.size()); }

QColor seriesColor(int index)
{
    const int n = seriesPaletteSize();
    const int i = ((index - 1) % n + n) % n;
    return QColor::fromRgb(kPalette[size_t(i)]);
}

QColor sideShade(const QColor& c) { return c.darker(140); }
QColor topShade(const QColor& c) { return c.lighter(125); }

double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor standingOut(const QColor& c, const QColor& background)
{
    // Lighter than the background, a darker shade cannot help; black is the furthest it goes.
    QColor shade = c;
    for (int step = 0; step < 64 && contrastRatio(shade, background) < kLeastMarkContrast; ++step)
        shade = QColor::fromRgbF(shade.redF() * 0.95f, shade.greenF() * 0.95f, shade.blueF() * 0.95f);
    return shade;
}

QColor markBackground(const ChartControl& chart)
{
    const ChartArea& area = chart.chartArea();
    const QColor chartArea = toQColor(area.backgroundColor);
    if (!area.plotArea.isShown) return chartArea;
    const QColor plotArea = toQColor(area.plotArea.backgroundColor);
    return luminance(plotArea) < luminance(chartArea) ? plotArea : chartArea;
}

QColor seriesLine(const ChartControl& chart, int series)
{
    return standingOut(seriesColor(series), markBackground(chart));
}

QColor seriesOutline(const ChartControl& chart, int series)
{
    return standingOut(seriesColor(series).darker(150), markBackground(chart));
}

}  // namespace kg::control
