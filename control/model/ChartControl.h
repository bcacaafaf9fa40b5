#pragma once
// Our chart control's model: plain data, no painter and no widget. It holds exactly what the chart
// object sets on the control (titles, colours, borders, axes, 3-D view, chart group 1 with its data
// and label lists, the chart labels, the legend, the print operation) plus the view state of
// interactive scaling, moving and zooming. Painters, exporters, the printer and the view widget read
// it through const getters; every change goes through a setter, which marks the model changed and
// tells the views, so a repaint never depends on a caller remembering to ask for one. Settings are
// small value classes: read one, change a member, set it back. While the data batch switch is on,
// the views hear of the changes once, when it is switched off.
//
//   ChartControl chart;
//   chart.data().setBatched(true);
//   chart.data().setSeriesCount(2);  ...  chart.data().setBatched(false);  // one repaint
//   Axis x = chart.chartArea().x;
//   x.title = "Month";
//   chart.setXAxis(x);                                                     // one more
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/Ref.h"

namespace kg::control {

// Windows colour value: red in the lowest byte, then green, then blue.
using OleColor = uint32_t;
constexpr int redOf(OleColor c) { return int(c & 0xFF); }
constexpr int greenOf(OleColor c) { return int((c >> 8) & 0xFF); }
constexpr int blueOf(OleColor c) { return int((c >> 16) & 0xFF); }

// Chart type codes of chart group 1.
enum ChartType : int16_t {
    kPlot = 1,  // lines through the points
    kBar = 2,   // bars, side by side per point
    kPie = 3,   // one slice per series
    kArea = 5,  // lines with the area below filled
};

// Border style codes of the control, the chart area and the value labels.
enum BorderStyleCode : int {
    kBorderNone = 0,
    kBorderPlain = 1,
    kBorderEtchedIn = 2,
    kBorderEtchedOut = 3,
    kBorderShadow = 4,    // the chart area's and the value labels'
    kBorderBevelIn = 5,
    kBorderBevelOut = 6,  // the control's
};

// The settings below are value classes: equal when every member is, so that setting a value the
// control already holds repaints nothing.
#define KG_VALUE_EQUALITY(Type, ...)                                                                  \
    inline auto tiedMembers(const Type& v) { return std::tie(__VA_ARGS__); }                          \
    inline bool operator==(const Type& a, const Type& b) { return tiedMembers(a) == tiedMembers(b); } \
    inline bool operator!=(const Type& a, const Type& b) { return !(a == b); }

struct Border {
    int style = 0;
    int width = 0;
};
KG_VALUE_EQUALITY(Border, v.style, v.width)

struct Font {
    double size = 10;  // points
    bool bold = false;
};
KG_VALUE_EQUALITY(Font, v.size, v.bold)

struct Title {
    std::string text;
    Font font;
};
KG_VALUE_EQUALITY(Title, v.text, v.font)

// How an axis title is presented.
enum AxisPresentation : int {
    kTitleHorizontal = 1,
    kTitleRotatedUp = 2,  // turned to read upwards
};
// What annotates an axis; any code other than kAnnotatePointLabels gives numbers (point numbers on X).
enum AnnotationMethod : int {
    kAnnotateValues = 0,
    kAnnotatePointLabels = 2,  // the point labels of chart group 1
};

struct Axis {
    std::string title;
    int presentationCode = 1;
    int annotationMethod = 0;
    // Axis zoom: when set, the axis runs from min to max instead of its automatic range.
    bool hasFixedRange = false;
    double min = 0, max = 0;
};
KG_VALUE_EQUALITY(Axis, v.title, v.presentationCode, v.annotationMethod, v.hasFixedRange, v.min, v.max)

struct View3D {
    int32_t rotation = 0;
    int32_t elevation = 0;
    int32_t depth = 0;
    bool isFlat() const { return depth == 0 || (rotation == 0 && elevation == 0); }
};
KG_VALUE_EQUALITY(View3D, v.rotation, v.elevation, v.depth)

struct PlotArea {
    OleColor backgroundColor = 0xFFFFFF;
    bool isShown = false;  // the plot area switch: paint its own background
};
KG_VALUE_EQUALITY(PlotArea, v.backgroundColor, v.isShown)

struct ChartArea {
    OleColor backgroundColor = 0xFFFFFF;
    Border border;
    PlotArea plotArea;
    Axis x, y;
    View3D view3D;
};
KG_VALUE_EQUALITY(ChartArea, v.backgroundColor, v.border, v.plotArea, v.x, v.y, v.view3D)

class ChartControl;

// Data of chart group 1: series of points with X and Y values; the batch switch holds repainting.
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

// The value axis a series is read against. A chart of one measure reads every series against
// the left; only a second measure of another unit names the right, so that bars of equal height
// always mean equal quantities unless an axis of their own says otherwise.
enum class ValueAxis : int8_t { Left, Right };

struct ChartGroup {
    int16_t chartType = kBar;
    std::vector<std::string> pointLabels;   // labels of the X points, in order
    std::vector<std::string> seriesLabels;  // legend texts, in order
    std::vector<ValueAxis> seriesAxes;      // by series from 1; a series not listed: the left
    ValueAxis axisOf(int32_t series) const
    {
        return series >= 1 && size_t(series) <= seriesAxes.size() ? seriesAxes[size_t(series - 1)] : ValueAxis::Left;
    }
};

// How a chart label is attached; labels attached otherwise are not drawn.
enum AttachMethod : int {
    kAttachNone = 0,
    kAttachToDataPoint = 2,  // by series and point index
};

// A chart label (value label): attached to a data point, drawn as a box offset from the point and
// connected to it.
struct ChartLabel {
    std::string name;
    std::string text;
    int attachMethod = 0;
    int32_t series = 0;
    int32_t point = 0;
    int anchor = 0;      // 0: automatic placement around the point
    int offset = 0;      // distance from the point, in pixels at 96 dpi
    bool isConnected = false;
    int border = 0;      // a BorderStyleCode
    int borderWidth = 0;
    OleColor backgroundColor = 0xFFFFFF;
};
KG_VALUE_EQUALITY(ChartLabel, v.name, v.text, v.attachMethod, v.series, v.point, v.anchor, v.offset, v.isConnected,
                  v.border, v.borderWidth, v.backgroundColor)

// Where the legend is placed.
enum LegendPlacement : int {
    kLegendEast = 17,  // to the right of the plot, centred
};

// The legend; the gaps are pixels at 96 dpi.
struct Legend {
    bool isShown = false;
    int placement = kLegendEast;
    int gapToPlot = 10;     // between the legend and the plot
    int gapBetween = 10;    // between entries
};
KG_VALUE_EQUALITY(Legend, v.isShown, v.placement, v.gapToPlot, v.gapBetween)

// Interactive view state: scale, move and graphics zoom of the chart inside the chart area. A
// graphics zoom is one more scale and move, so these three numbers hold all of it. Identity when
// scale is 1 and offsets 0.
struct ViewState {
    double scale = 1.0;                 // about the chart area's centre
    double offsetX = 0, offsetY = 0;    // in chart area fractions
    bool isIdentity() const { return scale == 1.0 && offsetX == 0 && offsetY == 0; }
};
KG_VALUE_EQUALITY(ViewState, v.scale, v.offsetX, v.offsetY)

#undef KG_VALUE_EQUALITY

// The codes the chart object prints with: our printer ignores them and always fits the chart,
// as it is shown, to one landscape page.
enum PrintCode : int32_t {
    kPrintFormatChart = 3,  // the format the chart object asks for
    kPrintScaleChart = 4,   // the scaling the chart object asks for
};

// A request that failed after it had changed the chart: the window shows this in place of a
// chart that would be empty or stale.
struct DrawFailure {
    int32_t number = 0;
    std::string description;
};

// Print options as the print operation receives them; a zero rectangle is the whole page.
struct PrintRequest {
    int32_t format = 0;
    int32_t scale = 0;
    int32_t left = 0, top = 0, width = 0, height = 0;
};

class ChartControl : public RefCounted {
public:
    ChartControl();

    // Titles, the control's face and border.
    const Title& header() const { return header_; }
    void setHeader(const Title& title) { set(header_, title); }
    const Title& footer() const { return footer_; }
    void setFooter(const Title& title) { set(footer_, title); }
    OleColor backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(OleColor color) { set(backgroundColor_, color); }
    const Border& border() const { return border_; }
    void setBorder(const Border& border) { set(border_, border); }

    // The chart area, part by part.
    const ChartArea& chartArea() const { return chartArea_; }
    void setChartAreaBackground(OleColor color) { set(chartArea_.backgroundColor, color); }
    void setChartAreaBorder(const Border& border) { set(chartArea_.border, border); }
    void setPlotArea(const PlotArea& plotArea) { set(chartArea_.plotArea, plotArea); }
    void setXAxis(const Axis& axis) { set(chartArea_.x, axis); }
    void setYAxis(const Axis& axis) { set(chartArea_.y, axis); }
    void setView3D(const View3D& view) { set(chartArea_.view3D, view); }

    // Chart group 1: its type and label lists; its data below.
    const ChartGroup& group1() const { return group1_; }
    void setChartType(int16_t type) { set(group1_.chartType, type); }
    void setPointLabels(std::vector<std::string> labels) { set(group1_.pointLabels, std::move(labels)); }
    void addPointLabel(std::string label);
    void setSeriesLabels(std::vector<std::string> labels) { set(group1_.seriesLabels, std::move(labels)); }
    void addSeriesLabel(std::string label);
    void setSeriesAxes(std::vector<ValueAxis> axes) { set(group1_.seriesAxes, std::move(axes)); }

    ChartData& data() { return data_; }
    const ChartData& data() const { return data_; }

    // Chart label collection. Beyond kMaxLabels adding fails with Error 7: a label per cell of a
    // huge table would take more memory than the data and could not be read anyway.
    static constexpr size_t kMaxLabels = 65536;
    const std::vector<ChartLabel>& chartLabels() const { return chartLabels_; }
    void addChartLabel(ChartLabel label);
    void clearChartLabels();

    const Legend& legend() const { return legend_; }
    void setLegend(const Legend& legend) { set(legend_, legend); }

    // Interactive scale and move; resetView also drops the axes' fixed ranges (the "r" key; a new
    // chart).
    const ViewState& view() const { return view_; }
    void setView(const ViewState& view) { set(view_, view); }
    void resetView();

    // Size (pixels at 96 dpi) of the view showing the chart, 0 while none does: printing keeps
    // the picture's shape. Set by the view; not a change of the chart.
    int32_t shownWidth() const { return shownWidth_; }
    int32_t shownHeight() const { return shownHeight_; }
    void setShownSize(int32_t width, int32_t height)
    {
        shownWidth_ = width;
        shownHeight_ = height;
    }

    // The print operation; the printer is installed by the render layer (no printer: Error 482).
    using PrintHandler = std::function<void(const ChartControl&, const PrintRequest&)>;
    void print(const PrintRequest& request) const;
    void setPrintHandler(PrintHandler h) { printHandler_ = std::move(h); }

    // Told of every change; held while the data is batched.
    void setChangeListener(std::function<void()> listener) { listener_ = std::move(listener); }

    // Counts every write, batched or not, even of a value the control already held: whoever ran
    // code on the chart can tell whether it touched it.
    uint64_t revision() const { return revision_; }

    // The failure shown in place of the chart, until a chart is drawn again.
    const std::optional<DrawFailure>& failure() const { return failure_; }
    void setFailure(int32_t number, std::string description);
    void clearFailure();

private:
    // A write: counted, and the views told unless the value is the one held.
    template <class T>
    void set(T& field, T value)
    {
        ++revision_;
        if (field == value) return;
        field = std::move(value);
        announce();
    }
    // Tells the views, or holds the news while the data is batched.
    void announce();
    void changed()
    {
        ++revision_;
        announce();
    }

    Title header_, footer_;
    OleColor backgroundColor_ = 0xFFFFFF;
    Border border_;
    ChartArea chartArea_;
    ChartGroup group1_;
    std::vector<ChartLabel> chartLabels_;
    Legend legend_;
    ViewState view_;
    int32_t shownWidth_ = 0, shownHeight_ = 0;
    ChartData data_;
    PrintHandler printHandler_;
    std::function<void()> listener_;
    bool pending_ = false;
    uint64_t revision_ = 0;
    std::optional<DrawFailure> failure_;
    friend class ChartData;
};

}  // namespace kg::control
