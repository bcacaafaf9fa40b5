#pragma once
// Texts and fonts of the chart. Font sizes are in points at 96 dpi and set as pixel sizes, so the
// chart looks the same on every paint device; a printed page is laid out in logical pixels of its
// own size, with the fonts scaled up to paper sizes.
#include <QFont>
#include <QFontMetricsF>
#include <QString>
#include <string>
#include <vector>

#include "control/model/ChartControl.h"

namespace kg::control {

// A stored text as shown: exactly as stored (leading blanks included); control characters have
// no glyph, so line breaks and tabs show as blanks and the rest are dropped. Only the first 2000
// characters are kept: no page shows more in one line.
QString displayText(const std::string& text);

// The n-th label of a list (from 1) as shown; empty where the list has none.
QString labelAt(const std::vector<std::string>& labels, int32_t n);
// The same, or "<kind> <n>" ("Series 2", "Point 3") where there is none: how tips, readers and
// the data table name what has no label.
QString labelOrNumbered(const std::vector<std::string>& labels, int32_t n, const char* kind);

// A caption joined to a value ("North, M03: 3"), in a first-strong isolate (U+2068 ... U+2069): its
// own direction, and a direction control left open inside it (U+202E), cannot turn the value
// around. Isolate ends without a start are dropped and starts without an end closed, so the
// isolate ends where the caption does.
QString isolated(const QString& caption);
// isolated(text) where the text could turn what follows it around (a letter or digit of a
// right-to-left script, or a direction control); the text itself elsewhere.
QString isolatedIfTurning(const QString& text);

// A value as a person reads it where no text format is fixed (tips, the data table, a paste): the
// user's decimal sign and every digit the number text has; with the number text's sign position
// (a blank before zero and positive values) when `signBlank`.
QString valueForPeople(double value, bool signBlank = false);

// A font of `points` at 96 dpi in the chart's sans family.
QFont chartFont(double points, bool bold);

// One font and its metrics, measured once per paint instead of once per text.
struct MeasuredFont {
    explicit MeasuredFont(const QFont& f);
    QFont font;
    QFontMetricsF metrics;
    double height = 0;  // line height
    double ascent = 0;
    double width(const QString& text) const { return metrics.horizontalAdvance(text); }
};

// The fonts of one chart: titles from the model, the rest the control's own; each title size times
// `titleScale`, each other size times `textScale` (paper is read closer to larger text than a screen).
struct ChartFonts {
    explicit ChartFonts(const ChartControl& chart, double titleScale = 1, double textScale = 1);
    MeasuredFont header, footer;
    MeasuredFont axisTitle;  // axis titles
    MeasuredFont tick;       // tick and point label texts
    MeasuredFont smallTick;  // category texts where the tick font leaves some out
    MeasuredFont legend;
    MeasuredFont label;  // value labels
};

}  // namespace kg::control
