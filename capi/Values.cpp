// The KGVariant and KGArray functions of the C surface, and the conversions to and from kg::Variant.
#include "capi/Values.h"

#include <cstdlib>
#include <cstring>

#include "capi/Boundary.h"
#include "capi/Objects.h"
#include "core/Error.h"

namespace {

// Strings live in malloc'd memory, so a C host may free what it took over with free() as well.
char* duplicate(const char* text)
{
    // text must not be null; callers pass "" in its place. n + 1 bytes are copied so the
    // terminator comes along.
    const size_t n = std::strlen(text);
    char* copy = static_cast<char*>(std::malloc(n + 1));
    // A failed malloc is reported as std::bad_alloc, the same way a failed new is, so callers meet
    // a single kind of out-of-memory.
    if (!copy) throw std::bad_alloc();
    std::memcpy(copy, text, n + 1);
    return copy;
}

// copyInto reaches this only for tags other than string, object and array. Those other tags hold
// no owned memory, so a known one may be copied bit for bit.
bool knownType(uint16_t vt)
{
    switch (vt) {
    case KG_VT_EMPTY:
    case KG_VT_NULL:
    case KG_VT_I2:
    case KG_VT_I4:
    case KG_VT_R8:
    case KG_VT_DATE:
    case KG_VT_STRING:
    case KG_VT_OBJECT:
    case KG_VT_BOOL:
    case KG_VT_ARRAY: return true;
    default: return false;
    }
}

// Bounds are inclusive, and counts are taken in 64 bits so hi - lo + 1 cannot wrap. Example: lo0 =
// 1, hi0 = 3, lo1 = 0, hi1 = 1 gives n0 = 3, n1 = 2 and six cells. Null means a reversed bound or
// too many cells, and each caller picks its own error.
KGArray* newArray(int32_t lo0, int32_t hi0, int32_t lo1, int32_t hi1)
{
    const int64_t n0 = int64_t(hi0) - lo0 + 1, n1 = int64_t(hi1) - lo1 + 1;
    // The largest array the component accepts: a larger one cannot be meant.
    if (n0 < 1 || n1 < 1 || n0 * n1 > kg::VariantArray::kMaxCells) return nullptr;
    auto* a = new KGArray;
    a->lo0 = lo0;
    a->lo1 = lo1;
    a->n0 = int32_t(n0);
    a->n1 = int32_t(n1);
    // Every cell starts Empty, so the destructor's clear is harmless on cells that were never
    // written.
    KGVariant empty;
    KGVariantInit(&empty);
    a->cells.assign(static_cast<size_t>(n0 * n1), empty);
    return a;
}

// Throws on failure; dest is Empty then.
void copyInto(KGVariant& dest, const KGVariant& src)
{
    // Whatever dest held is freed first; the whole-struct copy below would otherwise leak it.
    // Cells of a fresh array are already Empty, so the recursive calls clear nothing.
    KGVariantClear(&dest);
    switch (src.vt) {
    // A null string is copied as "", so a string copy always owns a non-null buffer.
    case KG_VT_STRING: dest.strVal = duplicate(src.strVal ? src.strVal : ""); break;
    case KG_VT_OBJECT:
        dest.objVal = src.objVal;
        // The object is shared, not duplicated; the extra reference lets source and copy each
        // release it on their own.
        KGAddRef(dest.objVal);
        break;
    case KG_VT_ARRAY: {
        if (!src.arrVal) throw kg::capi::Failure(KG_E_INVALIDARG, "a KGVariant of type array without an array");
        const KGArray& from = *src.arrVal;
        // Upper bounds are rebuilt as lo + n - 1: lo0 = 1, n0 = 3 gives hi0 = 3. A source of valid
        // shape never exceeds the cell limit, so a null result is treated as out of memory.
        KGArray* to = newArray(from.lo0, from.lo0 + from.n0 - 1, from.lo1, from.lo1 + from.n1 - 1);
        if (!to) throw std::bad_alloc();
        try {
            // Both arrays have the same shape, so cell k of one matches cell k of the other.
            for (size_t k = 0; k < from.cells.size(); ++k) copyInto(to->cells[k], from.cells[k]);
        } catch (...) {
            // The destructor frees the cells already copied. dest stays Empty because its tag is
            // not yet set.
            delete to;
            throw;
        }
        dest.arrVal = to;
        break;
    }
    default:
        if (!knownType(src.vt))
            throw kg::capi::Failure(KG_E_BADVARTYPE, "a KGVariant of unknown type " + std::to_string(src.vt));
        // A plain value is copied whole, tag included, so this returns early and skips the tag
        // assignment below.
        dest = src;
        return;
    }
    // The tag is set only once the payload is in place, so after a throw dest is still the Empty
    // left by the clear.
    dest.vt = src.vt;
}

}  // namespace

KGArray::~KGArray()
{
    // Clearing each cell frees its string, releases its object or deletes its nested array,
    // recursively.
    for (KGVariant& v : cells) KGVariantClear(&v);
}

KGVariant* KGArray::cell(int32_t i, int32_t j)
{
    // Offsets are taken in 64 bits. Cells are stored row by row: with lo0 = 1, lo1 = 0 and n1 = 2,
    // cell(3, 1) gives a = 2, b = 1 and index 2 * 2 + 1 = 5.
    const int64_t a = int64_t(i) - lo0, b = int64_t(j) - lo1;
    if (a < 0 || a >= n0 || b < 0 || b >= n1) return nullptr;
    return &cells[static_cast<size_t>(a) * static_cast<size_t>(n1) + static_cast<size_t>(b)];
}

namespace kg::capi {

// name is used only to label the value, in importObject and in the error message.
Variant toKg(const KGVariant& v, const std::string& name)
{
    switch (v.vt) {
    case KG_VT_EMPTY: return {};
    case KG_VT_NULL: return Variant::null();
    case KG_VT_I2: return Variant(v.iVal);
    case KG_VT_I4: return Variant(v.lVal);
    case KG_VT_R8: return Variant(v.dblVal);
    case KG_VT_DATE: return Variant::date(v.date);
    case KG_VT_STRING: return Variant(std::string(v.strVal ? v.strVal : ""));
    // Any nonzero boolVal counts as true, not only -1.
    case KG_VT_BOOL: return Variant(v.boolVal != 0);
    case KG_VT_OBJECT: return Variant(importObject(v.objVal, name));
    case KG_VT_ARRAY: {
        if (!v.arrVal) throw Failure(KG_E_INVALIDARG, Error::invalidCall("a KGVariant of type array without an array"));
        const KGArray& a = *v.arrVal;
        // The kg array keeps the C array's bounds, and cells are read in the same row-by-row order
        // that cell() uses.
        VariantArray out(a.lo0, a.lo0 + a.n0 - 1, a.lo1, a.lo1 + a.n1 - 1);
        for (int32_t i = 0; i < a.n0; ++i)
            for (int32_t j = 0; j < a.n1; ++j)
                out.at(a.lo0 + i, a.lo1 + j) = toKg(a.cells[size_t(i) * size_t(a.n1) + size_t(j)], name);
        return Variant(std::move(out));
    }
    default: break;
    }
    // Reached for every tag the switch does not handle. The Automation error 458 is carried inside
    // the boundary's bad-type status.
    throw Failure(KG_E_BADVARTYPE, Error(458, "Variable uses an Automation type not supported: vt " +
                                                  std::to_string(v.vt) + " in a value of " + name));
}

void fromKg(const Variant& v, KGVariant& out)
{
    // Whatever out held is freed first, and an Empty value returns with out left in that cleared
    // state.
    KGVariantClear(&out);
    switch (v.type()) {
    case VarType::Empty: return;
    case VarType::Null: out.vt = KG_VT_NULL; return;
    case VarType::Integer: out.iVal = v.integer(); out.vt = KG_VT_I2; return;
    case VarType::Long: out.lVal = v.longValue(); out.vt = KG_VT_I4; return;
    case VarType::Double: out.dblVal = v.dbl(); out.vt = KG_VT_R8; return;
    case VarType::Date: out.date = v.dateSerial(); out.vt = KG_VT_DATE; return;
    // True is stored as -1 and false as 0; toKg reads any nonzero value back as true.
    case VarType::Boolean: out.boolVal = v.boolean() ? -1 : 0; out.vt = KG_VT_BOOL; return;
    case VarType::String: out.strVal = duplicate(v.str().c_str()); out.vt = KG_VT_STRING; return;
    case VarType::Object: out.objVal = exportObject(v.object()); out.vt = KG_VT_OBJECT; return;
    case VarType::Array: {
        const VariantArray& a = v.array();
        // The cell limit can make newArray return null; this path treats that as out of memory.
        KGArray* to = newArray(a.lower(0), a.upper(0), a.lower(1), a.upper(1));
        if (!to) throw std::bad_alloc();
        try {
            for (int32_t i = a.lower(0); i <= a.upper(0); ++i)
                for (int32_t j = a.lower(1); j <= a.upper(1); ++j) fromKg(a.at(i, j), *to->cell(i, j));
        } catch (...) {
            // The partly filled array is freed, and out stays Empty because neither arrVal nor the
            // tag was set.
            delete to;
            throw;
        }
        out.arrVal = to;
        out.vt = KG_VT_ARRAY;
        return;
    }
    }
}

// Types must match exactly, so Long 1 and Double 1 differ. Objects compare by identity, and
// doubles by ==, so NaN never equals itself.
bool sameValue(const Variant& a, const Variant& b)
{
    if (a.type() != b.type()) return false;
    switch (a.type()) {
    case VarType::Empty:
    case VarType::Null: return true;
    case VarType::Integer: return a.integer() == b.integer();
    case VarType::Long: return a.longValue() == b.longValue();
    case VarType::Double: return a.dbl() == b.dbl();
    case VarType::Date: return a.dateSerial() == b.dateSerial();
    case VarType::Boolean: return a.boolean() == b.boolean();
    case VarType::String: return a.str() == b.str();
    case VarType::Object: return a.object() == b.object();
    case VarType::Array: {
        const VariantArray& x = a.array();
        const VariantArray& y = b.array();
        for (int d = 0; d < 2; ++d)
            if (x.lower(d) != y.lower(d) || x.upper(d) != y.upper(d)) return false;
        for (int32_t i = x.lower(0); i <= x.upper(0); ++i)
            for (int32_t j = x.lower(1); j <= x.upper(1); ++j)
                if (!sameValue(x.at(i, j), y.at(i, j))) return false;
        return true;
    }
    }
    // Reached only for a type the switch does not list.
    return false;
}

bool sameValue(const KGVariant& a, const KGVariant& b)
{
    if (a.vt != b.vt) return false;
    switch (a.vt) {
    case KG_VT_I2: return a.iVal == b.iVal;
    case KG_VT_I4: return a.lVal == b.lVal;
    case KG_VT_R8: return a.dblVal == b.dblVal;
    case KG_VT_DATE: return a.date == b.date;
    // Booleans compare by truth, so -1 and 1 count as equal.
    case KG_VT_BOOL: return (a.boolVal != 0) == (b.boolVal != 0);
    // A null string equals "", matching how copies and conversions treat null.
    case KG_VT_STRING: return std::strcmp(a.strVal ? a.strVal : "", b.strVal ? b.strVal : "") == 0;
    case KG_VT_OBJECT: return a.objVal == b.objVal;
    case KG_VT_ARRAY: {
        // Two array variants that both lack an array are equal; if only one lacks it, they differ.
        if (!a.arrVal || !b.arrVal) return a.arrVal == b.arrVal;
        const KGArray& x = *a.arrVal;
        const KGArray& y = *b.arrVal;
        if (x.lo0 != y.lo0 || x.n0 != y.n0 || x.lo1 != y.lo1 || x.n1 != y.n1) return false;
        for (size_t k = 0; k < x.cells.size(); ++k)
            if (!sameValue(x.cells[k], y.cells[k])) return false;
        return true;
    }
    default: return true;  // Empty, Null, or a type nobody reads
    }
}

// Starts with n Empty variants; the destructor clears each one, freeing whatever a caller stored
// in it.
VariantList::VariantList(size_t n)
{
    KGVariant empty;
    KGVariantInit(&empty);
    items_.assign(n, empty);
}

VariantList::~VariantList()
{
    for (KGVariant& v : items_) KGVariantClear(&v);
}

}  // namespace kg::capi

namespace {

// Cell (i, j), or a KG_E_BADINDEX failure naming the bounds.
template <class Array>
auto& cellOf(Array& a, int32_t i, int32_t j)
{
    // auto lets this serve const arrays for reads and mutable ones for writes.
    auto* cell = a.cell(i, j);
    if (!cell)
        throw kg::capi::Failure(KG_E_BADINDEX, "Array index (" + std::to_string(i) + ", " + std::to_string(j) +
                                                   ") is outside the array's bounds");
    return *cell;
}

}  // namespace

using kg::capi::guarded;
using kg::capi::requirePointer;
using kg::capi::settle;

extern "C" {

KG_API void KGVariantInit(KGVariant* v)
{
    if (!v) return;
    // The whole struct is zeroed before the tag is set, so no stale pointer remains in any member.
    std::memset(static_cast<void*>(v), 0, sizeof *v);
    v->vt = KG_VT_EMPTY;
}

KG_API void KGVariantClear(KGVariant* v)
{
    if (!v) return;
    switch (v->vt) {
    // free matches the malloc in duplicate.
    case KG_VT_STRING: std::free(v->strVal); break;
    case KG_VT_OBJECT: KGRelease(v->objVal); break;
    case KG_VT_ARRAY: delete v->arrVal; break;
    default: break;
    }
    // Resetting to Empty makes a second clear of the same variant harmless.
    KGVariantInit(v);
}

KG_API int32_t KGVariantSetString(KGVariant* v, const char* utf8)
{
    return guarded(nullptr, [&] {
        requirePointer(v, "KGVariantSetString", "variant");
        // The copy is made before the clear, so utf8 may point into v's own string; if allocation
        // fails, v is left unchanged.
        char* copy = duplicate(utf8 ? utf8 : "");
        KGVariantClear(v);
        v->strVal = copy;
        v->vt = KG_VT_STRING;
        return KG_S_OK;
    });
}

KG_API int32_t KGVariantSetObject(KGVariant* v, KGObject* obj)
{
    return guarded(nullptr, [&] {
        requirePointer(v, "KGVariantSetObject", "variant");
        KGAddRef(obj);  // first: obj may be what v holds now
        KGVariantClear(v);
        v->objVal = obj;
        v->vt = KG_VT_OBJECT;
        return KG_S_OK;
    });
}

KG_API int32_t KGVariantCopy(KGVariant* dest, const KGVariant* src)
{
    return guarded(nullptr, [&] {
        requirePointer(dest, "KGVariantCopy", "destination");
        requirePointer(src, "KGVariantCopy", "source");
        // Copying a variant onto itself would clear the source before reading it, so it returns at
        // once.
        if (dest == src) return KG_S_OK;
        try {
            copyInto(*dest, *src);
        } catch (...) {
            KGVariantInit(dest);  // nothing was stored that needs freeing
            throw;
        }
        return KG_S_OK;
    });
}

KG_API KGArray* KGArrayCreate(int32_t lo0, int32_t hi0, int32_t lo1, int32_t hi1)
{
    KGArray* made = nullptr;
    // The status is discarded; a caller learns of failure only from the null result.
    guarded(nullptr, [&] {
        made = newArray(lo0, hi0, lo1, hi1);
        if (!made)
            throw kg::capi::Failure(KG_E_INVALIDARG, "KGArrayCreate: a bound below its lower bound, or too many cells");
        return KG_S_OK;
    });
    return made;
}

// The destructor clears every cell; deleting null does nothing.
KG_API void KGArrayDestroy(KGArray* a) { delete a; }

KG_API int32_t KGArrayBounds(const KGArray* a, int dim, int32_t* lower, int32_t* upper)
{
    return guarded(nullptr, [&] {
        requirePointer(a, "KGArrayBounds", "array");
        requirePointer(lower, "KGArrayBounds", "place for the lower bound");
        requirePointer(upper, "KGArrayBounds", "place for the upper bound");
        // Dimension 0 uses lo0 and n0, dimension 1 uses lo1 and n1.
        if (dim != 0 && dim != 1)
            throw kg::capi::Failure(KG_E_INVALIDARG, "KGArrayBounds takes dimension 0 or 1, not " + std::to_string(dim));
        *lower = dim == 0 ? a->lo0 : a->lo1;
        *upper = dim == 0 ? a->lo0 + a->n0 - 1 : a->lo1 + a->n1 - 1;
        return KG_S_OK;
    });
}

KG_API int32_t KGArrayGet(const KGArray* a, int32_t i, int32_t j, KGVariant* out)
{
    return guarded(nullptr, [&] {
        requirePointer(a, "KGArrayGet", "array");
        requirePointer(out, "KGArrayGet", "place for the value");
        // KGVariantCopy clears whatever out held before writing the copy into it.
        return kg::capi::throwIfFailed(KGVariantCopy(out, &cellOf(*a, i, j)));
    });
}

KG_API int32_t KGArrayPut(KGArray* a, int32_t i, int32_t j, const KGVariant* value)
{
    return guarded(nullptr, [&] {
        requirePointer(a, "KGArrayPut", "array");
        requirePointer(value, "KGArrayPut", "value");
        KGVariant& cell = cellOf(*a, i, j);
        KGVariant copy;
        KGVariantInit(&copy);
        kg::capi::throwIfFailed(KGVariantCopy(&copy, value));  // first: value may be this very cell
        // The old cell is freed, then the copy is moved in bit for bit. Ownership passes to the
        // cell, so copy is not cleared.
        KGVariantClear(&cell);
        cell = copy;
        return KG_S_OK;
    });
}

}  // extern "C"
