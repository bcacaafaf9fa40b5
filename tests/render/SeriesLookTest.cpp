// Series that every eye can tell apart: the palette's distances for normal vision and under the
// three kinds of dichromacy, edges that stand out against the plot, and with patterns a texture or
// marker per series that the legend swatch repeats and that reads in greyscale.
#include <gtest/gtest.h>

#include <QImage>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "control/render/ChartExport.h"
#include "control/render/ChartLayout.h"
#include "control/render/Colors.h"
#include "render/RenderSamples.h"

namespace kg::control {
namespace {

// ---- Colour science, from the published formulas (sRGB, Machado et al. 2009, CIEDE2000) --------

using Vec3 = std::array<double, 3>;
using Mat3 = std::array<Vec3, 3>;

double linearOf(int channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

Vec3 linearRgb(QRgb c) { return {linearOf(qRed(c)), linearOf(qGreen(c)), linearOf(qBlue(c))}; }

double relativeLuminance(QRgb c)
{
    const Vec3 l = linearRgb(c);
    return 0.2126 * l[0] + 0.7152 * l[1] + 0.0722 * l[2];
}

double contrastOf(QRgb a, QRgb b)
{
    const double la = relativeLuminance(a), lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Simulated dichromacy, severity 1, applied to linear RGB (Machado, Oliveira and Fernandes 2009).
const Mat3 kProtanopia = {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}};
const Mat3 kDeuteranopia = {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}};
const Mat3 kTritanopia = {{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}};
const Mat3 kNormal = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

Vec3 labOf(const Vec3& linear, const Mat3& seen)
{
    Vec3 l{};
    for (int i = 0; i < 3; ++i)
        l[i] = std::clamp(seen[i][0] * linear[0] + seen[i][1] * linear[1] + seen[i][2] * linear[2], 0.0, 1.0);
    const double x = (0.4124564 * l[0] + 0.3575761 * l[1] + 0.1804375 * l[2]) / 0.95047;
    const double y = 0.2126729 * l[0] + 0.7151522 * l[1] + 0.0721750 * l[2];
    const double z = (0.0193339 * l[0] + 0.1191920 * l[1] + 0.9503041 * l[2]) / 1.08883;
    const auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double deltaE2000(const Vec3& a, const Vec3& b)
{
    const double deg = kPi / 180;
    const double c1 = std::hypot(a[1], a[2]), c2 = std::hypot(b[1], b[2]);
    const double cMean7 = std::pow((c1 + c2) / 2, 7);
    const double g = 0.5 * (1 - std::sqrt(cMean7 / (cMean7 + std::pow(25.0, 7))));
    const double a1 = (1 + g) * a[1], a2 = (1 + g) * b[1];
    const double c1p = std::hypot(a1, a[2]), c2p = std::hypot(a2, b[2]);
    const auto hueOf = [&](double bb, double aa) {
        const double h = std::atan2(bb, aa) / deg;
        return h < 0 ? h + 360 : h;
    };
    const double h1 = c1p == 0 ? 0 : hueOf(a[2], a1), h2 = c2p == 0 ? 0 : hueOf(b[2], a2);
    double dh = 0;
    if (c1p * c2p != 0) {
        dh = h2 - h1;
        if (dh > 180) dh -= 360;
        if (dh < -180) dh += 360;
    }
    const double dL = b[0] - a[0], dC = c2p - c1p;
    const double dH = 2 * std::sqrt(c1p * c2p) * std::sin(dh / 2 * deg);
    const double lMean = (a[0] + b[0]) / 2, cpMean = (c1p + c2p) / 2;
    double hMean = h1 + h2;
    if (c1p * c2p != 0)
        hMean = std::fabs(h1 - h2) <= 180 ? (h1 + h2) / 2 : (h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2);
    const double t = 1 - 0.17 * std::cos((hMean - 30) * deg) + 0.24 * std::cos(2 * hMean * deg) +
                     0.32 * std::cos((3 * hMean + 6) * deg) - 0.20 * std::cos((4 * hMean - 63) * deg);
    const double dTheta = 30 * std::exp(-std::pow((hMean - 275) / 25, 2));
    const double cp7 = std::pow(cpMean, 7);
    const double rc = 2 * std::sqrt(cp7 / (cp7 + std::pow(25.0, 7)));
    const double sl = 1 + 0.015 * std::pow(lMean - 50, 2) / std::sqrt(20 + std::pow(lMean - 50, 2));
    const double sc = 1 + 0.045 * cpMean, sh = 1 + 0.015 * cpMean * t;
    const double rt = -std::sin(2 * dTheta * deg) * rc;
    return std::sqrt(std::pow(dL / sl, 2) + std::pow(dC / sc, 2) + std::pow(dH / sh, 2) + rt * (dC / sc) * (dH / sh));
}

// The first eight series stay apart for every reader: 20 with normal vision (distinct at a glance
// in a legend), 10 under each simulated dichromacy.
TEST(SeriesLookTest, FirstEightColoursStayApartForEveryVision)
{
    struct {
        const char* vision;
        const Mat3& seen;
        double least;
    } const cases[] = {{"normal", kNormal, 20},
                       {"protanopia", kProtanopia, 10},
                       {"deuteranopia", kDeuteranopia, 10},
                       {"tritanopia", kTritanopia, 10}};
    for (const auto& row : cases) {
        double smallest = 1e9;
        std::string pair;
        for (int i = 1; i <= 8; ++i)
            for (int j = i + 1; j <= 8; ++j) {
                const double d = deltaE2000(labOf(linearRgb(seriesColor(i).rgb()), row.seen),
                                            labOf(linearRgb(seriesColor(j).rgb()), row.seen));
                if (d < smallest) {
                    smallest = d;
                    pair = std::to_string(i) + " and " + std::to_string(j);
                }
            }
        EXPECT_GE(smallest, row.least) << row.vision << ": series " << pair;
    }
}

// ---- Drawn charts ----------------------------------------------------------------------------

constexpr int kScale = 3;  // device pixels per chart pixel: a texture's lines several pixels apart
const QSize kSize(800, 600);

// A constant series' value: the first the largest, none at the top of the axis.
double levelOf(int s) { return 65 - 10 * s; }

void fillSixSeries(ChartControl& c, int16_t type, bool patterns)
{
    samples::styleLikeTheChartObject(c);
    if (type == kPie) {
        samples::fillPie(c, {10, 10, 10, 10, 10, 10});
    } else {
        // Constant series, the first the largest: every bar tall, every area a band of its own,
        // every line level through its markers.
        c.setChartType(type);
        c.data().setSeriesCount(6);
        for (int s = 1; s <= 6; ++s) {
            c.data().setPointCount(s, 3);
            for (int p = 1; p <= 3; ++p) {
                c.data().setX(s, p, p);
                c.data().setY(s, p, levelOf(s));
            }
        }
    }
    samples::addSeriesLabels(c, 6);
    c.setPatterns(patterns);
}

QRgb pixelAt(const QImage& image, QPointF chartPoint)
{
    return image.pixel(int(std::floor(chartPoint.x() * kScale)), int(std::floor(chartPoint.y() * kScale)));
}

// A region's texture without its colour: the pixels lighter than the region's mean grey, and how
// often that changes to the right, downwards and along both diagonals. Two regions of one
// texture give about the same figures wherever they lie; a plain fill gives none.
struct Texture {
    std::array<double, 5> figures{};
    double distanceTo(const Texture& other) const
    {
        double d = 0;
        for (size_t i = 0; i < figures.size(); ++i) d += std::fabs(figures[i] - other.figures[i]);
        return d;
    }
};

Texture textureIn(const QImage& image, const QRectF& chartRect)
{
    const QRect r(QPoint(int(std::ceil(chartRect.left() * kScale)), int(std::ceil(chartRect.top() * kScale))),
                  QPoint(int(std::floor(chartRect.right() * kScale)) - 1, int(std::floor(chartRect.bottom() * kScale)) - 1));
    std::vector<int> grey;
    double mean = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            grey.push_back(qGray(image.pixel(x, y)));
            mean += grey.back();
        }
    mean /= double(grey.size());
    const auto light = [&](int x, int y) { return grey[size_t((y - r.top()) * r.width() + (x - r.left()))] > mean + 8; };
    Texture t;
    double n = 0;
    for (int y = r.top() + 1; y < r.bottom(); ++y)
        for (int x = r.left(); x < r.right(); ++x) {
            const bool here = light(x, y);
            t.figures[0] += here;
            t.figures[1] += here != light(x + 1, y);
            t.figures[2] += here != light(x, y + 1);
            t.figures[3] += here != light(x + 1, y + 1);
            t.figures[4] += here != light(x + 1, y - 1);
            ++n;
        }
    for (double& f : t.figures) f /= n;
    return t;
}

// Inside a swatch, off its outline.
QRectF swatchInside(const LegendItem& item) { return item.swatch.adjusted(1.5, 1.5, -1.5, -1.5); }

// A part of the plot that shows only series `s`, as the kind draws it.
QRectF markOf(const ChartControl& c, const ChartLayout& L, int s)
{
    if (c.group1().chartType == kPie) {
        const PieGeometry& pie = L.pies.front();
        for (const PieSlice& slice : pie.slices)
            if (slice.series == s) {
                const double a = slice.midAngle() * kPi / 180;
                const QPointF at(pie.centre.x() + 0.6 * pie.rx * std::cos(a), pie.centre.y() - 0.6 * pie.ry * std::sin(a));
                return QRectF(at - QPointF(6, 6), QSizeF(12, 12));
            }
        return {};
    }
    if (c.group1().chartType == kArea) {
        // The band between this series' level and the next one's, at the middle point.
        const QPointF top = L.valuePoint(s, 2, levelOf(s)), below = L.valuePoint(s, 2, std::max(levelOf(s + 1), 0.0));
        return QRectF(top.x() - 20, top.y() + 3, 40, below.y() - top.y() - 6);
    }
    return L.barRect(c, s, 2).adjusted(3, 3, -3, -3);
}

// With patterns, each swatch shows the texture of its own series' bars, areas or slices: of the
// six series' marks it is nearest to its own.
TEST(SeriesLookTest, SwatchShowsItsSeriesTexture)
{
    for (const int16_t type : {kBar, kArea, kPie}) {
        SCOPED_TRACE(type);
        ChartControl c;
        fillSixSeries(c, type, true);
        const ChartLayout L = computeLayout(c, QRectF(QPointF(0, 0), kSize));
        const QImage image = renderImage(c, kSize, kScale);
        ASSERT_EQ(L.legendItems.size(), 6u);
        std::vector<Texture> marks;
        for (int s = 1; s <= 6; ++s) marks.push_back(textureIn(image, markOf(c, L, s)));
        for (int s = 1; s <= 6; ++s) {
            const Texture swatch = textureIn(image, swatchInside(L.legendItems[size_t(s - 1)]));
            int nearest = 0;
            for (int t = 1; t <= 6; ++t)
                if (!nearest || swatch.distanceTo(marks[size_t(t - 1)]) < swatch.distanceTo(marks[size_t(nearest - 1)]))
                    nearest = t;
            EXPECT_EQ(nearest, s) << "swatch of series " << s;
        }
    }
}

// With patterns the six swatches of bars and of a pie read apart in greyscale by their textures
// alone; without, the fills are plain.
TEST(SeriesLookTest, SixSeriesDifferInGreyscaleTexture)
{
    struct {
        const char* name;
        int16_t type;
        bool patterns;
        bool apart;
    } const cases[] = {{"bars", kBar, true, true}, {"pie", kPie, true, true}, {"plainBars", kBar, false, false}};
    for (const auto& row : cases) {
        ChartControl c;
        fillSixSeries(c, row.type, row.patterns);
        const ChartLayout L = computeLayout(c, QRectF(QPointF(0, 0), kSize));
        const QImage image = renderImage(c, kSize, kScale);
        std::vector<Texture> swatches;
        for (const LegendItem& item : L.legendItems) swatches.push_back(textureIn(image, swatchInside(item)));
        ASSERT_EQ(swatches.size(), 6u) << row.name;
        double closest = 1e9;
        for (size_t i = 0; i < swatches.size(); ++i)
            for (size_t j = i + 1; j < swatches.size(); ++j) closest = std::min(closest, swatches[i].distanceTo(swatches[j]));
        if (row.apart)
            EXPECT_GE(closest, 0.1) << row.name;
        else
            EXPECT_LT(closest, 0.02) << row.name;
    }
}

// A plot's swatch shows its series' marker: with patterns each of six series has its own shape,
// and the swatch is nearest to the markers drawn on its own line.
TEST(SeriesLookTest, PlotSwatchShowsItsSeriesMarker)
{
    ChartControl c;
    fillSixSeries(c, kPlot, true);
    const ChartLayout L = computeLayout(c, QRectF(QPointF(0, 0), kSize));
    const QImage image = renderImage(c, kSize, kScale);
    ASSERT_EQ(L.legendItems.size(), 6u);
    // The marker's shape above and below its line: the pixels that differ from the patch's corner.
    const auto shapeAround = [&](QPointF centre) {
        std::vector<bool> shape;
        const QRgb ground = pixelAt(image, centre + QPointF(-6, -6));
        for (double dy : {-4.5, -4.0, -3.5, -3.0, -2.5, -2.0, 2.0, 2.5, 3.0, 3.5, 4.0, 4.5})
            for (double dx = -4.5; dx <= 4.5; dx += 1.0 / kScale) {
                const QRgb p = pixelAt(image, centre + QPointF(dx, dy));
                shape.push_back(std::abs(qRed(p) - qRed(ground)) + std::abs(qGreen(p) - qGreen(ground)) +
                                    std::abs(qBlue(p) - qBlue(ground)) > 60);
            }
        return shape;
    };
    const auto differing = [](const std::vector<bool>& a, const std::vector<bool>& b) {
        int n = 0;
        for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
        return n;
    };
    std::vector<std::vector<bool>> markers;
    for (int s = 1; s <= 6; ++s) markers.push_back(shapeAround(L.valuePoint(s, 2, levelOf(s))));
    for (int s = 1; s <= 6; ++s) {
        const std::vector<bool> swatch = shapeAround(L.legendItems[size_t(s - 1)].swatch.center());
        int nearest = 0;
        for (int t = 1; t <= 6; ++t)
            if (!nearest || differing(swatch, markers[size_t(t - 1)]) < differing(swatch, markers[size_t(nearest - 1)]))
                nearest = t;
        EXPECT_EQ(nearest, s) << "swatch of series " << s;
    }
}

// Outlines of bars and the lines of a plot keep 3:1 against the plot area behind them, for
// every colour of the palette.
TEST(SeriesLookTest, EdgesStandOutAgainstThePlotArea)
{
    for (const int16_t type : {kBar, kPlot}) {
        ChartControl c;
        samples::styleLikeTheChartObject(c);
        const int n = seriesPaletteSize();
        samples::fillTable(c, n, 2, type);
        const ChartLayout L = computeLayout(c, QRectF(QPointF(0, 0), QSize(1600, 600)));
        const QImage image = renderImage(c, QSize(1600, 600), 4);
        const QRgb plot = toQColor(c.chartArea().plotArea.backgroundColor).rgb();
        for (int s = 1; s <= n; ++s) {
            QPointF edge;
            if (type == kBar) {
                const QRectF bar = L.barRect(c, s, 1);
                edge = QPointF(bar.left(), bar.center().y());
            } else {
                const QPointF a = L.valuePoint(s, 1, c.data().ys(s)[0]), b = L.valuePoint(s, 2, c.data().ys(s)[1]);
                edge = (a + b) / 2;
            }
            const QRgb drawn = image.pixel(int(std::floor(edge.x() * 4)), int(std::floor(edge.y() * 4)));
            EXPECT_GE(contrastOf(drawn, plot), 3.0) << (type == kBar ? "bar" : "line") << " of series " << s << " drawn "
                                                   << std::hex << drawn;
        }
    }
}

}  // namespace
}  // namespace kg::control
