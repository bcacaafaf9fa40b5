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
    if (!s.empty()) {
        u_.s = new Text;
        u_.s->text = std::move(s);
    }
}

const std::string& Variant::emptyText()
{
    static const std::string empty;
    return empty;
}
Variant::Variant(const char* s) : Variant(std::string(s)) {}
Variant::Variant(Ref<Object> o) : type_(VarType::Object)
{
    u_.o = o.get();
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
    Variant v(serial);
    v.type_ = VarType::Date;
    return v;
}

void Variant::release() noexcept
{
    switch (type_) {
    case VarType::String:
        if (u_.s && --u_.s->refs == 0) delete u_.s;
        break;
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
    case VarType::String:
        u_.s = o.u_.s;
        if (u_.s) ++u_.s->refs;
        break;
    case VarType::Object:
        u_.o = o.u_.o;
        if (u_.o) u_.o->addRef();
        break;
    case VarType::Array: u_.a = new VariantArray(*o.u_.a); break;  // arrays are values: copied
    default: u_ = o.u_; break;
    }
    type_ = o.type_;
}

Variant::Variant(const Variant& o) { copyFrom(o); }

Variant& Variant::operator=(const Variant& o)
{
    if (this != &o) {
        Variant copy(o);  // before releasing: `o` may live inside what this value holds
        *this = std::move(copy);
    }
    return *this;
}

Variant& Variant::operator=(Variant&& o) noexcept
{
    if (this != &o) {
        Variant old(std::move(*this));  // released last, after the new value is in place
        type_ = o.type_;
        u_ = o.u_;
        o.type_ = VarType::Empty;
    }
    return *this;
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
// A table that large cannot be meant: refuse it before allocating. Cells are counted as they are
// made; the declared size may be larger, for columns that are never written cost nothing but
// their slot.
constexpr int64_t kMaxCells = int64_t(1) << 26;
constexpr int64_t kMaxDeclaredCells = int64_t(1) << 31;

Error tooLarge(int64_t n0, int64_t n1)
{
    return Error(errc::OutOfMemory, "Out of memory: array of " + std::to_string(n0) + " x " + std::to_string(n1) + " cells");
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
    const int64_t n0 = int64_t(hi0) - lo0 + 1;
    const int64_t n1 = int64_t(hi1) - lo1 + 1;
    if (n0 < 1 || n1 < 1) throw Error::subscript("array bounds " + std::to_string(lo0) + " To " +
                                                 std::to_string(hi0) + ", " + std::to_string(lo1) + " To " +
                                                 std::to_string(hi1));
    if (n0 > kMaxCells || n1 > kMaxCells || n0 * n1 > kMaxDeclaredCells)  // each extent first: the product can overflow
        throw tooLarge(n0, n1);
    std::vector<std::vector<Variant>> columns(static_cast<size_t>(n0));
    columns_.swap(columns);
    lo0_ = lo0;
    lo1_ = lo1;
    n0_ = int32_t(n0);
    n1_ = int32_t(n1);
    madeCells_ = 0;
}

void VariantArray::checkBounds(int64_t a, int64_t b, int32_t i, int32_t j) const
{
    if (a < 0 || a >= n0_ || b < 0 || b >= n1_)
        throw Error::subscript("(" + std::to_string(i) + ", " + std::to_string(j) + ")");
}

std::vector<Variant>& VariantArray::column(size_t a)
{
    std::vector<Variant>& c = columns_[a];
    if (c.empty()) {
        if (madeCells_ + n1_ > kMaxCells) throw tooLarge(n0_, n1_);
        c.resize(size_t(n1_));
        madeCells_ += n1_;
    }
    return c;
}

Variant& VariantArray::at(int32_t i, int32_t j)
{
    const int64_t a = int64_t(i) - lo0_, b = int64_t(j) - lo1_;
    checkBounds(a, b, i, j);
    return column(size_t(a))[size_t(b)];
}

const Variant& VariantArray::at(int32_t i, int32_t j) const
{
    static const Variant empty;
    const int64_t a = int64_t(i) - lo0_, b = int64_t(j) - lo1_;
    checkBounds(a, b, i, j);
    const std::vector<Variant>& c = columns_[size_t(a)];
    return c.empty() ? empty : c[size_t(b)];
}

Variant* VariantArray::cellIfMade(int32_t i, int32_t j)
{
    const int64_t a = int64_t(i) - lo0_, b = int64_t(j) - lo1_;
    checkBounds(a, b, i, j);
    std::vector<Variant>& c = columns_[size_t(a)];
    return c.empty() ? nullptr : &c[size_t(b)];
}

void VariantArray::setColumn(int32_t i, std::vector<Variant> cells)
{
    const int64_t a = int64_t(i) - lo0_;
    checkBounds(a, 0, i, lo1_);
    if (cells.size() != size_t(n1_))
        throw Error::subscript("column " + std::to_string(i) + " of " + std::to_string(cells.size()) + " cells, not " +
                               std::to_string(n1_));
    std::vector<Variant>& c = columns_[size_t(a)];
    const int64_t made = madeCells_ - int64_t(c.size()) + n1_;
    if (made > kMaxCells) throw tooLarge(n0_, n1_);
    c = std::move(cells);
    madeCells_ = made;
}

}  // namespace kg
