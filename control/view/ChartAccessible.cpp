/*
 * Gives each ChartView Qt accessibility interfaces through a factory installed once. A
 * ViewAccessible stands for the view; its children are the focus rows that focusRows() gives for
 * the shown layout, and each row's children are its values. Rows and values have no QObject, so an
 * ItemAccessible keeps only the view and a (series, point) key, and it finds its place again
 * through locate() on every question. The view interface registers one item per key and deletes
 * all of them when it is destroyed. announceFocus and announceSwitch send events only while Qt's
 * bridge is active or an update handler is installed.
 */
#include "control/view/ChartAccessible.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QStringList>
#include <QWindow>
#include <map>

#include "control/render/ChartText.h"
#include "control/view/ChartFocus.h"
#include "control/view/ChartView.h"
#include "core/Error.h"

namespace kg::control {

namespace {
// The view's name whenever chart.failure() is set, in place of the header.
const QString kNotDrawn = QStringLiteral("The chart could not be drawn");

// (series, point) of a value; (series, 0) or (0, point) of a row, as FocusRow names them.
using Key = std::pair<int32_t, int32_t>;

// Rows and hits map to the same key shape, so a row and a value are told apart only by a zero in
// their key.
Key keyOf(const FocusRow& row) { return {row.series, row.point}; }
Key keyOf(const ChartHit& hit) { return {hit.series, hit.point}; }

class ViewAccessible;

// A row or a value: no object of its own, so it is found again by its key on every question and
// is no longer valid once the chart stops showing it.
class ItemAccessible : public QAccessibleInterface {
public:
    // view_ is a QPointer, so once the view is destroyed the item reports itself invalid and gives
    // no window, instead of reaching a deleted widget.
    ItemAccessible(ChartView* view, Key key) : view_(view), key_(key) {}

    // Validity follows what the chart shows: a key that the current rows no longer yield makes the
    // item invalid.
    bool isValid() const override { return locate().has_value(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return isRow() ? QAccessible::List : QAccessible::ListItem; }
    QAccessible::State state() const override;

private:
    // What locate() found: copies of the layout and rows, the row's index, and for a value its
    // index in that row. All indexes refer to these copies, so they stay consistent for one
    // question.
    struct Place {
        ChartLayout layout;
        std::vector<FocusRow> rows;
        size_t row = 0;
        std::optional<size_t> value;
    };
    // A zero on either side names a row, so a value's key must be nonzero on both sides.
    bool isRow() const { return key_.first == 0 || key_.second == 0; }
    std::optional<Place> locate() const;
    ViewAccessible* viewInterface() const;

    QPointer<ChartView> view_;
    Key key_;
};

class ViewAccessible : public QAccessibleWidget {
public:
    explicit ViewAccessible(ChartView* view) : QAccessibleWidget(view, QAccessible::Chart) {}
    ~ViewAccessible() override
    {
        // item() registered these interfaces with Qt's registry, so only the view interface
        // removes them.
        for (const auto& [key, id] : items_) QAccessible::deleteAccessibleInterface(id);
    }

    ChartView* view() const { return static_cast<ChartView*>(widget()); }

    // The one interface of a row or value, made on the first question and kept with the view's.
    QAccessibleInterface* item(Key key) const
    {
        // The map is mutable because items are made lazily from const getters such as child() and
        // focusChild().
        auto it = items_.find(key);
        if (it == items_.end())
            it = items_.emplace(key, QAccessible::registerAccessibleInterface(new ItemAccessible(view(), key))).first;
        return QAccessible::accessibleInterface(it->second);
    }

    // The rows are recomputed on every call, so the children always follow the shown layout.
    std::vector<FocusRow> rows() const { return focusRows(view()->chart(), view()->shownLayout()); }

    int childCount() const override { return int(rows().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const std::vector<FocusRow> all = rows();
        return index >= 0 && size_t(index) < all.size() ? item(keyOf(all[size_t(index)])) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const std::vector<FocusRow> all = rows();
        // Only keys that already have an interface are compared, so a child that was never asked
        // for is skipped without being made.
        for (size_t i = 0; i < all.size(); ++i)
            if (items_.count(keyOf(all[i])) && QAccessible::accessibleInterface(items_.at(keyOf(all[i]))) == child)
                return int(i);
        return -1;
    }
    QAccessibleInterface* focusChild() const override
    {
        // The focus child follows the keyboard highlight, and a highlight's key always names a
        // value.
        const std::optional<ChartHit> at = view()->highlight();
        return at ? item(keyOf(*at)) : nullptr;
    }
    QString text(QAccessible::Text t) const override
    {
        const ChartControl& chart = view()->chart();
        if (t == QAccessible::Name) {
            // In place of a failed chart the view shows the failure, not the header's chart.
            if (chart.failure()) return kNotDrawn;
            const QString header = displayText(chart.header().text).simplified();
            return header.isEmpty() ? QStringLiteral("Chart") : header;
        }
        if (t == QAccessible::Description) {
            const QString described = chartDescription(chart, view()->shownLayout());
            const QString change = view()->lastSwitch();
            // For example, a lastSwitch of "Alice Martin hidden" yields "Alice Martin hidden. Bar
            // chart, …".
            return change.isEmpty() ? described : change + QStringLiteral(". ") + described;
        }
        return QAccessibleWidget::text(t);
    }

private:
    mutable std::map<Key, QAccessible::Id> items_;
};

ViewAccessible* ItemAccessible::viewInterface() const
{
    // The cast relies on chartFactory having made the view's interface.
    return view_ ? static_cast<ViewAccessible*>(QAccessible::queryAccessibleInterface(view_.data())) : nullptr;
}

std::optional<ItemAccessible::Place> ItemAccessible::locate() const
{
    if (!view_) return std::nullopt;
    // A row key returns at its matching row. A value key scans every row's values and returns the
    // first match, with place.row set to that row.
    Place place{view_->shownLayout(), {}, 0, std::nullopt};
    place.rows = focusRows(view_->chart(), place.layout);
    for (size_t r = 0; r < place.rows.size(); ++r) {
        const FocusRow& row = place.rows[r];
        place.row = r;
        if (isRow()) {
            if (keyOf(row) == key_) return place;
            continue;
        }
        for (size_t c = 0; c < row.values.size(); ++c) {
            if (keyOf(row.values[c]) != key_) continue;
            place.value = c;
            return place;
        }
    }
    return std::nullopt;
}

QAccessibleInterface* ItemAccessible::parent() const
{
    ViewAccessible* top = viewInterface();
    if (!top || isRow()) return top;
    const std::optional<Place> at = locate();
    // A value's parent is the interface of the row that holds it; the view is used when the value
    // can no longer be found.
    return at ? top->item(keyOf(at->rows[at->row])) : top;
}

QAccessibleInterface* ItemAccessible::child(int index) const
{
    // Only rows have children; values always report none.
    const std::optional<Place> at = isRow() ? locate() : std::nullopt;
    if (!at || index < 0) return nullptr;
    const std::vector<ChartHit>& values = at->rows[at->row].values;
    return size_t(index) < values.size() ? viewInterface()->item(keyOf(values[size_t(index)])) : nullptr;
}

int ItemAccessible::childCount() const
{
    const std::optional<Place> at = isRow() ? locate() : std::nullopt;
    return at ? int(at->rows[at->row].values.size()) : 0;
}

int ItemAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    // Each child(i) call runs locate() again, so this lookup recomputes the rows once per index.
    for (int i = 0, n = childCount(); i < n; ++i)
        if (this->child(i) == child) return i;
    return -1;
}

QString ItemAccessible::text(QAccessible::Text t) const
{
    if (t != QAccessible::Name) return {};
    const std::optional<Place> at = locate();
    if (!at) return {};
    const FocusRow& row = at->rows[at->row];
    // Spoken text wants single blanks, also where a label holds two.
    return at->value ? hitText(view_->chart(), row.values[*at->value]).simplified() : row.name;
}

QRect ItemAccessible::rect() const
{
    const std::optional<Place> at = locate();
    if (!at) return {};
    QRectF box;
    // For a row, the rectangle is the union of the focus outlines of all its values. It is clipped
    // to the view and then mapped to global coordinates; a row with no values gives an empty
    // rectangle.
    const std::vector<ChartHit> values =
        at->value ? std::vector<ChartHit>{at->rows[at->row].values[*at->value]} : at->rows[at->row].values;
    for (const ChartHit& h : values) box |= focusOutline(view_->chart(), at->layout, h).boundingRect();
    const QRect local = box.toAlignedRect() & view_->rect();
    return QRect(view_->mapToGlobal(local.topLeft()), local.size());
}

QAccessible::State ItemAccessible::state() const
{
    QAccessible::State s;
    // Rows are never focusable; only values take the highlight.
    if (isRow() || !view_) return s;
    s.focusable = true;
    const std::optional<ChartHit> at = view_->highlight();
    s.focused = at && keyOf(*at) == key_;
    return s;
}

QAccessibleInterface* chartFactory(const QString& className, QObject* object)
{
    // The class name must match exactly, so a subclass with a class name of its own gets no
    // interface here.
    if (className != QLatin1String(ChartView::staticMetaObject.className()) || !object || !object->isWidgetType())
        return nullptr;
    return new ViewAccessible(static_cast<ChartView*>(object));
}

}  // namespace

void installChartAccessibility()
{
    // The static initializer installs the factory only once; later calls do nothing.
    static const bool installed = [] {
        QAccessible::installFactory(chartFactory);
        return true;
    }();
    (void)installed;
}

namespace {
// Qt passes events on only while a platform bridge (AT-SPI) is active; a bridge of our own, or a
// test, that installed an update handler hears them all the same. Null when nobody listens.
ViewAccessible* listenedTo(ChartView& view)
{
    // Installing null returns the current handler, which is put straight back; this is how the
    // current handler is read.
    const QAccessible::UpdateHandler handler = QAccessible::installUpdateHandler(nullptr);
    QAccessible::installUpdateHandler(handler);
    // Returning here keeps queryAccessibleInterface from making interfaces that nobody would hear.
    if (!QAccessible::isActive() && !handler) return nullptr;  // no interfaces to make
    return static_cast<ViewAccessible*>(QAccessible::queryAccessibleInterface(&view));
}

void send(QAccessibleEvent& event)
{
    // An active bridge gets the event through Qt; otherwise any installed handler is called
    // directly.
    if (QAccessible::isActive()) return QAccessible::updateAccessibility(&event);
    if (const QAccessible::UpdateHandler handler = QAccessible::installUpdateHandler(nullptr)) {
        QAccessible::installUpdateHandler(handler);
        handler(&event);
    }
}
}  // namespace

void announceFocus(ChartView& view, const std::optional<ChartHit>& hit)
{
    ViewAccessible* top = listenedTo(view);
    if (!top) return;
    // Without a hit, the Focus event goes to the view itself.
    QAccessibleEvent event(hit ? top->item(keyOf(*hit)) : static_cast<QAccessibleInterface*>(top), QAccessible::Focus);
    send(event);
}

void announceSwitch(ChartView& view, const QString& text)
{
    ViewAccessible* top = listenedTo(view);
    if (!top) return;
    QAccessibleEvent described(top, QAccessible::DescriptionChanged);
    send(described);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent announced(&view, text);
    send(announced);
#else
    (void)text;  // said through the description
#endif
}

}  // namespace kg::control
