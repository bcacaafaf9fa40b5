#pragma once
// Job rows as a query gives them: each field's cells read from SQLite into a column kept coded
// where it can be. Rows may be read in parts at once (a part's rows all after the part before)
// and joined in order into what one read of all of them would have kept.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <sqlite3.h>

#include "core/Variant.h"
#include "host/HostObjects.h"

namespace kg::teststand {

// One cell of the current row, read once: its type (SQLite's, whatever the database) and its
// value: the number, or for a text or a blob its bytes.
struct JobCell {
    explicit JobCell(sqlite3_value* v);
    JobCell(int type, std::string_view text) : type(type), text(text) {}
    static JobCell ofInteger(int64_t n) { return JobCell(SQLITE_INTEGER, n, 0); }
    static JobCell ofReal(double d) { return JobCell(SQLITE_FLOAT, 0, d); }
    static JobCell ofNull() { return JobCell(SQLITE_NULL, 0, 0); }
    int type;
    int64_t integer = 0;
    double real = 0;
    std::string_view text;  // empty for the other types

private:
    JobCell(int type, int64_t integer, double real) : type(type), integer(integer), real(real) {}
};

// A column of job cells as they are read. A job column holds a few values many times over ("0",
// "1", a status): it is kept coded, each cell the index of its value among the column's distinct
// ones, so a million cells take two bytes each and each distinct text is made once. A column of
// more distinct values than a code can tell (ids, notes) is laid out one value per cell.
// A value has one code whether it comes from SQLite or from another column's values, so columns
// read in parts join into the column one read would have made.
class JobColumn {
public:
    JobColumn();

    // Adds the cell; the bytes this keeps anew: the cell's own, and its text unless a coded cell
    // of a known value (which keeps none).
    size_t add(const JobCell& cell);
    // Adds the cells of `later` after this column's; the bytes kept anew, as add() counts them.
    size_t append(JobColumn&& later);
    void storeInto(VariantArray& table, int32_t field);

private:
    template <typename Source>
    size_t addCell(const Source& source);
    int32_t codeOf(const JobCell& cell);
    int32_t codeOf(const Variant& value);
    template <typename Source>
    int32_t codeOfText(std::string_view text, const Source& source);
    template <typename Source>
    int32_t known(int32_t& slot, const Source& source);
    template <typename Source>
    int32_t firstSight(int32_t& slot, const Source& source);
    size_t layOut();

    static constexpr int32_t noCode = -1;
    struct Code {  // a map slot that starts as noCode
        int32_t code = noCode;
        operator int32_t&() { return code; }
    };
    bool coded_ = true;
    std::vector<uint16_t> codes_;
    std::vector<Variant> values_;
    std::vector<Variant> cells_;
    int32_t smallNumbers_[256], oneByteTexts_[256], emptyText_ = noCode, null_ = noCode;
    std::unordered_map<int32_t, Code> numbers_;
    std::unordered_map<uint64_t, Code> floats_;
    std::unordered_map<std::string_view, uint16_t> texts_;  // keys view the texts of the values
};

// The fields a query fills, each with its result column ("f26" fills field 26; the last result
// column of a field wins); the other fields take no memory and read as Empty.
using FieldColumns = std::vector<std::pair<int32_t, int>>;
FieldColumns fieldColumns(sqlite3_stmt* stmt);
// The field a result column of that name fills: "f26" -> 26; -1 for any other column.
int32_t fieldOfColumn(const char* name);

// Where a read of job rows stops before its end.
struct RowLimits {
    int64_t rows;
    uint64_t keptBytes;
    size_t cellBytes;
};

// The rows one statement gave: the cells of each field it fills, and how the read ended.
struct JobRows {
    enum Stop {
        Done,
        TooManyRows,
        CellTooLong,  // at `atRow`, in `longField` (-1: past SQLite's own length limit)
        KeptTooMuch,  // at `atRow`
        Interrupted,  // SQLite was interrupted (by the watch of the read's budget)
        Failed        // SQLite failed: `error`
    };
    Stop stop = Done;
    int64_t rows = 0, atRow = 0;
    uint64_t kept = 0;
    int32_t longField = -1;
    std::string error;
    std::vector<std::pair<int32_t, JobColumn>> columns;

    // Steps `stmt` (bound, not yet stepped) to its end or to a limit.
    static JobRows read(sqlite3_stmt* stmt, const FieldColumns& fields, const RowLimits& limits);
    // Appends the rows a read of the rows after these gave (of the same fields).
    void append(JobRows&& later);
    // The table (field, row) of 65 fields; Empty when there are no rows.
    Variant table() &&;
};

}  // namespace kg::teststand
