#pragma once
// Data of chart group 1: series of points with X and Y values. It belongs to a ChartControl, which
// it tells of every change.
#include <cstdint>
#include <vector>

namespace kg::control {

class ChartControl;

// The batch switch holds repainting.
class ChartData {
public:
    // Limits that keep a wild count from exhausting memory: beyond them the control refuses.
    static constexpr int32_t kMaxSeries = 1 << 20;
    static constexpr int64_t kMaxPoints = int64_t(1) << 24;  // all series together (256 MB)

    explicit ChartData(ChartControl& owner) : owner_(owner) {}

    bool isBatched() const { return batched_; }
    void setBatched(bool on);

    int32_t seriesCount() const { return int32_t(series_.size()); }
    void setSeriesCount(int32_t n);  // negative: Error 5
    int32_t pointCount(int32_t series) const;
    // The most points any series holds (0 without series).
    int32_t mostPoints() const;
    void setPointCount(int32_t series, int32_t n);

    // Series and points from 1. Outside the counts: Error 9.
    double x(int32_t series, int32_t point) const;
    double y(int32_t series, int32_t point) const;
    void setX(int32_t series, int32_t point, double v);
    void setY(int32_t series, int32_t point, double v);

    // Direct read access for painters (index from 0). The Y values are those drawn: a series the
    // reader switched off reads as not-a-number throughout, which every painter, the axis scale and
    // the hit tests already leave out; y() still answers the values the chart object set.
    const std::vector<double>& xs(int32_t series) const { return series_.at(size_t(series - 1)).x; }
    const std::vector<double>& ys(int32_t series) const
    {
        const Series& s = series_.at(size_t(series - 1));
        return s.hidden ? s.none : s.y;
    }

    // Series switched off from the legend (every output shows the same); a new chart shows all.
    bool isSeriesShown(int32_t series) const;
    void setSeriesShown(int32_t series, bool shown);  // outside the count: Error 9
    void showAllSeries();

private:
    struct Series {
        std::vector<double> x, y;
        bool hidden = false;
        std::vector<double> none;  // as many not-a-number values as y has, while hidden
    };
    Series& at(int32_t series);
    const Series& at(int32_t series) const;
    ChartControl& owner_;
    bool batched_ = false;
    int64_t totalPoints_ = 0;
    std::vector<Series> series_;
};

}  // namespace kg::control
