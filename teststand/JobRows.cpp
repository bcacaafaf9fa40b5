/*
 * Gathers the rows of a jobs query, one column per host field, and turns them into a
 * two-dimensional VariantArray. read steps a SQLite statement, makes each cell a JobCell and adds
 * it to its field's JobColumn. Each add returns the bytes it kept, and the read stops with a
 * reason when the row, cell or kept-byte limits are passed. A JobColumn stores each distinct value
 * once with a 16-bit code per cell until 65536 distinct values are in use, then lays out into one
 * Variant per cell. Rows read in parts are joined with append in row order, and table moves every
 * column into the result.
 */
#include "teststand/JobRows.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include <sys/mman.h>

namespace kg::teststand {

namespace {

// A vector that grows by doubling, with the large buffers asked for in huge pages where the
// system gives them: a million rows then fault in a handful of pages rather than thousands.
template <typename T>
void growInHugePages(std::vector<T>& v, size_t atLeast = 0)
{
    // Capacity at least doubles and never starts below 4096 elements, so pushes stay amortised
    // constant; `atLeast` lets append make room for a whole merge at once.
    v.reserve(std::max({v.capacity() * 2, atLeast, size_t(4096)}));
#ifdef MADV_HUGEPAGE
    // Only whole 2 MiB pages inside the buffer are advised: the start is rounded up and the end
    // down to a 2 MiB boundary, so a buffer holding no aligned huge page is left alone.
    constexpr uintptr_t kHuge = uintptr_t(2) << 20;
    const auto begin = reinterpret_cast<uintptr_t>(v.data());
    const uintptr_t from = (begin + kHuge - 1) & ~(kHuge - 1);
    const uintptr_t to = (begin + v.capacity() * sizeof(T)) & ~(kHuge - 1);
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#endif
}

// The value a cell becomes: whole numbers beyond 32 bits as Doubles, a blob as the text of its bytes.
Variant valueOf(const JobCell& cell)
{
    switch (cell.type) {
    case SQLITE_INTEGER: {
        const int64_t n = cell.integer;
        // The range test keeps Long values exact; larger integers become Doubles, which cannot
        // hold every integer above 2^53.
        if (n >= INT32_MIN && n <= INT32_MAX) return static_cast<int32_t>(n);
        return static_cast<double>(n);
    }
    case SQLITE_FLOAT: return cell.real;
    case SQLITE_NULL: return Variant::null();
    default: return std::string(cell.text);
    }
}
// This identity overload lets addCell and append feed stored Variants through the same template as
// fresh cells.
const Variant& valueOf(const Variant& value) { return value; }

size_t textBytes(const JobCell& cell) { return cell.text.size(); }
size_t textBytes(const Variant& value) { return value.isString() ? value.str().size() : 0; }

// The raw bits key floats_, so codes follow the exact bit pattern: 0.0 and -0.0 get separate
// codes.
uint64_t bitsOf(double d)
{
    uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    return bits;
}

}  // namespace

JobCell::JobCell(sqlite3_value* v) : type(sqlite3_value_type(v))
{
    if (type == SQLITE_INTEGER) integer = sqlite3_value_int64(v);
    else if (type == SQLITE_FLOAT) real = sqlite3_value_double(v);
    else if (type == SQLITE_TEXT || type == SQLITE_BLOB) {
        const auto* p = static_cast<const char*>(sqlite3_value_blob(v));  // before the length, as SQLite asks
        // An empty text or blob can give a null pointer, which is read as an empty string.
        text = {p ? p : "", static_cast<size_t>(sqlite3_value_bytes(v))};
    }
}

JobColumn::JobColumn()
{
    // Every slot starts as noCode, meaning that value has not been seen yet.
    std::fill(std::begin(smallNumbers_), std::end(smallNumbers_), noCode);
    std::fill(std::begin(oneByteTexts_), std::end(oneByteTexts_), noCode);
}

template <typename Source>
size_t JobColumn::addCell(const Source& source)
{
    size_t laidOut = 0;
    if (coded_) {
        if (codes_.size() == codes_.capacity()) growInHugePages(codes_);
        const size_t before = values_.size();
        // If values_ grew during codeOf, this cell's value was new, so its text bytes count once,
        // at first sight; a repeat costs only its 2-byte code.
        if (const int32_t code = codeOf(source); code != noCode) {
            codes_.push_back(uint16_t(code));
            return sizeof(uint16_t) + (values_.size() > before ? textBytes(source) : 0);
        }
        // noCode here means all 65536 codes are in use, so the column becomes plain cells, and
        // this cell and every later one is stored as a Variant.
        laidOut = layOut();
    }
    if (cells_.size() == cells_.capacity()) growInHugePages(cells_);
    cells_.push_back(valueOf(source));
    return laidOut + sizeof(Variant) + textBytes(source);
}

size_t JobColumn::add(const JobCell& cell) { return addCell(cell); }

size_t JobColumn::append(JobColumn&& later)
{
    size_t kept = 0;
    if (later.coded_) {
        // This makes room in codes_ for every code of both columns at once.
        if (coded_) growInHugePages(codes_, codes_.size() + later.codes_.size());
        // Each of its values is coded here at its first sight, in row order, as one read would have.
        std::vector<int32_t> here(later.values_.size(), noCode);
        for (const uint16_t code : later.codes_) {
            if (coded_ && here[code] != noCode) {
                codes_.push_back(uint16_t(here[code]));
                kept += sizeof(uint16_t);
                continue;
            }
            kept += addCell(later.values_[code]);
            // It records the code addCell just pushed, unless that add laid the column out.
            if (coded_) here[code] = codes_.back();
        }
    } else {
        for (const Variant& value : later.cells_) kept += addCell(value);
    }
    // later is left an empty column.
    later = JobColumn();
    return kept;
}

void JobColumn::storeInto(VariantArray& table, int32_t field)
{
    // Either way the buffers are moved into the table's column `field`.
    if (coded_) table.setColumn(field, std::move(values_), std::move(codes_));
    else table.setColumn(field, std::move(cells_));
}

// The code of the value, made at its first sight; noCode when the column has run out of codes.
// Whole numbers beyond 32 bits are coded as the Doubles they become.
int32_t JobColumn::codeOf(const JobCell& cell)
{
    switch (cell.type) {
    case SQLITE_INTEGER: {
        const int64_t n = cell.integer;
        // Integers 0 to 255 take an array slot and other 32-bit ones a lookup by value. Larger
        // ones are keyed by the bits of the Double they become, so they share a code with an equal
        // Double.
        if (n >= 0 && n < 256) return known(smallNumbers_[n], cell);
        if (n >= INT32_MIN && n <= INT32_MAX) return known(numbers_[int32_t(n)], cell);
        return known(floats_[bitsOf(double(n))], cell);
    }
    case SQLITE_TEXT:
    case SQLITE_BLOB: return codeOfText(cell.text, cell);
    case SQLITE_FLOAT: return known(floats_[bitsOf(cell.real)], cell);
    default: return known(null_, cell);
    }
}

int32_t JobColumn::codeOf(const Variant& value)
{
    switch (value.type()) {
    case VarType::Long: {
        const int32_t n = value.longValue();
        // This mirrors the JobCell overload for values valueOf already made, so a value merged
        // from another column gets the code it would have had from the statement.
        if (n >= 0 && n < 256) return known(smallNumbers_[n], value);
        return known(numbers_[n], value);
    }
    case VarType::String: return codeOfText(value.str(), value);
    case VarType::Double: return known(floats_[bitsOf(value.dbl())], value);
    default: return known(null_, value);
    }
}

template <typename Source>
int32_t JobColumn::codeOfText(std::string_view text, const Source& source)
{
    // Most job texts are a flag ("0", "1", ""): those take no lookup.
    if (text.empty()) return known(emptyText_, source);
    // The cast to unsigned char makes bytes above 127 index slots 128 to 255 rather than negative
    // ones.
    if (text.size() == 1) return known(oneByteTexts_[static_cast<unsigned char>(text[0])], source);
    if (auto it = texts_.find(text); it != texts_.end()) return it->second;
    // fresh is always noCode, so known goes straight to firstSight; texts_, looked up above,
    // stands in for the slot.
    int32_t fresh = noCode;
    const int32_t code = known(fresh, source);
    if (code != noCode) texts_.emplace(values_.back().str(), uint16_t(code));  // the key views the value's own text
    return code;
}

// `slot` holds the value's code, or noCode before it is first seen.
template <typename Source>
int32_t JobColumn::known(int32_t& slot, const Source& source)
{
    if (slot != noCode) return slot;
    return firstSight(slot, source);
}

template <typename Source>
int32_t JobColumn::firstSight(int32_t& slot, const Source& source)
{
    constexpr size_t kMostValues = 65536;
    // Codes are uint16_t, so 65536 values (codes 0 to 65535) is the most. Past that, noCode is
    // returned and slot stays unset, so a repeat of the value asks again and also gets noCode.
    if (values_.size() == kMostValues) return noCode;
    values_.push_back(valueOf(source));
    slot = int32_t(values_.size() - 1);
    return slot;
}

// From coded to one value per cell, when the codes have run out; the bytes the cells take more.
size_t JobColumn::layOut()
{
    // The cells take over the room the codes had, so laying out does not reallocate at once.
    cells_.reserve(codes_.capacity());
    for (uint16_t code : codes_) cells_.push_back(values_[code]);
    coded_ = false;
    codes_ = {};
    values_ = {};
    texts_.clear();
    numbers_.clear();
    floats_.clear();
    // Each laid-out cell now takes a Variant instead of a 2-byte code: with 1000 cells and a
    // 16-byte Variant that is 1000 × 14 = 14000 more bytes.
    return cells_.size() * (sizeof(Variant) - sizeof(uint16_t));
}

int32_t fieldOfColumn(const char* name)
{
    // It accepts f or F followed by one or more digits, when the number is below
    // host::kJobRowFields: "F12" gives 12 and "f007" gives 7, while "f", "f1x" and null give -1.
    if (!name || (name[0] != 'f' && name[0] != 'F') || !name[1]) return -1;
    int32_t n = 0;
    for (const char* p = name + 1; *p; ++p) {
        // Stopping once n reaches the field count keeps a long run of digits from overflowing n.
        if (*p < '0' || *p > '9' || n >= host::kJobRowFields) return -1;
        n = n * 10 + (*p - '0');
    }
    return n < host::kJobRowFields ? n : -1;
}

FieldColumns fieldColumns(sqlite3_stmt* stmt)
{
    int column[host::kJobRowFields];
    std::fill(std::begin(column), std::end(column), -1);
    for (int c = 0, n = sqlite3_column_count(stmt); c < n; ++c)
        if (const int32_t f = fieldOfColumn(sqlite3_column_name(stmt, c)); f >= 0) column[f] = c;
    FieldColumns out;
    // Fields come out in rising order, which fixes the column order that read and append pair by
    // position.
    for (int32_t f = 0; f < host::kJobRowFields; ++f)
        if (column[f] >= 0) out.emplace_back(f, column[f]);
    return out;
}

JobRows JobRows::read(sqlite3_stmt* stmt, const FieldColumns& fields, const RowLimits& limits)
{
    JobRows out;
    for (const auto& [field, column] : fields) out.columns.emplace_back(field, JobColumn());
    // The lambda records why and at which row reading stopped, and hands back what was kept so
    // far, including any cells of the stopping row already added.
    const auto stopAt = [&](Stop stop, int64_t row) {
        out.stop = stop;
        out.atRow = row;
        return std::move(out);
    };
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        // rows counts from 1, so a query with more than limits.rows rows stops at row limits.rows
        // + 1.
        if (++out.rows > limits.rows) return stopAt(TooManyRows, out.rows);
        for (size_t i = 0; i < fields.size(); ++i) {
            const JobCell cell(sqlite3_column_value(stmt, fields[i].second));
            // A cell over the limit stops the read before it is kept, and longField names its
            // field.
            if (cell.text.size() > limits.cellBytes) {
                out.longField = fields[i].first;
                return stopAt(CellTooLong, out.rows);
            }
            out.kept += out.columns[i].second.add(cell);
        }
        // This limit is checked once a whole row is in, so this stop leaves no half row.
        if (out.kept > limits.keptBytes) return stopAt(KeptTooMuch, out.rows);
    }
    // The failing step was not counted, so the row it stopped at is rows + 1.
    if (rc == SQLITE_TOOBIG) return stopAt(CellTooLong, out.rows + 1);
    if (rc != SQLITE_DONE) {
        out.error = sqlite3_errmsg(sqlite3_db_handle(stmt));
        return stopAt(rc == SQLITE_INTERRUPT ? Interrupted : Failed, out.rows + 1);
    }
    return out;
}

void JobRows::append(JobRows&& later)
{
    // Columns are paired by position, so later must come from the same FieldColumns; kept grows by
    // the bytes each merged column keeps.
    for (size_t i = 0; i < columns.size(); ++i) kept += columns[i].second.append(std::move(later.columns[i].second));
    rows += later.rows;
    later = JobRows();
}

Variant JobRows::table() &&
{
    // No rows gives an empty Variant rather than an empty array.
    if (rows == 0) return {};
    // The array spans fields 0 to kJobRowFields - 1 and rows 0 to rows - 1; a field that no
    // statement column named is not set here.
    VariantArray table(0, host::kJobRowFields - 1, 0, int32_t(rows - 1));
    for (auto& [field, cells] : columns) cells.storeInto(table, field);
    // Every column's contents were moved out above, so the columns are dropped.
    columns.clear();
    return Variant(std::move(table));
}

}  // namespace kg::teststand
