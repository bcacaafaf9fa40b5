#pragma once
// A host grid reached late-bound: each member is looked up by name on first use (so a missing
// member fails at the step that uses it) and its dispatch id is kept for the cell loops.
#include <string>

#include "control/model/ChartData.h"
#include "core/Dispatch.h"

namespace kg::builders {

class LateBoundGrid {
public:
    // What one grid may hand over, read through any host: at most as many data rows as the chart
    // has series, and cell texts no longer than a cell may hold nor more in all than a chart can
    // use. A grid past a limit fails at once, naming it (Error 9 or 7), not after billions of reads.
    static constexpr int32_t kMostDataRows = control::ChartData::kMaxSeries;
    static constexpr size_t kMostCellBytes = size_t(4) << 20;
    static constexpr uint64_t kMostTextBytes = uint64_t(256) << 20;

    // `name` names the grid in messages.
    explicit LateBoundGrid(Variant grid, std::string name = "the grid") : grid_(std::move(grid)), name_(std::move(name)) {}

    int32_t Rows() { return wholeNumber("Rows", rows_); }
    int32_t FixedRows() { return wholeNumber("FixedRows", fixedRows_); }
    int32_t cols() { return wholeNumber("cols", cols_); }
    std::string textmatrix(int32_t row, int32_t col);
    Variant GetValueFromCell(int32_t row, int32_t col);

    // The data rows FixedRows to Rows - 1, both read now as a loop over them reads them (FixedRows
    // first) and held to the limits. `end` is never below `first`.
    struct RowSpan {
        int32_t first, end;
    };
    RowSpan dataRows();
    // Rows - FixedRows, read in that order and held to the limits; negative when Rows is the
    // smaller.
    int32_t dataRowCount();

private:
    Object& object(const char* member);
    DispId id(const char* member, DispId& cache);
    int32_t wholeNumber(const char* member, DispId& cache);
    void checkRows(int32_t fixedRows, int32_t rows) const;
    // A cell's text counted against the limits.
    void countText(size_t bytes, int32_t row, int32_t col);

    Variant grid_;
    std::string name_;
    uint64_t textBytes_ = 0;
    static constexpr DispId kUnresolved = INT32_MIN;
    DispId rows_ = kUnresolved, fixedRows_ = kUnresolved, cols_ = kUnresolved;
    DispId textmatrix_ = kUnresolved, valueFromCell_ = kUnresolved;
};

// The `Value` of one of the source form's date pickers.
Variant datePickerValue(const Variant& form, const char* picker);

}  // namespace kg::builders
