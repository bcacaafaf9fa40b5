/*
 * Implements the out-of-line parts of Variant and VariantArray. A Variant owns heap storage for
 * three types: a text, shared by a plain count; an object, counted with addRef and release; and an
 * array, deep-copied. The slow copy and release paths are here. VariantArray keeps one Column per
 * first index. Only a writing at() makes a column, either by filling it with Empty cells or by
 * expanding a coded column; const reads, columnView and cellIfMade never make one. madeCells_
 * counts the cells made against kMaxCells, with a coded column counted as an eighth of its length.
 * allocate, place and column keep that count current.
 */
#include "core/Variant.h"

#include "core/Dispatch.h"
#include "core/Error.h"

namespace kg {

const char* typeName(VarType t)
{
    switch (t) {
    case VarType::Empty: return "Empty";
    case VarType::Null: return "Null";
    case VarType::Integer: return "Integer";
    case VarType::Long: return "Long";
    case VarType::Double: return "Double";
    case VarType::Date: return "Date";
    case VarType::String: return "String";
    case VarType::Object: return "Object";
    case VarType::Boolean: return "Boolean";
    case VarType::Array: return "Variant()";
    }
    return "Unknown";
}

Variant::Variant(std::string s) : type_(VarType::String)
{
    u_.s = nullptr;
    // An empty text keeps a null pointer, so no Text is allocated. str() then answers with the
    // shared emptyText.
    if (!s.empty()) {
        u_.s = new Text;
        u_.s->text = std::move(s);
    }
}

const std::string& Variant::emptyText()
{
    // A single function-local static object, returned by str() for every null text.
    static const std::string empty;
    return empty;
}
Variant::Variant(const char* s) : Variant(std::string(s)) {}
Variant::Variant(Ref<Object> o) : type_(VarType::Object)
{
    u_.o = o.get();
    // Nothing is stored as a null pointer with no count to take.
    if (u_.o) u_.o->addRef();
}
Variant::Variant(Object* o) : Variant(Ref<Object>(o)) {}
Variant::Variant(VariantArray a) : type_(VarType::Array) { u_.a = new VariantArray(std::move(a)); }

Variant Variant::null()
{
    Variant v;
    v.type_ = VarType::Null;
    return v;
}

Variant Variant::date(double serial)
{
    // A Date shares the Double's union field; only the type code changes.
    Variant v(serial);
    v.type_ = VarType::Date;
    return v;
}

void Variant::assignOther(const Variant& o)
{
    if (this != &o) {
        Variant copy(o);  // before releasing: `o` may live inside what this value holds
        *this = std::move(copy);
    }
}

void Variant::freeText(Text* text) noexcept { delete text; }

void Variant::releaseOther() noexcept
{
    // Texts are released inline by release(), so only objects and arrays reach this switch. Number
    // types own nothing.
    switch (type_) {
    case VarType::Object:
        if (u_.o) u_.o->release();
        break;
    case VarType::Array: delete u_.a; break;
    default: break;
    }
    type_ = VarType::Empty;
}

void Variant::copyFrom(const Variant& o)
{
    switch (o.type_) {
    case VarType::Object:
        u_.o = o.u_.o;
        if (u_.o) u_.o->addRef();
        break;
    case VarType::Array: u_.a = new VariantArray(*o.u_.a); break;  // arrays are values: copied
    default: u_ = o.u_; break;
    }
    type_ = o.type_;
}

bool Variant::isNumeric() const
{
    switch (type()) {
    case VarType::Boolean:
    case VarType::Integer:
    case VarType::Long:
    case VarType::Double: return true;
    default: return false;
    }
}

namespace {
// Cells are counted against kMaxCells as they are made, a coded cell (two bytes) as an eighth of a
// value (sixteen); the declared size may be larger, for columns that are never written cost
// nothing but their slot.
constexpr int64_t kMaxDeclaredCells = int64_t(1) << 31;

Error tooLarge(int64_t n0, int64_t n1)
{
    return Error::outOfMemory("array of " + std::to_string(n0) + " x " + std::to_string(n1) + " cells");
}
}  // namespace

VariantArray::VariantArray(int32_t lo0, int32_t hi0, int32_t lo1, int32_t hi1) { allocate(lo0, hi0, lo1, hi1); }

VariantArray::VariantArray(const VariantArray& o) = default;

VariantArray& VariantArray::operator=(const VariantArray& o)
{
    if (this != &o) {
        VariantArray copy(o);
        *this = std::move(copy);
    }
    return *this;
}

void VariantArray::redim(int32_t hi0, int32_t hi1) { allocate(0, hi0, 0, hi1); }

void VariantArray::allocate(int32_t lo0, int32_t hi0, int32_t lo1, int32_t hi1)
{
    // The extents are computed in 64 bits, so that bounds of INT32_MIN To INT32_MAX give 2^32
    // without overflow.
    const int64_t n0 = int64_t(hi0) - lo0 + 1;
    const int64_t n1 = int64_t(hi1) - lo1 + 1;
    if (n0 < 1 || n1 < 1) throw Error::subscript("array bounds " + std::to_string(lo0) + " To " +
                                                 std::to_string(hi0) + ", " + std::to_string(lo1) + " To " +
                                                 std::to_string(hi1));
    // Each extent may reach 2^26, but the declared product is capped at 2^31. For example, 65536 x
    // 65536 is refused, while 8192 x 262144 passes.
    if (n0 > kMaxCells || n1 > kMaxCells || n0 * n1 > kMaxDeclaredCells)  // each extent first: the product can overflow
        throw tooLarge(n0, n1);
    // The new columns are built before any member changes, so a failed allocation leaves the old
    // table as it was. The swap hands the old columns to the local vector, which frees them.
    std::vector<Column> columns(static_cast<size_t>(n0));
    columns_.swap(columns);
    lo0_ = lo0;
    lo1_ = lo1;
    n0_ = int32_t(n0);
    n1_ = int32_t(n1);
    madeCells_ = 0;
}

void VariantArray::checkBounds(int64_t a, int64_t b, int32_t i, int32_t j) const
{
    // a and b are zero-based offsets; i and j are the caller's subscripts, kept only for the error
    // text.
    if (a < 0 || a >= n0_ || b < 0 || b >= n1_) outOfBounds(i, j);
}

void VariantArray::outOfBounds(int32_t i, int32_t j)
{
    throw Error::subscript("(" + std::to_string(i) + ", " + std::to_string(j) + ")");
}

std::vector<Variant>& VariantArray::column(size_t a)
{
    Column& c = columns_[a];
    if (!c.codes.empty()) {
        // A coded column of 100 cells was counted as codedCells(100) = 13, so expanding it adds
        // 87. If the total would pass the limit, the column stays coded.
        const int64_t made = madeCells_ - codedCells(n1_) + n1_;
        if (made > kMaxCells) throw tooLarge(n0_, n1_);
        madeCells_ = made;
        std::vector<Variant> cells;
        cells.reserve(c.codes.size());
        for (uint16_t code : c.codes) cells.push_back(c.values[code]);
        c.cells = std::move(cells);
        // With its codes empty, the column reads as plain cells from now on.
        c.codes = {};
        c.values = {};
    } else if (c.cells.empty()) {
        // On the first write to a column that was never written, n1_ Empty cells are made.
        if (madeCells_ + n1_ > kMaxCells) throw tooLarge(n0_, n1_);
        c.cells.resize(size_t(n1_));
        madeCells_ += n1_;
    }
    return c.cells;
}

Variant& VariantArray::at(int32_t i, int32_t j)
{
    // The offsets are taken in 64 bits, so subscripts far from the lower bounds cannot overflow
    // before the bounds check.
    const int64_t a = int64_t(i) - lo0_, b = int64_t(j) - lo1_;
    checkBounds(a, b, i, j);
    return column(size_t(a))[size_t(b)];
}

VariantArray::ColumnView VariantArray::columnView(int32_t i) const
{
    ColumnView view;
    view.i_ = i;
    view.lo1_ = lo1_;
    view.n1_ = n1_;
    const int64_t a = int64_t(i) - lo0_;
    // A view of a column outside the table is still returned. The subscript error is raised when a
    // cell is read, as at() would raise it.
    view.inTable_ = a >= 0 && a < n0_;
    if (!view.inTable_) return view;
    const Column& c = columns_[size_t(a)];
    if (!c.codes.empty()) {
        view.codes_ = c.codes.data();
        view.values_ = c.values.data();
    } else if (!c.cells.empty()) {
        // When neither pointer is set, the column was never written, and every cell reads as the
        // view's Empty unmade_.
        view.cells_ = c.cells.data();
    }
    return view;
}

const Variant* VariantArray::cellIfMade(int32_t i, int32_t j) const
{
    const int64_t a = int64_t(i) - lo0_, b = int64_t(j) - lo1_;
    checkBounds(a, b, i, j);
    const Column& c = columns_[size_t(a)];
    // A const read never makes a column; an unmade cell answers null.
    return c.made() ? &c[size_t(b)] : nullptr;
}

const Variant& VariantArray::at(int32_t i, int32_t j) const
{
    // A single shared Empty answers for every cell of an unmade column.
    static const Variant empty;
    const Variant* cell = cellIfMade(i, j);
    return cell ? *cell : empty;
}

// Checks that column i may take `cells` cells, and counts them (`coded` or not) in its place.
void VariantArray::place(int64_t a, size_t cells, bool coded)
{
    // Passing offset 0 checks only the column index; the message reports the cell (i, lower(1)).
    checkBounds(a, 0, int32_t(a + lo0_), lo1_);
    if (cells != size_t(n1_))
        throw Error::subscript("column " + std::to_string(a + lo0_) + " of " + std::to_string(cells) + " cells, not " +
                               std::to_string(n1_));
    const Column& c = columns_[size_t(a)];
    // For example, a plain column of 100 cells replaced by a coded one changes the count by -100 +
    // 13.
    const int64_t made = madeCells_ - (c.codes.empty() ? int64_t(c.cells.size()) : codedCells(n1_)) +
                         (coded ? codedCells(n1_) : n1_);
    if (made > kMaxCells) throw tooLarge(n0_, n1_);
    madeCells_ = made;
}

void VariantArray::setColumn(int32_t i, std::vector<Variant> cells)
{
    const int64_t a = int64_t(i) - lo0_;
    place(a, cells.size(), false);
    columns_[size_t(a)] = Column{std::move(cells), {}, {}};
}

void VariantArray::setColumn(int32_t i, std::vector<Variant> values, std::vector<uint16_t> codes)
{
    const int64_t a = int64_t(i) - lo0_;
    // The codes are checked before place, so a bad code raises its error before the cell count or
    // the column changes.
    for (uint16_t code : codes)
        if (code >= values.size())
            throw Error::subscript("column " + std::to_string(i) + ": value " + std::to_string(code) + " of " +
                                   std::to_string(values.size()));
    place(a, codes.size(), true);
    columns_[size_t(a)] = Column{{}, std::move(values), std::move(codes)};
}

}  // namespace kg
