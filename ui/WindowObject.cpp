/*
 * Exposes a window's placement to late-bound callers: Name, WindowState, and Left, Top, Width and
 * Height in twips. Each put stores the twips it was given on the widget, together with the
 * geometry they produced. A later get returns those twips unchanged while the geometry still
 * matches, and otherwise converts the current pixels.
 */
#include "ui/WindowObject.h"

#include "core/Error.h"
#include "core/ValueConversion.h"

namespace kg::ui {

namespace {
enum : DispId { mName = 1, mLeft, mTop, mWidth, mHeight, mWindowState };

// Kept on the window itself, since a WindowObject is made for each call: the placement put, in
// twips as given, and the geometry it gave.
constexpr const char* kRestored = "kgRestoredTwips";
constexpr const char* kPlacedAt = "kgPlacedAt";

// Falls back to the current geometry when the widget reports no valid normal geometry.
QRect normalGeometry(const QWidget& w) { return w.normalGeometry().isValid() ? w.normalGeometry() : w.geometry(); }
}  // namespace

void notePlaced(QWidget& window)
{
    // Only a window that has had a placement put is re-recorded, so a geometry adjusted afterwards
    // still reads back as the twips put.
    if (window.property(kRestored).isValid()) window.setProperty(kPlacedAt, normalGeometry(window));
}

const std::vector<MemberInfo>& WindowObject::members() const
{
    static const std::vector<MemberInfo> table = {{"Name", mName},     {"Left", mLeft},     {"Top", mTop},
                                                  {"Width", mWidth},   {"Height", mHeight}, {"WindowState", mWindowState}};
    return table;
}

Variant WindowObject::invoke(DispId id, uint16_t kind, Args& args)
{
    if (!window_) throw Error::objectNotSet(name_ + " is unloaded");
    // Either kind of put takes exactly one argument; a get takes none.
    const bool put = kind & (kPropertyPut | kPropertyPutRef);
    expectArgs(args, put ? 1 : 0, name_.c_str());
    QWidget& w = *window_;
    const QRect g = normalGeometry(w);
    if (id == mName) {
        if (put) throw Error::invalidCall("Name is read-only");
        return Variant(name_);
    }
    if (id == mWindowState) {
        // Maximised is checked before minimised, so a window that is both reads as 2.
        if (!put) return Variant(int16_t(w.isMaximized() ? 2 : w.isMinimized() ? 1 : 0));
        const int16_t state = toInteger(args[0]);
        if (state == 2) w.setWindowState(Qt::WindowMaximized);
        else if (state == 1) w.setWindowState(Qt::WindowMinimized);
        else w.setWindowState(Qt::WindowNoState);
        return {};
    }
    int* field = nullptr;
    int left = g.x(), top = g.y(), width = g.width(), height = g.height();
    switch (id) {
    case mLeft: field = &left; break;
    case mTop: field = &top; break;
    case mWidth: field = &width; break;
    case mHeight: field = &height; break;
    default: throw Error::memberNotFound(name_ + " member id " + std::to_string(id));
    }
    // Twips as put, while the window stands where that placement put it.
    const QVariant restored = w.property(kRestored);
    // Example: 1507 twips put for Left gives 1507 / 15 = 100 pixels, and reads return 1507 rather
    // than 1500 until the geometry changes.
    QRect twips = restored.isValid() && w.property(kPlacedAt).toRect() == g
                      ? restored.toRect()
                      : QRect(g.x() * kTwipsPerPixel, g.y() * kTwipsPerPixel, g.width() * kTwipsPerPixel,
                              g.height() * kTwipsPerPixel);
    const int32_t asTwips[] = {twips.x(), twips.y(), twips.width(), twips.height()};
    // Indexing by id - mLeft relies on the enum order Left, Top, Width, Height.
    if (!put) return Variant(asTwips[id - mLeft]);
    const int32_t value = toLong(args[0]);
    *field = value / kTwipsPerPixel;
    // Width and height are kept at least 1 pixel.
    w.setGeometry(left, top, std::max(width, 1), std::max(height, 1));
    if (id == mLeft) twips.moveLeft(value);
    if (id == mTop) twips.moveTop(value);
    if (id == mWidth) twips.setWidth(value);
    if (id == mHeight) twips.setHeight(value);
    w.setProperty(kRestored, twips);
    notePlaced(w);
    return {};
}

}  // namespace kg::ui
