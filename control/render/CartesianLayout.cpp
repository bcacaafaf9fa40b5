// Axes and plot of the bar, plot and area charts: the X positions of the points, the Y scale,
// the texts along both axes, the plot's front plane and the 3-D depth.
#include <algorithm>
#include <cmath>

#include "control/render/LayoutParts.h"

namespace kg::control::layout {

namespace {
constexpr double kSin45 = 0.70710678118654752;
constexpr double kDeepBand = 1.5;  // times the usual band, before any category text is cut

// Series 1's X values place the points when they run strictly upwards; otherwise point p sits at p.
std::vector<double> xPositionsOf(const ChartControl& chart, int32_t n)
{
    std::vector<double> xs(static_cast<size_t>(n));
    for (int32_t p = 1; p <= n; ++p) xs[size_t(p - 1)] = p;
    if (chart.data().seriesCount() < 1 || chart.data().pointCount(1) < n) return xs;
    const std::vector<double>& given = chart.data().xs(1);
    for (int32_t i = 0; i < n; ++i) {
        if (!std::isfinite(given[size_t(i)]) || (i > 0 && !(given[size_t(i)] > given[size_t(i - 1)]))) return xs;
    }
    std::copy(given.begin(), given.begin() + n, xs.begin());
    return xs;
}

double smallestStep(const std::vector<double>& xs)
{
    double step = 0;
    for (size_t i = 1; i < xs.size(); ++i) {
        const double d = xs[i] - xs[i - 1];
        if (d > 0 && (step == 0 || d < step)) step = d;
    }
    return step > 0 ? step : 1;
}

bool hasValidRange(const Axis& a)
{
    return a.hasFixedRange && std::isfinite(a.min) && std::isfinite(a.max) && a.min != a.max;
}

// A category label split at the blank nearest its middle (leading blanks stay with the first line).
AxisLabel wrapped(const AxisLabel& a)
{
    const QString& t = a.text;
    qsizetype at = -1;
    for (qsizetype i = 1; i + 1 < t.size(); ++i) {
        if (t[i] == QLatin1Char(' ') && t[i - 1] != QLatin1Char(' ') &&
            (at < 0 || std::abs(i - t.size() / 2) < std::abs(at - t.size() / 2)))
            at = i;
    }
    if (at < 0) return a;
    return {a.value, t.left(at), t.mid(at + 1)};
}

enum class XMode { Flat, Wrapped, Turned };

// Whether every `every`-th label fits side by side (flat or wrapped) in the content's width:
// labels at the ends are moved inwards as far as their neighbours allow.
bool fitsSideBySide(const std::vector<AxisLabel>& all, size_t every, const ValueMapping& m, const MeasuredFont& f,
                    const QRectF& content)
{
    constexpr double kGap = 6;
    double lastRight = content.left() - kGap;
    for (size_t i = 0; i < all.size(); i += every) {
        const double w = std::max(f.width(all[i].text), f.width(all[i].second));
        const double left = std::clamp(m.xPixel(all[i].value) - w / 2, content.left(), content.right() - w);
        if (left < lastRight + kGap || w > content.width()) return false;
        lastRight = left + w;
    }
    return true;
}

// Category labels, every one named where any way fits: side by side, else wrapped onto two lines,
// else turned, first in the tick font and then in a smaller one, then turned and cut to the band
// with a visible mark. Only when the points stand closer than a line of text is every second
// (third...) one left out, and the layout says how many. Returns the height of the band below the
// axis; `overhang` is how far turned texts reach left of the content.
double planCategoryLabels(const ChartControl& chart, ChartLayout& L, const ChartFonts& fonts, double maxBand,
                          const QRectF& content, double& overhang)
{
    const ValueMapping& m = L.mapping;
    const double spacing = std::fabs(m.xPixel(smallestStep(L.xPositions)) - m.xPixel(0));
    const std::vector<std::string>& labels = chart.group1().pointLabels;
    std::vector<AxisLabel> flat;
    for (size_t i = 0; i < L.xPositions.size() && i < labels.size(); ++i) {
        const double x = L.xPositions[i];
        if (x < m.xMin || x > m.xMax || labels[i].empty()) continue;
        flat.push_back({x, displayText(labels[i]), {}});
    }
    if (flat.empty()) return 0;
    std::vector<AxisLabel> two;
    for (const AxisLabel& a : flat) two.push_back(wrapped(a));
    const bool anyWrap = std::any_of(two.begin(), two.end(), [](const AxisLabel& a) { return !a.second.isEmpty(); });

    auto sideBySide = [&](const std::vector<AxisLabel>& from, const MeasuredFont& f) {
        for (AxisLabel a : from) {
            // Moved inwards at the content's ends, as fitsSideBySide allowed.
            const double w = std::max(f.width(a.text), f.width(a.second));
            const double centred = m.xPixel(a.value) - w / 2;
            a.shift = std::clamp(centred, content.left(), std::max(content.left(), content.right() - w)) - centred;
            L.xLabels.push_back(std::move(a));
        }
    };
    // Turned texts, each cut to `most` pixels where longer; returns the band they take.
    auto turned = [&](size_t every, const MeasuredFont& f, double most) {
        double longest = 0;
        for (size_t i = 0; i < flat.size(); i += every) {
            AxisLabel a = flat[i];
            if (f.width(a.text) > most) a.text = f.metrics.elidedText(a.text, Qt::ElideRight, most);
            longest = std::max(longest, f.width(a.text));
            L.xLabels.push_back(std::move(a));
        }
        L.xLabelsRotated = true;
        overhang = std::max(0.0, content.left() - (m.xPixel(L.xLabels.front().value) - (longest + 2) * kSin45 -
                                                   f.height / 2));
        return (longest + f.height) * kSin45;
    };
    auto longestOf = [&](const MeasuredFont& f) {
        double longest = 0;
        for (const AxisLabel& a : flat) longest = std::max(longest, f.width(a.text));
        return longest;
    };
    for (const bool small : {false, true}) {
        const MeasuredFont& f = small ? fonts.smallTick : fonts.tick;
        L.xLabelsSmall = small;
        if (fitsSideBySide(flat, 1, m, f, content)) {
            sideBySide(flat, f);
            return f.height;
        }
        if (anyWrap && 2 * f.height <= maxBand && fitsSideBySide(two, 1, m, f, content)) {
            sideBySide(two, f);
            return 2 * f.height;
        }
        if (spacing * kSin45 >= f.height + 1 && (longestOf(f) + f.height) * kSin45 <= maxBand)
            return turned(1, f, longestOf(f));
    }
    // Turned in the smaller font with a deeper band, whole where they fit in it, else cut; as few
    // left out as the spacing needs.
    const MeasuredFont& f = fonts.smallTick;
    const size_t every = std::clamp<size_t>(size_t(std::ceil((f.height + 1) / std::max(spacing * kSin45, 1e-9))), 1,
                                            flat.size());
    L.xLabelsEvery = int32_t(every);
    return turned(every, f, std::max(20.0, maxBand * kDeepBand / kSin45 - f.height));
}

// Category labels or, on an axis of numbers, ticks spaced for their texts.
double planXLabels(const ChartControl& chart, ChartLayout& L, const ChartFonts& fonts, double maxBand,
                   const QRectF& content, double& overhang)
{
    const MeasuredFont& f = fonts.tick;
    const ValueMapping& m = L.mapping;
    L.xLabels.clear();
    L.xLabelsRotated = L.xLabelsSmall = false;
    L.xLabelsEvery = 1;
    overhang = 0;
    const double plotW = m.plot.width();
    if (chart.chartArea().x.annotationMethod == kAnnotatePointLabels)
        return planCategoryLabels(chart, L, fonts, maxBand, content, overhang);
    if (L.xPositions.empty()) return f.height;
    const bool whole =
        std::all_of(L.xPositions.begin(), L.xPositions.end(), [](double x) { return x == std::floor(x); });
    const double sample = std::max(f.width(tickText(m.xMax, 1)), f.width(tickText(m.xMin, 1)));
    const int intervals = std::max(1, int(plotW / (sample + 16)));
    const AxisScale s = fixedScale(m.xMin, m.xMax, intervals, whole ? 1.0 : 0.0);
    for (double t : s.ticks) L.xLabels.push_back({t, tickText(t, s.step), {}});
    return f.height;
}

// As many intervals as keep the tick texts well apart (at least three where they fit, so that
// the data can fill the range).
int yIntervalsFor(double height, const MeasuredFont& f)
{
    const int roomy = int(height / std::max(30.0, 2 * f.height));
    const int tight = int(height / (f.height + 4));
    return std::clamp(std::max(roomy, std::min(3, tight)), 1, 10);
}

AxisScale scaleFor(const Axis& axis, double dataMin, double dataMax, double plotH, const MeasuredFont& f)
{
    if (hasValidRange(axis)) return fixedScale(axis.min, axis.max, yIntervalsFor(plotH, f));
    return autoScale(dataMin, dataMax, yIntervalsFor(plotH, f));
}

struct Range {
    double min = 0, max = 0;
    bool any = false;
    void add(double v)
    {
        if (!std::isfinite(v)) return;
        min = any ? std::min(min, v) : v;
        max = any ? std::max(max, v) : v;
        any = true;
    }
};

// Larger series further back, so that a body hides as little of the others as it can.
std::vector<int32_t> backToFront(const ChartData& data)
{
    std::vector<int32_t> order(size_t(std::max(0, data.seriesCount())));
    std::vector<double> mean(order.size(), 0);
    for (size_t i = 0; i < order.size(); ++i) {
        order[i] = int32_t(i + 1);
        double sum = 0;
        size_t count = 0;
        for (double v : data.ys(int32_t(i + 1))) {
            if (std::isfinite(v)) {
                sum += std::fabs(v);
                ++count;
            }
        }
        mean[i] = count ? sum / double(count) : 0;
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](int32_t a, int32_t b) { return mean[size_t(a - 1)] > mean[size_t(b - 1)]; });
    return order;
}

}  // namespace

void placeAxesAndPlot(const ChartControl& chart, ChartLayout& L, const ChartFonts& fonts, const ChartLayout* whole,
                      bool seriesBodies)
{
    const ChartArea& area = chart.chartArea();
    const ChartData& d = chart.data();
    const int32_t n = chart.data().mostPoints();
    L.xPositions = xPositionsOf(chart, n);
    L.rightAxis = hasRightAxis(chart);
    L.seriesAxes = chart.group1().seriesAxes;

    Range left, right;
    for (int32_t s = 1; s <= d.seriesCount(); ++s)
        for (double v : d.ys(s)) (L.rightAxis && chart.group1().axisOf(s) == ValueAxis::Right ? right : left).add(v);

    ValueMapping& m = L.mapping;
    if (hasValidRange(area.x)) {
        m.xMin = std::min(area.x.min, area.x.max);
        m.xMax = std::max(area.x.min, area.x.max);
    } else if (n > 0) {
        const double pad = smallestStep(L.xPositions) / 2;
        m.xMin = L.xPositions.front() - pad;
        m.xMax = L.xPositions.back() + pad;
    } else {
        m.xMin = 0.5;
        m.xMax = 1.5;
    }

    const LabelRoom room = valueLabelRoom(chart, fonts);
    const QRectF content = L.chartContent.adjusted(kContentPad, kContentPad, -kContentPad, -kContentPad);
    const MeasuredFont& tf = fonts.tick;
    const MeasuredFont& at = fonts.axisTitle;
    const QString xTitle = displayText(area.x.title);
    const QString yTitle = displayText(area.y.title);
    const bool yTurned = area.y.presentationCode == kTitleRotatedUp;
    const double yTitleW = yTitle.isEmpty() ? 0 : (yTurned ? at.height + 6 : 0);
    const double yTitleH = (!yTitle.isEmpty() && !yTurned) ? at.height + 4 : 0;
    const double xTitleH = xTitle.isEmpty() ? 0 : at.height + 4;
    const double maxBand = content.height() * 0.3;

    const double top = content.top() + std::max(tf.height / 2, yTitleH);
    double bottom = content.bottom() - xTitleH - tf.height - kTickMark - kTickGap;
    double overhang = 0;
    QRectF avail;
    auto labelsOf = [&](const AxisScale& scale, std::vector<AxisLabel>& out) {
        double widest = 0;
        out.clear();
        for (double t : scale.ticks) {
            AxisLabel a{t, tickText(t, scale.step), {}};
            widest = std::max(widest, tf.width(a.text));
            out.push_back(std::move(a));
        }
        return widest;
    };
    // Value labels stand inside the plot: when the layout asks for it, the scale reaches far
    // enough beyond the largest (and the most negative) value for a label to fit there.
    auto withLabelRoom = [&](const Axis& axis, Range r, double plotH) {
        if (!L.scaleRoomForLabels || !room.any || !r.any || hasValidRange(axis)) return r;
        const AxisScale plain = scaleFor(axis, r.min, r.max, plotH, tf);
        const double need = room.above / plotH * (plain.max - plain.min);
        if (r.max > 0 && plain.max - r.max < need) r.max += need;
        if (r.min < 0 && r.min - plain.min < need) r.min -= need;
        return r;
    };
    // A scaled or moved view shows part of the value ranges in the same plot: the axes stay, with
    // ticks for what is visible, and every value sits where the view puts it in the whole picture.
    const bool zoomed = whole != nullptr;
    QRectF lastPlot = content;
    auto window = [&](const ValueMapping& from, const QRectF& plot) {
        const QRectF r = L.view.inverted().mapRect(plot);
        const QPointF lo = from.toValue(r.bottomLeft()), hi = from.toValue(r.topRight());
        return QRectF(QPointF(lo.x(), lo.y()), QPointF(hi.x(), hi.y()));
    };
    auto zoomedScale = [&](const ValueMapping& from, const QRectF& plot) {
        const QRectF w = window(from, plot);
        return fixedScale(w.top(), w.bottom(), yIntervalsFor(plot.height(), tf));
    };
    for (int pass = 0; pass < 4; ++pass) {
        const double plotH = std::max(1.0, bottom - top);
        const Range leftRoomy = withLabelRoom(area.y, left, plotH);
        L.yScale = scaleFor(area.y, leftRoomy.min, leftRoomy.max, plotH, tf);
        if (zoomed) L.yScale = zoomedScale(whole->mapping, lastPlot);
        const double leftW = labelsOf(L.yScale, L.yLabels);
        double rightW = 0;
        if (L.rightAxis) {
            const Range rightRoomy = withLabelRoom(Axis{}, right, plotH);
            L.rightScale = scaleFor(Axis{}, rightRoomy.min, rightRoomy.max, plotH, tf);
            if (zoomed) L.rightScale = zoomedScale(whole->rightMapping, lastPlot);
            rightW = labelsOf(L.rightScale, L.rightLabels) + kTickGap + kTickMark;
        }
        const double plotLeft = content.left() + std::max(yTitleW + leftW + kTickGap + kTickMark, overhang);
        const double plotRight = content.right() - std::max(8.0, rightW);
        avail = QRectF(QPointF(plotLeft, top), QPointF(std::max(plotLeft + 1, plotRight), std::max(top + 1, bottom)));
        m.plot = avail;
        m.yMin = L.yScale.min;
        m.yMax = L.yScale.max;
        if (zoomed) {
            const QRectF w = window(whole->mapping, lastPlot);
            m.xMin = w.left();
            m.xMax = w.right();
        }
        const double band = planXLabels(chart, L, fonts, maxBand, content, overhang);
        const double newBottom = content.bottom() - xTitleH - band - kTickMark - kTickGap;
        const bool settled = !zoomed || (std::fabs(avail.left() - lastPlot.left()) < 0.5 &&
                                         std::fabs(avail.right() - lastPlot.right()) < 0.5);
        lastPlot = avail;
        if (std::fabs(newBottom - bottom) < 0.5 && settled) break;
        bottom = newBottom;
    }

    // 3-D: the back plane is offset by `depth`; the front plane gives way so both fit.
    const View3D& v = area.view3D;
    const bool bodies = seriesBodies && d.seriesCount() > 0;
    if (!v.isFlat()) {
        const double unit = n > 0 ? avail.width() * smallestStep(L.xPositions) / (m.xMax - m.xMin) : avail.width();
        double len = std::clamp(double(v.depth), 0.0, 100.0) / 100 * std::max(unit, 40.0);
        // Ribbons and slabs need some depth each to show as bodies.
        if (bodies) len = std::max(len, 6.0 * d.seriesCount());
        len = std::min(len, 0.25 * std::min(avail.width(), avail.height()));
        const double angle = std::atan2(double(v.elevation), double(v.rotation));
        L.depth = QPointF(len * std::cos(angle), -len * std::sin(angle));
    }
    QRectF front = avail;
    if (L.depth.x() > 0)
        front.setRight(front.right() - L.depth.x());
    else
        front.setLeft(front.left() - L.depth.x());
    if (L.depth.y() < 0)
        front.setTop(front.top() - L.depth.y());
    else
        front.setBottom(front.bottom() - L.depth.y());
    m.plot = front;
    L.plotArea = front;
    if (zoomed) {
        // The ranges for the plot as it ended up, so that the view maps values exactly.
        const QRectF w = window(whole->mapping, front);
        m.xMin = w.left();
        m.xMax = w.right();
        L.yScale = zoomedScale(whole->mapping, front);
        m.yMin = L.yScale.min;
        m.yMax = L.yScale.max;
        labelsOf(L.yScale, L.yLabels);
        if (L.rightAxis) {
            L.rightScale = zoomedScale(whole->rightMapping, front);
            labelsOf(L.rightScale, L.rightLabels);
        }
    }
    planXLabels(chart, L, fonts, maxBand, content, overhang);  // for the final spacing
    if (L.rightAxis) {
        L.rightMapping = m;
        L.rightMapping.yMin = L.rightScale.min;
        L.rightMapping.yMax = L.rightScale.max;
    }
    if (bodies) L.depthOrder = backToFront(d);
    // The view's scale and move are in the ranges now: the picture itself is not transformed.
    L.view = QTransform();
    if (bodies && !L.depth.isNull()) {
        L.slot = L.depth / double(d.seriesCount());
        L.slab = L.slot * 0.85;
    }

    if (!yTitle.isEmpty()) {
        L.yTitle = yTurned ? QRectF(content.left(), avail.top(), at.height, avail.height())
                           : QRectF(content.left(), content.top(), avail.right() - content.left(), at.height);
    }
    if (!xTitle.isEmpty()) L.xTitle = QRectF(avail.left(), content.bottom() - at.height, avail.width(), at.height);

    const double unitPx = std::fabs(m.xPixel(smallestStep(L.xPositions)) - m.xPixel(0));
    L.pointSpacing = unitPx;
    L.clusterWidth = unitPx * 0.75;
    L.barWidth = L.clusterWidth / std::max<int32_t>(1, d.seriesCount());
    const double len = std::hypot(L.depth.x(), L.depth.y());
    if (len > 0) {
        const double own = std::min(len, std::max(L.barWidth, 1.0));
        L.barDepth = L.depth * (own / len);
        L.barShift = L.depth * ((len - own) / 2 / len);
    }
}

}  // namespace kg::control::layout
