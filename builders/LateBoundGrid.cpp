/*
 * Reads a host grid through late-bound calls: each accessor resolves its member's dispatch id by
 * name on first use, keeps it in that member's own cache field, and then invokes it as a method or
 * property get. The row readers read Rows and FixedRows and check them against the row limit
 * before any loop uses them. The cell readers count each text's bytes against a per-cell limit and
 * against a running total that covers every cell this object has read.
 */
#include "builders/LateBoundGrid.h"

#include <algorithm>

#include "core/Error.h"
#include "core/ValueConversion.h"

namespace kg::builders {

// Throws objectNotSet, naming `member`, when the grid is not an object or is a null one; every
// call resolves the object again.
Object& LateBoundGrid::object(const char* member)
{
    if (!grid_.isObject() || !grid_.object())
        throw Error::objectNotSet(std::string("reading .") + member + " of a grid that is not an object");
    return *grid_.object();
}

DispId LateBoundGrid::id(const char* member, DispId& cache)
{
    // If idOfName throws, the cache stays kUnresolved and the next call tries the name again.
    if (cache == kUnresolved) cache = object(member).idOfName(member);
    return cache;
}

int32_t LateBoundGrid::wholeNumber(const char* member, DispId& cache)
{
    Args none;
    const DispId d = id(member, cache);
    // Invoked with no arguments; toLong turns the host's result into the whole number.
    return toLong(object(member).invoke(d, kMethod | kPropertyGet, none));
}

LateBoundGrid::RowSpan LateBoundGrid::dataRows()
{
    // Both initialisers run in order, so FixedRows is read before Rows.
    const int32_t fixedRows = FixedRows(), rows = Rows();
    checkRows(fixedRows, rows);
    // The max keeps the span empty rather than reversed: with FixedRows 3 and Rows 1, the span is
    // {3, 3}.
    return {fixedRows, std::max(fixedRows, rows)};
}

int32_t LateBoundGrid::dataRowCount()
{
    const int32_t rows = Rows(), fixedRows = FixedRows();
    checkRows(fixedRows, rows);
    return toLong(Variant(double(rows) - fixedRows));  // a Rows far below 0 overflows (Error 6)
}

void LateBoundGrid::checkRows(int32_t fixedRows, int32_t rows) const
{
    if (fixedRows < 0)
        throw Error::subscript(name_ + "'s FixedRows " + std::to_string(fixedRows) + " (a row number from 0)");
    // Computed in 64 bits so that the difference of any two int32 values fits; a negative count
    // passes the check.
    const int64_t count = int64_t(rows) - fixedRows;
    if (count > kMostDataRows)
        throw Error::outOfMemory(name_ + "'s " + std::to_string(count) + " data rows (Rows " + std::to_string(rows) +
                                 ", FixedRows " + std::to_string(fixedRows) + "; a chart takes at most " +
                                 std::to_string(kMostDataRows) + ")");
}

void LateBoundGrid::countText(size_t bytes, int32_t row, int32_t col)
{
    const auto at = [&] { return name_ + "'s cell (" + std::to_string(row) + ", " + std::to_string(col) + ")"; };
    // The per-cell limit is checked before the total grows, so an oversized cell is never added to
    // it.
    if (bytes > kMostCellBytes)
        throw Error::outOfMemory(at() + " holds " + std::to_string(bytes) + " bytes; a cell may hold at most " +
                                 std::to_string(kMostCellBytes));
    // The total is never reset, so it grows across every textmatrix and GetValueFromCell call on
    // this object.
    textBytes_ += bytes;
    if (textBytes_ > kMostTextBytes)
        throw Error::outOfMemory(name_ + "'s cell texts pass " + std::to_string(kMostTextBytes >> 20) + " MB at " + at());
}

std::string LateBoundGrid::textmatrix(int32_t row, int32_t col)
{
    Args cell{Variant(row), Variant(col)};
    const DispId d = id("textmatrix", textmatrix_);
    std::string text = toText(object("textmatrix").invoke(d, kMethod | kPropertyGet, cell));
    countText(text.size(), row, col);
    return text;
}

Variant LateBoundGrid::GetValueFromCell(int32_t row, int32_t col)
{
    Args cell{Variant(row), Variant(col)};
    const DispId d = id("GetValueFromCell", valueFromCell_);
    Variant value = object("GetValueFromCell").invoke(d, kMethod | kPropertyGet, cell);
    // Only string values count toward the limits; numbers and other variants add nothing.
    if (value.isString()) countText(value.str().size(), row, col);
    return value;
}

// Reads the member named `picker` from the form, then that member's Value.
Variant datePickerValue(const Variant& form, const char* picker) { return call(call(form, picker), "Value"); }

}  // namespace kg::builders
