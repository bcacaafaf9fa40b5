#pragma once
// How one kind of chart (bars, a plot, an area, a pie) is laid out, painted, hit, labelled, read
// and walked: everything that differs between the kinds, in one class per kind (BarKind.cpp,
// PlotKind.cpp, AreaKind.cpp, PieKind.cpp). The kind is chosen once, from the chart type code, by
// chartKindOf; the layout keeps it, and every reader of the layout asks it rather than asking which
// kind it is. A rule that every kind follows in its own way is one method here.
//
//   const ChartKind& kind = chartKindOf(chart.group1().chartType);
//   kind.name();                                   // "Pie chart"
//   layout.kind->hitAt(chart, layout, p, mouse);   // the slice under the mouse
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <optional>
#include <vector>

#include "control/model/ChartControl.h"
#include "control/render/ChartWords.h"

namespace kg::control {

struct ChartLayout;
struct ChartFonts;
struct LegendItem;
struct PaintContext;

// One row of values in the keyboard's order. A series' row has `series` set and `point` 0; a pie's
// row the reverse (1 for the one pie), so the pair names a row as (series, point) names a value.
struct FocusRow {
    int32_t series = 0, point = 0;
    QString name;
    std::vector<ChartHit> values;
    QPointF centre;  // a pie's: small multiples stand in a grid that Up and Down walk by its rows
};

// How near (view pixels) a point of a plot or area chart answers the mouse, and what a label and
// the SVG's value shape keep free around it.
constexpr double kPointReach = 6;

// The native chart of a spreadsheet that draws the same kind (a workbook's chart).
enum class SheetChartType { Columns, Lines, Areas, Pies };

class ChartKind {
public:
    virtual ~ChartKind() = default;

    // ---- Layout -------------------------------------------------------------------------------
    // Places the plot inside L.chartContent: axes and plot area, or the pies. `whole`, for a scaled
    // or moved view: the layout of the unmoved picture, whose value ranges the view narrows.
    virtual void placePlot(const ChartControl& chart, ChartLayout& L, const ChartFonts& fonts,
                           const ChartLayout* whole) const = 0;
    // Whether values are read against axes (so a right axis and an axis zoom are possible).
    virtual bool hasAxes() const = 0;

    // ---- Painting -----------------------------------------------------------------------------
    // Everything inside the chart area's content, in its view transform, but the value labels.
    virtual void paintPlot(const PaintContext& ctx) const = 0;
    // A legend entry's swatch for a series (or slice) in its colour, or greyed when switched off.
    virtual void paintSwatch(const PaintContext& ctx, const LegendItem& item, bool shown) const;

    // ---- Hit test and keyboard ----------------------------------------------------------------
    // The value drawn at `p` (chart coordinates, before scale and move; `screen` is the same place
    // in view coordinates).
    virtual std::optional<ChartHit> hitAt(const ChartControl& chart, const ChartLayout& L, QPointF p,
                                          QPointF screen) const = 0;
    // The values the keyboard reaches, in rows.
    virtual std::vector<FocusRow> focusRows(const ChartControl& chart, const ChartLayout& L) const = 0;
    // The outline a focus mark follows around a value, in view coordinates; empty where none is.
    virtual QPainterPath focusOutline(const ChartControl& chart, const ChartLayout& L, const ChartHit& hit) const = 0;
    // Whether a drag turns the chart's 3-D look (its elevation), and its rotation too.
    virtual bool turnsIn3D() const = 0;
    virtual bool followsRotation() const = 0;

    // ---- Value labels -------------------------------------------------------------------------
    // Where labels may stand (a pixel inside it) and where values show (a pixel beyond it).
    virtual QRectF labelArea(const ChartLayout& L) const = 0;
    // The boxes of the values drawn (a label keeps off all but its own value's), with their values.
    struct ValueBox {
        int32_t series = 0, point = 0;
        QRectF box;
    };
    virtual std::vector<ValueBox> valueBoxes(const ChartControl& chart, const ChartLayout& L) const = 0;
    // A place for a label: its box and, where it stands off its value, where its leader starts.
    struct LabelPlace {
        QRectF box;
        std::optional<QPointF> leaderFrom;
    };
    // The places a label taking `size` (shadow included) may take for the value (series, point),
    // best first, inside `room`; none when the value is not on show (not inside `shown`).
    virtual std::optional<std::vector<LabelPlace>> labelPlaces(const ChartControl& chart, const ChartLayout& L,
                                                               int32_t series, int32_t point, QSizeF size,
                                                               const QRectF& room, const QRectF& shown) const = 0;

    // ---- Words --------------------------------------------------------------------------------
    // "Bar chart".
    virtual const char* name() const = 0;
    // After the name in the chart's description: what it shows ("2 series, 12 points; Y axis ...").
    virtual QString describe(const ChartControl& chart, const ChartLayout& L, size_t shownSeries) const = 0;
    // What a series is called where the description counts those switched off.
    virtual const char* seriesNoun(bool many) const;
    // A value as the tips, the reader and the SVG titles name it (hitText).
    virtual QString valueName(const ChartControl& chart, const ChartHit& hit) const;
    // The legend's texts, one per series: its label (a pie's slices as the pie names them).
    virtual std::vector<QString> legendTexts(const ChartControl& chart) const;
    // The SVG's shape over a value, an opening tag, or empty when the value is not on show.
    virtual QString svgShape(const ChartControl& chart, const ChartLayout& L, int32_t series, int32_t point,
                             double value) const = 0;

    // ---- Data table ---------------------------------------------------------------------------
    // The spreadsheet chart a workbook shows the values in.
    virtual SheetChartType sheetChartType() const = 0;
    // How many points of each series the chart shows: the value columns of its table (a pie
    // drawn after another chart may hold older points it does not show).
    virtual int32_t chartedPoints(const ChartControl& chart) const;
    // The column captions after "Series", for a table of `columns` value columns.
    virtual std::vector<QString> dataColumns(const ChartControl& chart, int32_t columns,
                                             const std::vector<QString>& legend) const;

protected:
    // The shown texts of `labels` for series 1 to `count` (empty where the list ends).
    static std::vector<QString> textsFor(const std::vector<std::string>& labels, int32_t count);
};

// The kind that draws a chart type code: 1 plot, 3 pie, 5 area; every other code as bars.
const ChartKind& chartKindOf(int16_t chartType);

// The kinds, one file each.
const ChartKind& barKind();
const ChartKind& plotKind();
const ChartKind& areaKind();
const ChartKind& pieKind();

}  // namespace kg::control
