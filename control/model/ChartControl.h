#pragma once
// Our chart control's model: plain data, no painter and no widget. It holds exactly what the chart
// object sets on the control (titles, colours, borders, axes, 3-D view, chart group 1 with its data
// and label lists, the chart labels, the legend, the print operation) plus the view state of
// interactive scaling, moving and zooming. Painters, exporters, the printer and the view widget read
// it through const getters; every change goes through a setter, which marks the model changed and
// tells the views, so a repaint never depends on a caller remembering to ask for one. Settings are
// small value classes: read one, change a member, set it back. While the data batch switch is on,
// the views hear of the changes once, when it is switched off. The types of its parts each have a
// header of their own beside this one; this one includes them all.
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
#include <vector>

#include "control/model/ChartCodes.h"
#include "control/model/ChartData.h"
#include "control/model/ChartGroup.h"
#include "control/model/ChartLabel.h"
#include "control/model/ChartSettings.h"
#include "control/model/DrawFailure.h"
#include "control/model/OleColor.h"
#include "control/model/PrintRequest.h"
#include "control/model/ViewState.h"
#include "core/Ref.h"

namespace kg::control {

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
    void setPatterns(bool on) { set(group1_.patterns, on); }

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
