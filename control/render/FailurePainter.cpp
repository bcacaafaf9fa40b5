// The chart that could not be drawn: in place of a chart that would be empty or stale under new
// titles, the window says so plainly, with the error's number and description.
#include <QPainter>
#include <QTextLayout>

#include "control/render/Borders.h"
#include "control/render/Colors.h"
#include "control/render/PaintContext.h"
#include "core/Error.h"

namespace kg::control {

namespace {
constexpr double kPad = 12;

// `text` broken into lines at most `width` wide, each drawn as a text of its own.
double drawWrapped(QPainter& p, const MeasuredFont& f, const QRectF& box, double top, const QString& text)
{
    QTextLayout layout(text, f.font);
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    std::vector<QString> lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(box.width());
        lines.push_back(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    for (const QString& line : lines) {
        if (top + f.height > box.bottom() + 0.5) break;
        drawTextAt(p, f, box.center().x() - f.width(line) / 2, top, line);
        top += f.height;
    }
    return top;
}
}  // namespace

void paintFailure(const ChartControl& chart, QPainter& p, const QRectF& bounds, const ChartFonts& fonts)
{
    const DrawFailure& failure = *chart.failure();
    const QColor face = toQColor(chart.backgroundColor());
    paintBorder(p, bounds, chart.border(), face, face);
    const double inset = std::min(borderInset(chart.border()), std::min(bounds.width(), bounds.height()) / 2) + kPad;
    const QRectF box = bounds.adjusted(inset, inset, -inset, -inset);
    if (box.width() < 1 || box.height() < 1) return;
    const QString title = QStringLiteral("The chart could not be drawn.");
    // The description is shown as every chart text is (cut short, control characters replaced).
    const QString error = QString::fromStdString(errorText(failure.number, {})) + displayText(failure.description);
    const double height = 2 * fonts.header.height + 2 * fonts.axisTitle.height;
    double top = std::max(box.top(), box.center().y() - height / 2);
    p.setPen(Qt::black);
    top = drawWrapped(p, fonts.header, box, top, title);
    drawWrapped(p, fonts.axisTitle, box, top + fonts.axisTitle.height / 2, error);
}

}  // namespace kg::control
