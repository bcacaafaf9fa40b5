#pragma once
// What bar, plot and area charts share: values against axes in a plot area, one row of values per
// series. Bars (BarKind.cpp) and the lines of plot and area charts (LinesKind.cpp) each draw and
// hit their values in their own way.
#include "control/render/ChartKind.h"

namespace kg::control {

class CartesianKind : public ChartKind {
public:
    void placePlot(const ChartControl& chart, ChartLayout& L, const ChartFonts& fonts,
                   const ChartLayout* whole) const override;
    bool hasAxes() const override { return true; }
    void paintPlot(const PaintContext& ctx) const override;
    std::vector<FocusRow> focusRows(const ChartControl& chart, const ChartLayout& L) const override;
    QRectF labelArea(const ChartLayout& L) const override;
    QString describe(const ChartControl& chart, const ChartLayout& L, size_t shownSeries) const override;

protected:
    // In 3-D each series is a body at a depth of its own (a ribbon or a slab), not a bar in a cluster.
    virtual bool seriesAreBodies() const = 0;
    // The series over the axes, clipped to the plot.
    virtual void paintSeries(const PaintContext& ctx) const = 0;
};

// Plot and area charts: each series a line through its points, filled below for an area.
class LinesKind : public CartesianKind {
public:
    std::optional<ChartHit> hitAt(const ChartControl& chart, const ChartLayout& L, QPointF p,
                                  QPointF screen) const override;
    QPainterPath focusOutline(const ChartControl& chart, const ChartLayout& L, const ChartHit& hit) const override;
    bool turnsIn3D() const override { return false; }
    bool followsRotation() const override { return false; }
    std::vector<ValueBox> valueBoxes(const ChartControl& chart, const ChartLayout& L) const override;
    std::optional<std::vector<LabelPlace>> labelPlaces(const ChartControl& chart, const ChartLayout& L,
                                                       int32_t series, int32_t point, QSizeF size,
                                                       const QRectF& room, const QRectF& shown) const override;
    QString svgShape(const ChartControl& chart, const ChartLayout& L, int32_t series, int32_t point,
                     double value) const override;

protected:
    bool seriesAreBodies() const override { return true; }
    void paintSeries(const PaintContext& ctx) const override;
    // The area below the line filled.
    virtual bool filled() const = 0;
};

}  // namespace kg::control
