#pragma once
// The values the component passes around: Empty, Null, Boolean, 16- and 32-bit whole numbers,
// Double, Date, String, object references and two-dimensional arrays of values.
// Conversions follow the run-time library's rules (see core/ValueConversion.h); this file only holds values.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Ref.h"

namespace kg {

class Object;
class VariantArray;

// Type codes as the automation layer numbers them (VT_*), so the C surface can reuse them.
enum class VarType : uint16_t {
    Empty = 0,
    Null = 1,
    Integer = 2,   // 16-bit signed
    Long = 3,      // 32-bit signed
    Double = 5,
    Date = 7,      // days since 30 Dec 1899, time as the fraction
    String = 8,
    Object = 9,
    Boolean = 11,
    Array = 0x200C  // array of variants
};

const char* typeName(VarType t);

class Variant {
public:
    Variant() noexcept { u_.d = 0; }             // Empty
    Variant(bool b) noexcept : type_(VarType::Boolean) { u_.b = b; }      // NOLINT
    Variant(int16_t i) noexcept : type_(VarType::Integer) { u_.i2 = i; }  // NOLINT
    Variant(int32_t l) noexcept : type_(VarType::Long) { u_.i4 = l; }     // NOLINT
    Variant(double d) noexcept : type_(VarType::Double) { u_.d = d; }     // NOLINT
    Variant(std::string s);                      // NOLINT
    Variant(const char* s);                      // NOLINT
    Variant(Ref<Object> o);                      // NOLINT
    Variant(Object* o);                          // NOLINT
    Variant(VariantArray a);                     // NOLINT

    static Variant null();
    static Variant date(double serial);

    // Copies and moves of numbers and texts stay inline: a job chart makes tens of millions.
    Variant(const Variant& o) : type_(o.type_), u_(o.u_)
    {
        if (type_ == VarType::String) {
            if (u_.s) ++u_.s->refs;
        } else if (ownsHeap()) {
            copyFrom(o);
        }
    }
    Variant(Variant&& o) noexcept : type_(o.type_), u_(o.u_) { o.type_ = VarType::Empty; }
    // Inline for numbers and texts, as a job chart's argument lists take millions.
    Variant& operator=(const Variant& o)
    {
        if (type_ == VarType::String && o.type_ == VarType::String) {
            // The same text again (a job column's cells share theirs) changes nothing. Otherwise
            // counted before the old text is let go, so assigning a value to itself keeps it.
            Text* const old = u_.s;
            if (old == o.u_.s) return *this;
            if (o.u_.s) ++o.u_.s->refs;
            u_.s = o.u_.s;
            if (old && --old->refs == 0) freeText(old);
        } else if (!ownsHeap() && !o.ownsHeap()) {
            type_ = o.type_;
            u_ = o.u_;
        } else {
            assignOther(o);
        }
        return *this;
    }
    Variant& operator=(Variant&& o) noexcept
    {
        if (this != &o) {
            Variant old(std::move(*this));  // released last, after the new value is in place
            type_ = o.type_;
            u_ = o.u_;
            o.type_ = VarType::Empty;
        }
        return *this;
    }
    ~Variant() { if (ownsHeap()) release(); }

    VarType type() const { return type_; }
    bool isEmpty() const { return type_ == VarType::Empty; }
    bool isNull() const { return type_ == VarType::Null; }
    bool isString() const { return type_ == VarType::String; }
    bool isObject() const { return type_ == VarType::Object; }
    bool isArray() const { return type_ == VarType::Array; }
    bool isNumeric() const;  // Boolean, Integer, Long, Double (not Date, not String)

    // Unchecked accessors: call only after checking type().
    bool boolean() const { return u_.b; }
    int16_t integer() const { return u_.i2; }
    int32_t longValue() const { return u_.i4; }
    double dbl() const { return u_.d; }
    double dateSerial() const { return u_.d; }
    const std::string& str() const { return u_.s ? u_.s->text : emptyText(); }
    std::string_view textView() const { return u_.s ? std::string_view(u_.s->text) : std::string_view(); }
    Object* object() const { return u_.o; }  // null for Nothing
    const VariantArray& array() const { return *u_.a; }
    VariantArray& array() { return *u_.a; }

private:
    // A text is never changed once made, so copies share it: copying a text value (into an
    // argument, out of a job table) counts a reference and allocates nothing. The empty text is
    // no Text at all (null), so the commonest text costs nothing to make, copy or drop. The count
    // is a plain one: values stay on the one thread that runs the component (its shared state is
    // global), and a job chart copies texts tens of millions of times.
    static const std::string& emptyText();
    struct Text {
        uint32_t refs = 1;
        std::string text;
    };

    // Sixteen bytes a value: the value tables hold a great many of them.
    bool ownsHeap() const { return type_ == VarType::String || type_ == VarType::Object || type_ == VarType::Array; }
    // Small enough to be inlined wherever a value ends: freeing a text is out of line.
    void release() noexcept
    {
        if (type_ == VarType::String) {
            if (u_.s && --u_.s->refs == 0) freeText(u_.s);
            type_ = VarType::Empty;
        } else {
            releaseOther();
        }
    }
    static void freeText(Text* text) noexcept;
    void releaseOther() noexcept;
    void assignOther(const Variant& o);  // an object, an array, or a text over a number or back
    void copyFrom(const Variant& o);  // an object or an array

    VarType type_ = VarType::Empty;
    union {
        bool b;
        int16_t i2;
        int32_t i4;
        double d;
        Text* s;
        Object* o;
        VariantArray* a;
    } u_;
};

// A two-dimensional array of Variants, both dimensions from their lower bound (0 for the value table).
// Stored by column (one column per first index), each column made at its first write: a column
// never written answers Empty and takes no memory, so a table of job rows costs only the fields
// its query filled. A column of few distinct values may be kept coded (each cell an index into
// its values): a million job cells of a handful of texts then take two bytes each.
class VariantArray {
public:
    // The most cells made (and the most cells a C host's array may have): a table that large
    // cannot be meant, and is refused (Error 7) before it is allocated.
    static constexpr int64_t kMaxCells = int64_t(1) << 26;

    VariantArray() = default;
    // Dimensions lo0..hi0 by lo1..hi1; an upper bound below its lower bound is a subscript error.
    VariantArray(int32_t lo0, int32_t hi0, int32_t lo1, int32_t hi1);
    VariantArray(const VariantArray& o);
    VariantArray(VariantArray&&) noexcept = default;
    VariantArray& operator=(const VariantArray& o);
    VariantArray& operator=(VariantArray&&) noexcept = default;

    // Re-dimension to 0..hi0 by 0..hi1, discarding the contents (all cells Empty).
    void redim(int32_t hi0, int32_t hi1);

    int32_t lower(int dim) const { return dim == 0 ? lo0_ : lo1_; }
    int32_t upper(int dim) const { return dim == 0 ? lo0_ + n0_ - 1 : lo1_ + n1_ - 1; }
    int32_t count(int dim) const { return dim == 0 ? n0_ : n1_; }

    // Bounds-checked access: Error 9 (subscript out of range) outside the bounds. Writing access
    // makes the cell's column; Error 7 when the cells made would pass the limit.
    Variant& at(int32_t i, int32_t j);
    const Variant& at(int32_t i, int32_t j) const;

    // The cell when its column has been made; nullptr for a cell of a column never written (Empty).
    const Variant* cellIfMade(int32_t i, int32_t j) const;

    // Column i read cell by cell, its storage found once: a job chart reads millions of cells. A
    // cell outside the table is a subscript error when it is read, as with at(). Valid while the
    // table is not changed.
    class ColumnView {
    public:
        const Variant& operator[](int32_t j) const
        {
            const int64_t b = int64_t(j) - lo1_;
            if (!inTable_ || b < 0 || b >= n1_) outOfBounds(i_, j);
            if (codes_) return values_[codes_[b]];
            return cells_ ? cells_[b] : unmade_;
        }

    private:
        friend class VariantArray;
        int32_t i_ = 0, lo1_ = 0, n1_ = 0;
        bool inTable_ = false;
        const uint16_t* codes_ = nullptr;
        const Variant* values_ = nullptr;
        const Variant* cells_ = nullptr;
        Variant unmade_;
    };
    ColumnView columnView(int32_t i) const;

    // Column i, whole: `cells` must hold count(1) values (lower(1) first). Replaces what it held.
    void setColumn(int32_t i, std::vector<Variant> cells);
    // Column i, coded: cell k is values[codes[k]]. Reading gives the values; the first writing
    // access lays the column out cell by cell.
    void setColumn(int32_t i, std::vector<Variant> values, std::vector<uint16_t> codes);

    bool operator==(const VariantArray&) const = delete;

private:
    void allocate(int32_t lo0, int32_t hi0, int32_t lo1, int32_t hi1);
    void checkBounds(int64_t a, int64_t b, int32_t i, int32_t j) const;
    [[noreturn]] static void outOfBounds(int32_t i, int32_t j);
    std::vector<Variant>& column(size_t a);
    void place(int64_t a, size_t cells, bool coded);
    static int64_t codedCells(int64_t n) { return (n + 7) / 8; }

    // Never written (both empty), one value per cell, or coded.
    struct Column {
        std::vector<Variant> cells;
        std::vector<Variant> values;
        std::vector<uint16_t> codes;
        bool made() const { return !cells.empty() || !codes.empty(); }
        const Variant& operator[](size_t b) const { return codes.empty() ? cells[b] : values[codes[b]]; }
    };
    int32_t lo0_ = 0, n0_ = 0, lo1_ = 0, n1_ = 0;
    int64_t madeCells_ = 0;
    std::vector<Column> columns_;
};

}  // namespace kg

// Object references in a Variant release their object: every user of Variant needs it complete.
#include "core/Dispatch.h"  // IWYU pragma: export
