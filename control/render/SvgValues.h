#pragma once
// What an exported SVG says to a reader: for each series a group named by its caption, holding for
// each of its values an invisible shape over the bar, point or slice with a title that names the
// value as the tips do ("North, M03: 3"). Browsers show a title on hover; screen readers read them.
// The shapes are neither filled nor stroked, so the picture stays what the painter drew.
#include <QPolygonF>
#include <QRectF>
#include <QString>

#include "control/model/ChartControl.h"
#include "control/render/ChartLayout.h"

namespace kg::control {

// The groups as SVG elements, to stand last inside the document's <svg> element.
QString svgValueTitles(const ChartControl& chart, const ChartLayout& layout);

// The opening tags of the shapes a chart kind puts over its values: a box, and a closed outline.
QString svgRectTag(const QRectF& r);
QString svgPathTag(const QPolygonF& outline);

}  // namespace kg::control
