/*
 * Stores chart group 1's series as X and Y vectors, addressed from 1, and checks every index and
 * count. Each change is reported to the owning control through changed(). A running total of
 * points across all series is kept in step with each resize, so the kMaxPoints limit is checked
 * before any memory is touched. Hiding a series fills a shadow vector of NaN values as long as its
 * Y values, and ys() hands that to painters; showing the series drops it. Turning batching off
 * reports a change the owner still has pending.
 */
#include "control/model/ChartData.h"

#include <algorithm>
#include <limits>
#include <string>

#include "control/model/ChartControl.h"
#include "core/Error.h"

namespace kg::control {

namespace {
std::string pointName(int32_t series, int32_t point)
{
    return "chart data (series " + std::to_string(series) + ", point " + std::to_string(point) + ")";
}
}  // namespace

void ChartData::setBatched(bool on)
{
    batched_ = on;
    // The owner hears of a change only when batching goes off while a change is pending; turning
    // it on just sets the flag.
    if (!on && owner_.pending_) owner_.changed();
}

void ChartData::setSeriesCount(int32_t n)
{
    if (n < 0 || n > kMaxSeries)
        throw Error::invalidCall("series count " + std::to_string(n) + " (the chart holds 0 to " +
                                 std::to_string(kMaxSeries) + " series)");
    // Points in the series about to be cut are taken off the running total before resize drops
    // them. For example, with series of 3 and 5 points and n = 1, the total falls by 5.
    for (size_t i = size_t(n); i < series_.size(); ++i) totalPoints_ -= int64_t(series_[i].y.size());
    series_.resize(size_t(n));
    owner_.changed();
}

ChartData::Series& ChartData::at(int32_t series)
{
    if (series < 1 || series > seriesCount()) throw Error::subscript("chart data series " + std::to_string(series));
    return series_[size_t(series - 1)];
}

const ChartData::Series& ChartData::at(int32_t series) const
{
    return const_cast<ChartData*>(this)->at(series);
}

int32_t ChartData::pointCount(int32_t series) const { return int32_t(at(series).y.size()); }

int32_t ChartData::mostPoints() const
{
    size_t most = 0;
    for (const Series& s : series_) most = std::max(most, s.y.size());
    return int32_t(most);
}

void ChartData::setPointCount(int32_t series, int32_t n)
{
    Series& s = at(series);
    // A zero or negative count is the control's to interpret: it holds no points.
    const size_t count = n > 0 ? size_t(n) : 0;
    // The new total is worked out before anything changes, so a refused count leaves the series
    // untouched. For example, a total of 100 with this series holding 10 and n = 30 gives 120.
    const int64_t total = totalPoints_ - int64_t(s.y.size()) + int64_t(count);
    if (total > kMaxPoints)
        throw Error::outOfMemory("the chart data would hold " + std::to_string(total) + " points (at most " +
                                 std::to_string(kMaxPoints) + ")");
    totalPoints_ = total;
    s.x.resize(count, 0.0);
    s.y.resize(count, 0.0);
    // A hidden series' NaN shadow must match the new Y length, because ys() returns it in place of
    // y.
    if (s.hidden) s.none.assign(count, std::numeric_limits<double>::quiet_NaN());
    owner_.changed();
}

bool ChartData::isSeriesShown(int32_t series) const { return !at(series).hidden; }

void ChartData::setSeriesShown(int32_t series, bool shown)
{
    Series& s = at(series);
    // Setting the state the series already has returns without a repaint.
    if (s.hidden == !shown) return;
    s.hidden = !shown;
    // Swapping with an empty vector frees the shadow's memory, not just its contents.
    if (shown)
        std::vector<double>().swap(s.none);
    else
        s.none.assign(s.y.size(), std::numeric_limits<double>::quiet_NaN());
    owner_.changed();
}

void ChartData::showAllSeries()
{
    bool any = false;
    for (Series& s : series_) {
        // Records whether any series was hidden, so changed() fires only when something actually
        // became visible.
        any = any || s.hidden;
        s.hidden = false;
        std::vector<double>().swap(s.none);
    }
    if (any) owner_.changed();
}

double ChartData::x(int32_t series, int32_t point) const
{
    const Series& s = at(series);
    if (point < 1 || point > int32_t(s.x.size())) throw Error::subscript(pointName(series, point));
    return s.x[size_t(point - 1)];
}

double ChartData::y(int32_t series, int32_t point) const
{
    const Series& s = at(series);
    if (point < 1 || point > int32_t(s.y.size())) throw Error::subscript(pointName(series, point));
    return s.y[size_t(point - 1)];
}

void ChartData::setX(int32_t series, int32_t point, double v)
{
    Series& s = at(series);
    if (point < 1 || point > int32_t(s.x.size())) throw Error::subscript(pointName(series, point));
    s.x[size_t(point - 1)] = v;
    owner_.changed();
}

void ChartData::setY(int32_t series, int32_t point, double v)
{
    Series& s = at(series);
    if (point < 1 || point > int32_t(s.y.size())) throw Error::subscript(pointName(series, point));
    s.y[size_t(point - 1)] = v;
    owner_.changed();
}

}  // namespace kg::control
