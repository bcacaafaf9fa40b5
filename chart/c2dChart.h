#pragma once
// The component's chart object (the one goChart holds): the settings of the chart on show (titles,
// X range, counts and style switches), prepared from the stored style (InitChart) and drawn into
// our chart control (DrawChart). It holds no picture: what is drawn lives in the control's model
// (control/model/ChartControl.h), which the painters read.
// Every request builder drives it in one order:
//   Initialize -> NumSeries, ShowLegend, XMinData, XMaxData -> InitChart -> size the value table
//   from NumSeries/NumPoints -> XAxisLabels := False -> fill table and label lists -> DrawChart.
// It reaches the host's application services and settings store late-bound, through the two
// object sources it is given (the shared goAppServices and goSettings at the moment of the call),
// and keeps View3D and ShowLegend in the flags it is given, which every chart object of the
// component shares.
#include <functional>
#include <optional>
#include <string>

#include "chart/ChartStyle.h"
#include "control/model/ChartControl.h"
#include "core/Dispatch.h"  // the host objects are reached late-bound

namespace kg {

// View3D and ShowLegend: stored once per process, not per chart object. Their owner outlives the
// chart objects it hands them to.
struct ChartFlags {
    bool view3D = false;
    bool showLegend = false;
};

class c2dChart : public RefCounted {
public:
    using ObjectSource = std::function<Variant()>;
    // Whether the host has chosen value labels for every chart, over the stored style; none: it has not.
    using LabelsChoice = std::function<std::optional<bool>()>;
    c2dChart(ObjectSource appServices, ObjectSource settings, ChartFlags& flags, LabelsChoice labelsChoice = {});

    void Initialize(control::ChartControl* control, const std::string& header, const std::string& footer,
                    const std::string& xTitle, const std::string& yTitle);
    void InitChart();
    void DrawChart(VariantArray& table);
    void PrintChart();

    // The bound control; Error 91 before Initialize.
    control::ChartControl& control() const;

    // 3-D view: no field, straight to and from the control.
    int32_t Rotation() const { return control().chartArea().view3D.rotation; }
    int32_t Elevation() const { return control().chartArea().view3D.elevation; }
    int32_t Depth() const { return control().chartArea().view3D.depth; }
    void setRotation(int32_t degrees);
    void setElevation(int32_t degrees);
    void setDepth(int32_t depth);
    // Textures and markers besides colours: as the 3-D view, straight to and from the control.
    bool Patterns() const { return control().group1().patterns; }
    void setPatterns(bool on) { control().setPatterns(on); }

    // In the shared flags.
    bool View3D() const { return flags_.view3D; }
    void setView3D(bool on) { flags_.view3D = on; }
    bool ShowLegend() const { return flags_.showLegend; }
    void setShowLegend(bool on) { flags_.showLegend = on; }

    bool PointLabels() const { return pointLabels_; }
    void setPointLabels(bool on) { pointLabels_ = on; }
    void setXAxisLabels(bool on) { xAxisLabels_ = on; }
    const std::string& ChartHeader() const { return header_; }
    void setXMaxData(int32_t value) { xMax_ = value; }
    void setXMinData(int32_t value) { xMin_ = value; }
    int32_t NumSeries() const { return numSeries_; }
    void setNumSeries(int32_t value) { numSeries_ = value; }
    int32_t NumPoints() const { return numPoints_; }
    void setNumPoints(int32_t value) { numPoints_ = value; }
    int16_t ChartType() const { return chartType_; }
    void setChartType(int16_t value) { chartType_ = value; }

private:
    // The titles on the control: Initialize and InitChart both show the current texts.
    void showTitles();
    // Chart group 1 holds `series` series of `points` points each, every series shown.
    void shapeData(int32_t series, int32_t points);
    void DrawPieChart(VariantArray& table);
    void addValueLabel(const Variant& cell, int32_t series, int32_t point);
    void setupLegend();
    std::string readSetting(chartstyle::Key key);
    template <class T>
    T readWholeSetting(chartstyle::Key key);

    ObjectSource appServices_, settings_;
    ChartFlags& flags_;
    LabelsChoice labelsChoice_;
    Ref<control::ChartControl> control_;
    std::string header_, footer_, xTitle_, yTitle_;
    int32_t xMax_ = 0, xMin_ = 0;
    int32_t numSeries_ = 0, numPoints_ = 0;
    int16_t chartType_ = 0;
    bool pointLabels_ = false;
    bool xAxisLabels_ = false;
};

}  // namespace kg
