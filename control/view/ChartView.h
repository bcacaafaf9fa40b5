#pragma once
// The chart control's window part: a widget that shows the model through the one chart painter,
// repaints when the model announces a change (once per batch), and passes the mouse and the keys
// to the chart's interactions (ChartInteraction: scale, move, zoom, rotate, reset) and its tips.
// The keyboard also steps a highlight through the values (ChartFocus), which the view marks over
// the picture and a screen reader hears (ChartAccessible); a click on a legend entry switches its
// series off and on.
//
//   auto chart = kg::makeRef<kg::control::ChartControl>();
//   kg::control::ChartView view(chart);
//   view.show();
#include <QWidget>

#include "control/model/ChartControl.h"
#include "control/view/ChartFocus.h"
#include "control/view/ChartInteraction.h"
#include "core/Ref.h"

class QRubberBand;

namespace kg::control {

class ChartView : public QWidget {
    Q_OBJECT
public:
    explicit ChartView(Ref<ChartControl> chart, QWidget* parent = nullptr);
    ~ChartView() override;

    ChartControl& chart() const { return *chart_; }
    const ChartInteraction& interaction() const { return interaction_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The tip shown when the mouse rests at `pos`; empty where no data point is drawn.
    QString toolTipAt(QPointF pos) const;
    // The layout of the chart as the view shows it now.
    ChartLayout shownLayout() const;
    // The value the keyboard highlight is on, and its tip (empty without one).
    std::optional<ChartHit> highlight() const { return focus_.current(shownLayout()); }
    QString highlightText() const;
    // What the last switch of a series said ("Alice Martin hidden", "All series shown") while the
    // chart is as that switch left it; empty once it changed or the highlight moved.
    QString lastSwitch() const;
    // The zoom selection's marker, shown while a zoom selection is in progress.
    const QRubberBand* selectionMarker() const { return band_; }

signals:
    // The chart changed (once per batch); the window follows what it offers.
    void chartChanged();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // The focus frame comes and goes with the keyboard focus.
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showSelection();
    // Moves the highlight for a navigation key: marks, tips and announces the value reached.
    bool stepHighlight(int key);
    bool toggleLegendEntry(QPointF pos);
    // Switches one series (0: every series back on) and tells the reader what changed.
    void switchSeries(int32_t series, bool shown);

    Ref<ChartControl> chart_;
    ChartInteraction interaction_;
    ChartFocus focus_;
    QRubberBand* band_ = nullptr;
    QString lastSwitch_;
    uint64_t lastSwitchRevision_ = 0;
};

}  // namespace kg::control
