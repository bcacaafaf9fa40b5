#include "chart/c2dChart.h"

#include "control/model/ChartLook.h"

#include "core/Dispatch.h"
#include "core/Error.h"
#include "core/NumberText.h"
#include "core/Quoted.h"
#include "core/ReadNumber.h"
#include "core/Regional.h"
#include "core/Rounding.h"
#include "core/ValueConversion.h"
#include "core/Warning.h"

#include <cstdint>
#include <type_traits>

namespace kg {

namespace {
constexpr control::OleColor kLabelBackground = 65535;  // yellow (a Windows colour value)

control::Title titled(control::Title title, const std::string& text)
{
    title.text = text;
    return title;
}

control::Axis titled(control::Axis axis, const std::string& text)
{
    axis.title = text;
    return axis;
}
}  // namespace

c2dChart::c2dChart(ObjectSource appServices, ObjectSource settings, ChartFlags& flags, LabelsChoice labelsChoice)
    : appServices_(std::move(appServices)), settings_(std::move(settings)), flags_(flags),
      labelsChoice_(std::move(labelsChoice))
{
}

control::ChartControl& c2dChart::control() const
{
    if (!control_) throw Error::objectNotSet("the chart object has no chart control before Initialize");
    return *control_;
}

void c2dChart::setRotation(int32_t degrees)
{
    control::View3D view = control().chartArea().view3D;
    view.rotation = degrees;
    control().setView3D(view);
}

void c2dChart::setElevation(int32_t degrees)
{
    control::View3D view = control().chartArea().view3D;
    view.elevation = degrees;
    control().setView3D(view);
}

void c2dChart::setDepth(int32_t depth)
{
    control::View3D view = control().chartArea().view3D;
    view.depth = depth;
    control().setView3D(view);
}

void c2dChart::showTitles()
{
    control::ChartControl& c = control();
    c.setHeader(titled(c.header(), header_));
    c.setFooter(titled(c.footer(), footer_));
    c.setXAxis(titled(c.chartArea().x, xTitle_));
    c.setYAxis(titled(c.chartArea().y, yTitle_));
}

void c2dChart::Initialize(control::ChartControl* control, const std::string& header, const std::string& footer,
                          const std::string& xTitle, const std::string& yTitle)
{
    control_ = control;
    header_ = header;
    footer_ = footer;
    xTitle_ = xTitle;
    yTitle_ = yTitle;
    setChartType(control::kBar);

    control::ChartControl& c = this->control();
    control::applyChartLook(c);
    showTitles();
    control::Axis y = c.chartArea().y;
    y.presentationCode = control::kTitleRotatedUp;
    c.setYAxis(y);

    // Still asked for although nothing here uses it: the host sees its calls in order.
    Args folder{std::string()};
    call(appServices_(), "GetAppFolder", folder);

    // A new chart starts at automatic scale and position.
    c.resetView();
}

std::string c2dChart::readSetting(chartstyle::Key key) { return chartstyle::read(appServices_(), settings_(), key); }

// A stored whole number too large for its width would make every later chart fail, and the user
// could never reach the style dialog to repair it: such a value counts as the key's default.
template <class T>
T c2dChart::readWholeSetting(chartstyle::Key key)
{
    const std::string text = readSetting(key);
    const chartstyle::KeyInfo& info = chartstyle::infoOf(key);
    const auto whole = [](double v) -> T {
        if constexpr (std::is_same_v<T, int16_t>)
            return roundToInteger(v);
        else
            return roundToLong(v);
    };
    try {
        return whole(readNumber(text));
    } catch (const Error& e) {
        if (e.number() != errc::Overflow) throw;
        // The host's event log knows only the window events: this is for whoever runs the component.
        warn("the stored setting " + std::string(chartstyle::kSection) + "\\" + info.name + "=" + quoted(text) +
             " is out of range; the default " + info.defaultValue + " is used");
        return whole(readNumber(info.defaultValue));
    }
}

void c2dChart::InitChart()
{
    control::ChartControl& c = control();
    showTitles();
    if (chartType_ == 0) chartType_ = control::kPlot;
    c.setChartType(chartType_);

    const int64_t points = int64_t(xMax_) - int64_t(xMin_) + 1;
    if (points > INT32_MAX || points < INT32_MIN)
        throw Error::overflow("point count " + std::to_string(xMax_) + " - " + std::to_string(xMin_) + " + 1");
    numPoints_ = int32_t(points);
    shapeData(numSeries_, numPoints_);

    using chartstyle::Key;
    if (readWholeSetting<int16_t>(Key::View3D) == 1) {
        setView3D(true);
        setRotation(readWholeSetting<int32_t>(Key::Rotation));
        setElevation(readWholeSetting<int32_t>(Key::Elevation));
        setDepth(readWholeSetting<int32_t>(Key::Depth));
    } else {
        setView3D(false);
        setRotation(0);
        setDepth(0);
        setElevation(0);
    }

    // Another stored text keeps the type as it stands.
    if (const auto type = chartstyle::typeOfName(readSetting(Key::Style))) chartType_ = *type;

    const std::string labels = readSetting(Key::LabelsOnDefault);
    if (labels == "1") pointLabels_ = true;
    if (labels == "0") pointLabels_ = false;
    // The host's choice for every chart stands over the stored one, which stays as stored.
    if (labelsChoice_)
        if (const std::optional<bool> chosen = labelsChoice_()) pointLabels_ = *chosen;

    // Off for any text but "1": a chart keeps its plain look unless patterns were asked for.
    setPatterns(readSetting(Key::Patterns) == "1");
}

void c2dChart::shapeData(int32_t series, int32_t points)
{
    control::ChartData& data = control().data();
    // A new shape shows every series again, whatever the reader switched off in the legend.
    data.showAllSeries();
    data.setSeriesCount(series);
    for (int32_t i = 1; i <= series; ++i) data.setPointCount(i, points);
}

void c2dChart::addValueLabel(const Variant& cell, int32_t series, int32_t point)
{
    const std::string text = numberText(regionalNumber(cell));  // the value the point is drawn at
    control::ChartLabel label;
    label.name = "LB " + text;
    label.text = text;
    label.attachMethod = control::kAttachToDataPoint;
    label.series = series;
    label.point = point;
    label.anchor = 0;
    label.offset = 20;
    label.isConnected = true;
    label.border = control::kBorderShadow;
    label.borderWidth = 1;
    label.backgroundColor = kLabelBackground;
    control().addChartLabel(std::move(label));
}

void c2dChart::setupLegend() { control().setLegend({ShowLegend(), control::kLegendEast, 10, 10}); }

void c2dChart::DrawChart(VariantArray& table)
{
    if (numSeries_ == 1 && chartType_ == control::kPie) {
        setShowLegend(true);
        DrawPieChart(table);
        return;
    }
    if (numSeries_ == 1) setShowLegend(false);

    control::ChartControl& c = control();
    control::ChartData& data = c.data();
    data.setBatched(true);
    shapeData(numSeries_, numPoints_);
    c.setChartType(chartType_);
    control::Axis x = c.chartArea().x;
    x.presentationCode = control::kTitleHorizontal;
    x.annotationMethod = control::kAnnotatePointLabels;
    c.setXAxis(x);
    if (xAxisLabels_) {
        std::vector<std::string> numbers;
        for (int64_t n = xMin_; n <= xMax_; ++n) numbers.push_back(numberText(double(n)));
        c.setPointLabels(std::move(numbers));
    }
    for (int32_t p = 1; p <= numPoints_; ++p) data.setX(1, p, p);
    c.clearChartLabels();
    for (int32_t s = 1; s <= numSeries_; ++s) {
        for (int32_t p = 1; p <= numPoints_; ++p) {
            Variant& cell = table.at(s, p);
            if (differsFromEmptyText(cell)) {
                data.setY(s, p, regionalNumber(cell));
            } else {
                data.setY(s, p, 0.0);
                cell = Variant(int16_t(0));
            }
            if (pointLabels_) addValueLabel(cell, s, p);
        }
    }
    setupLegend();
    data.setBatched(false);
}

void c2dChart::DrawPieChart(VariantArray& table)
{
    control::ChartControl& c = control();
    control::ChartData& data = c.data();
    data.setBatched(true);
    data.showAllSeries();
    data.setSeriesCount(numPoints_);
    const int32_t n = data.seriesCount();
    // Every slice is one point; without this the series would have no point to hold it.
    for (int32_t i = 1; i <= n; ++i)
        if (data.pointCount(i) < 1) data.setPointCount(i, 1);
    c.setChartType(chartType_);
    data.setX(1, 1, 1);
    c.clearChartLabels();
    for (int32_t i = 1; i <= n; ++i) {
        const Variant& cell = table.at(1, i);
        // A blank or Null slice counts as 0, as an empty cell does; other text must be a number.
        const bool blank = !cell.isNull() && !differsFromEmptyText(cell);
        const double value = cell.isNull() || blank ? 0.0 : regionalNumber(cell);
        data.setY(i, 1, value);
        if (pointLabels_) addValueLabel(cell.isNull() || blank ? Variant(int16_t(0)) : cell, i, 1);
    }
    setupLegend();
    data.setBatched(false);
}

void c2dChart::PrintChart() { control().print({control::kPrintFormatChart, control::kPrintScaleChart}); }

}  // namespace kg
