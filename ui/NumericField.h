#pragma once
// A whole-number input field with fixed limits, standing in for the numeric input control of the
// style dialog. Its Value is a Double, or Null while the field holds no number (format
// "####0;;Null": an empty field shows nothing and reads as Null).
//   - Typing: whatever is typed stays in sight, so that a mistake is seen rather than silently
//     dropped. Text that is not a whole number within the limits (empty included) marks the field
//     (red, with a tooltip naming the limits), reads as Null, and problem() says what is wrong.
//   - A field switched off while it holds a mistake goes back to its last good number, since it
//     can no longer be mended and is stored all the same.
//   - The program: setValue() clamps to the limits and rounds to a whole number (halves away from
//     zero, as the "####0" format shows them), so the field holds exactly what it shows.
//
//   NumericField field(-45, 45);
//   field.setValue(99.0);        // shows "45"; Value() is 45.0
//   field.setText("90");         // marked; Value() is Null; problem() "90 is outside -45 to 45"
#include <QLineEdit>

#include "core/Dispatch.h"  // completes Variant's object type

namespace kg::ui {

class NumericField : public QLineEdit {
    Q_OBJECT
public:
    NumericField(int minimum, int maximum, QWidget* parent = nullptr);

    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }
    // "-45 to 45".
    QString range() const;

    // Double, or Null when the field holds no whole number within the limits.
    Variant Value() const;
    // A number (or a text that is one in full) is clamped and rounded; Null and Empty clear the
    // field. Another value raises Error 13, as converting it to a number would.
    void setValue(const Variant& value);

    bool isValid() const { return problem().isEmpty(); }
    // What is wrong with the text, naming the limits; empty when it is a whole number within them.
    QString problem() const;

signals:
    // The field became valid or invalid.
    void validityChanged();

protected:
    void changeEvent(QEvent* event) override;

private:
    void textEdited();

    int minimum_;
    int maximum_;
    QString lastGood_;
    bool valid_ = false;
};

}  // namespace kg::ui
