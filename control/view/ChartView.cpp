/*
 * A chart widget that turns the model into pixels and routes user input. Painting and every query
 * build a fresh screen layout from the widget's rectangle, so the picture, the tips, the legend
 * hits and the keyboard highlight always agree on positions. Mouse and key events go to
 * ChartInteraction first; only what it refuses reaches the legend toggle, the highlight steps
 * (ChartFocus) or the series switch. After each mouse or key event the rubber band is brought in
 * line with the interaction's selection. Both helpers hold a reference to the same model that
 * `chart_` owns.
 */
#include "control/view/ChartView.h"

#include <QAccessible>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QRubberBand>
#include <QToolTip>
#include <QWheelEvent>

#include "control/model/FirstSize.h"
#include "control/render/ChartLayout.h"
#include "control/render/ChartPainter.h"
#include "control/render/Colors.h"
#include "control/render/ChartText.h"
#include "control/view/ChartAccessible.h"
#include "control/view/ChartHitTest.h"
#include "control/view/LegendHit.h"

namespace kg::control {

namespace {
// A null reference gets a new empty model, so every later `*chart_` has a model behind it.
Ref<ChartControl> orNewChart(Ref<ChartControl> chart) { return chart ? std::move(chart) : makeRef<ChartControl>(); }
}  // namespace

// The members are declared with `chart_` first, so it holds the model before the interaction and
// the focus take references to it.
ChartView::ChartView(Ref<ChartControl> chart, QWidget* parent)
    : QWidget(parent), chart_(orNewChart(std::move(chart))), interaction_(*chart_), focus_(*chart_)
{
    installChartAccessibility();
    // The painter covers every pixel, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The keys need the focus (Tab or a click gives it); the right button belongs to the gestures.
    setFocusPolicy(Qt::StrongFocus);
    setContextMenuPolicy(Qt::PreventContextMenu);
    band_ = new QRubberBand(QRubberBand::Rectangle, this);
    band_->hide();
    interaction_.setTarget(QRectF(rect()));
    // The guard leaves a late change notice doing nothing once the widget is gone.
    QPointer<ChartView> self(this);
    chart_->setChangeListener([self] {
        if (!self) return;
        self->update();
        emit self->chartChanged();
    });
}

ChartView::~ChartView()
{
    // Drops the listener so the model, which may outlive this view through other references, no
    // longer calls into it.
    chart_->setChangeListener(nullptr);
    chart_->setShownSize(0, 0);
}

QSize ChartView::sizeHint() const { return {kFirstChartWidth, kFirstChartHeight}; }
QSize ChartView::minimumSizeHint() const { return {120, 90}; }

void ChartView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // One layout serves the picture and the highlight over it.
    const ChartFonts fonts(*chart_);
    // Built from the current rectangle on each paint, so a resize or a model change needs nothing
    // but a repaint.
    const ChartLayout layout = computeLayout(*chart_, QRectF(rect()), fonts, Medium::Screen);
    paintChart(*chart_, painter, layout, fonts);
    // Over the picture and only here: print and export show the chart without it.
    if (!focus_.isSet()) {
        // Focused but on no value yet: a frame round the chart area says where the keys act.
        if (hasFocus()) {
            // The desktop's highlight colour, deepened where it would fade into the chart area.
            const QColor frame = standingOut(palette().color(QPalette::Highlight), toQColor(chart_->chartArea().backgroundColor));
            QPen pen(frame, 2, Qt::DashLine);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(layout.chartArea.adjusted(3, 3, -3, -3));
        }
        return;
    }
    // No mark when the highlighted value is no longer shown, for example after its series was
    // hidden.
    if (const std::optional<ChartHit> at = focus_.current(layout))
        paintFocusMark(painter, layout, focusOutline(*chart_, layout, *at));
}

ChartLayout ChartView::shownLayout() const
{
    return computeLayout(*chart_, QRectF(rect()), ChartFonts(*chart_), Medium::Screen);
}

QString ChartView::highlightText() const
{
    const std::optional<ChartHit> at = highlight();
    return at ? hitText(*chart_, *at) : QString();
}

QString ChartView::lastSwitch() const
{
    // The message is tied to the revision stored at the switch, so any later model change empties
    // it.
    return chart_->revision() == lastSwitchRevision_ ? lastSwitch_ : QString();
}

void ChartView::switchSeries(int32_t series, bool shown)
{
    ChartData& data = chart_->data();
    if (series == 0) {
        data.showAllSeries();
        lastSwitch_ = QStringLiteral("All series shown");
    } else {
        data.setSeriesShown(series, shown);
        // The name is taken from a layout built after the change.
        lastSwitch_ = seriesName(*chart_, shownLayout(), series) + (shown ? QStringLiteral(" shown") : QStringLiteral(" hidden"));
    }
    lastSwitchRevision_ = chart_->revision();
    announceSwitch(*this, lastSwitch_);
}

bool ChartView::stepHighlight(int key)
{
    const ChartLayout layout = shownLayout();
    if (!focus_.step(key, layout)) return false;
    // The model is unchanged here, so the new revision check would not empty the message.
    lastSwitch_.clear();  // the reader has moved on
    // Safe to dereference: `step` just stored a value found in the rows of this same layout, so
    // `current` finds it again.
    const ChartHit at = *focus_.current(layout);
    update();
    const QRectF mark = focusOutline(*chart_, layout, at).boundingRect();
    // A screen reader hears the value from its focus event; the tip would be a second voice.
    if (!QAccessible::isActive())
        QToolTip::showText(mapToGlobal(QPointF(mark.center().x(), mark.bottom()).toPoint()), hitText(*chart_, at), this);
    announceFocus(*this, at);
    return true;
}

bool ChartView::toggleLegendEntry(QPointF pos)
{
    // With a failure shown there is no legend to hit.
    const std::optional<int32_t> series = chart_->failure() ? std::nullopt : legendSeriesAt(shownLayout(), pos);
    if (!series) return false;
    switchSeries(*series, !chart_->data().isSeriesShown(*series));
    return true;
}

void ChartView::resizeEvent(QResizeEvent* event)
{
    chart_->setShownSize(event->size().width(), event->size().height());
    // Keeps the gesture layout on the same rectangle that painting uses.
    interaction_.setTarget(QRectF(QPointF(0, 0), QSizeF(event->size())));
    QWidget::resizeEvent(event);
}

QString ChartView::toolTipAt(QPointF pos) const
{
    if (chart_->failure()) return {};
    const ChartLayout layout = computeLayout(*chart_, QRectF(rect()), ChartFonts(*chart_), Medium::Screen);
    const std::optional<ChartHit> hit = hitTest(*chart_, layout, pos);
    return hit ? hitText(*chart_, *hit) : QString();
}

bool ChartView::event(QEvent* event)
{
    // Only tooltip requests are handled here; all other events go to the base widget.
    if (event->type() != QEvent::ToolTip) return QWidget::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    // No tip while a gesture is under way: it would cover what the gesture changes.
    const QString text = interaction_.gesture() == Gesture::None ? toolTipAt(help->pos()) : QString();
    if (text.isEmpty()) {
        QToolTip::hideText();
        // The event still counts as handled, but the ignore marks that no tip was shown.
        event->ignore();
    } else {
        QToolTip::showText(help->globalPos(), text, this);
    }
    return true;
}

void ChartView::mousePressEvent(QMouseEvent* event)
{
    // A gesture takes the press first. A plain left click that no gesture wants may then toggle a
    // legend entry.
    if (interaction_.press(event->position(), event->buttons(), event->modifiers())) {
        QToolTip::hideText();
        event->accept();
    } else if (event->button() == Qt::LeftButton && event->modifiers() == Qt::NoModifier &&
               toggleLegendEntry(event->position())) {
        event->accept();
    } else {
        event->ignore();
    }
    // Called after every press, move and release, so the band appears, follows and vanishes with
    // the selection.
    showSelection();
}

void ChartView::mouseMoveEvent(QMouseEvent* event)
{
    if (interaction_.move(event->position()))
        event->accept();
    else
        event->ignore();
    showSelection();
}

void ChartView::mouseReleaseEvent(QMouseEvent* event)
{
    if (interaction_.release(event->position(), event->buttons()))
        event->accept();
    else
        event->ignore();
    showSelection();
}

void ChartView::wheelEvent(QWheelEvent* event)
{
    if (interaction_.wheel(event->position(), event->angleDelta().y(), event->modifiers()))
        event->accept();
    else
        event->ignore();
}

void ChartView::keyPressEvent(QKeyEvent* event)
{
    // The keys are tried in order. The interaction takes Escape only during a zoom selection, and
    // it takes "r". The arrows, Home and End step the highlight only without Ctrl, Alt or Meta. An
    // Escape that is left over clears the highlight.
    bool used = interaction_.keyPress(event->key(), event->modifiers());
    if (!used && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        used = stepHighlight(event->key());
    if (!used && event->key() == Qt::Key_Escape && highlight()) {
        focus_.clear();
        QToolTip::hideText();
        update();
        announceFocus(*this, std::nullopt);  // the reader's focus back on the chart
        used = true;
    }
    const bool toggle = event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Space, Return and Enter act only without modifiers, and not while a failure is shown.
    if (!used && toggle && event->modifiers() == Qt::NoModifier && !chart_->failure()) {
        // As a click on its legend entry: the highlighted value's series off; with nothing
        // highlighted, every series back on.
        if (const std::optional<ChartHit> at = highlight()) {
            // The highlight is cleared before the series goes, because its value is about to
            // disappear.
            focus_.clear();
            announceFocus(*this, std::nullopt);
            switchSeries(at->series, false);
        } else {
            switchSeries(0, true);
        }
        used = true;
    }
    showSelection();
    if (used)
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

void ChartView::focusInEvent(QFocusEvent* event)
{
    update();
    QWidget::focusInEvent(event);
}

void ChartView::focusOutEvent(QFocusEvent* event)
{
    update();
    QWidget::focusOutEvent(event);
}

void ChartView::showSelection()
{
    const Gesture g = interaction_.gesture();
    if (g != Gesture::GraphicsZoom && g != Gesture::AxisZoom) {
        band_->hide();
        return;
    }
    // The selection is already clipped to the chart content; aligning it rounds it to whole
    // pixels.
    band_->setGeometry(interaction_.selection().toAlignedRect());
    band_->show();
}

}  // namespace kg::control
