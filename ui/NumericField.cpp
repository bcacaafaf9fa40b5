#include "ui/NumericField.h"

#include <QEvent>
#include <algorithm>
#include <cmath>

#include "core/Rounding.h"
#include "core/ValueConversion.h"

namespace kg::ui {

namespace {

// Room for every whole number of the limits and a little more, so a wrong entry is still seen whole.
constexpr int kMaxLength = 12;

// The text as a whole number: an optional minus sign and digits, nothing else.
bool wholeNumber(const QString& text, int& out)
{
    if (text.isEmpty()) return false;
    const QStringView digits = QStringView(text).mid(text.startsWith('-') ? 1 : 0);
    if (digits.isEmpty()) return false;
    for (QChar c : digits)
        if (c < '0' || c > '9') return false;
    bool ok = false;
    out = text.toInt(&ok);
    return ok;
}

}  // namespace

NumericField::NumericField(int minimum, int maximum, QWidget* parent)
    : QLineEdit(parent), minimum_(minimum), maximum_(maximum)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setMaxLength(kMaxLength);
    setToolTip(tr("A whole number from %1").arg(range()));
    connect(this, &QLineEdit::textChanged, this, &NumericField::textEdited);
    // The number to go back to: the one set, or the last one the user left the field with, not
    // every step of typing ("9" on the way to "90").
    connect(this, &QLineEdit::editingFinished, this, [this] {
        if (isValid()) lastGood_ = text();
    });
    textEdited();
}

QString NumericField::range() const { return tr("%1 to %2").arg(minimum_).arg(maximum_); }

QString NumericField::problem() const
{
    const QString t = text();
    // Short enough for two lines below the fields.
    if (t.isEmpty()) return tr("is empty: type %1").arg(range());
    int value = 0;
    if (!wholeNumber(t, value)) return tr("not a whole number from %1").arg(range());
    if (value < minimum_ || value > maximum_) return tr("%1 is outside %2").arg(t, range());
    return {};
}

Variant NumericField::Value() const
{
    int value = 0;
    if (!isValid() || !wholeNumber(text(), value)) return Variant::null();
    return Variant(double(value));
}

void NumericField::setValue(const Variant& value)
{
    if (value.isNull() || value.isEmpty()) {
        clear();
        return;
    }
    const double number = toDouble(value);
    if (std::isnan(number)) {
        clear();
        return;
    }
    // Halves to the even neighbour, as the chart rounds a stored angle: opening the dialog and
    // pressing OK never changes the chart.
    const int32_t whole = roundToLong(std::clamp(number, double(minimum_), double(maximum_)));
    setText(QString::number(whole));
    lastGood_ = text();
}

void NumericField::textEdited()
{
    const bool valid = isValid();
    // The mark: a red field and the limits in its tooltip; the dialog says it in words too.
    QPalette p = palette();
    p.setColor(QPalette::Base, valid ? QPalette().color(QPalette::Base) : QColor(255, 214, 214));
    setPalette(p);
    setToolTip(valid ? tr("A whole number from %1").arg(range()) : problem());
    if (valid != valid_) {
        valid_ = valid;
        emit validityChanged();
    }
}

void NumericField::changeEvent(QEvent* event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::EnabledChange && !isEnabled() && !isValid()) setText(lastGood_);
}

}  // namespace kg::ui
