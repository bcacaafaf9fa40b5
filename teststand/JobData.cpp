// goJobData: the jobs between two dates from an SQLite database. The database opens at the first
// FetchJobRows, so a missing or unreadable file fails the request that needs it, naming the file.
// It is opened read-only without creating anything beside it, and each fetch runs under a budget
// (JobQueryBudget): a query that would run without end fails with what it ran out of.
#include <algorithm>
#include <chrono>
#include <climits>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>

#include <sqlite3.h>
#include <sys/mman.h>

#include "core/Convert.h"
#include "core/Date.h"
#include "teststand/StandObject.h"
#include "teststand/StandObjects.h"

namespace kg::teststand {

namespace {

namespace fs = std::filesystem;

constexpr int32_t kFieldCount = 65;  // fields 0..64; field n holds column fN
constexpr int32_t kJobQueryOption = 255;
// Both ends inclusive; dates are stored and bound as YYYY-MM-DD, so text order is date order.
constexpr const char* kJobQuery = "SELECT * FROM jobs WHERE job_date BETWEEN ?1 AND ?2 ORDER BY job_date, id";
// How many virtual machine steps pass between two looks at the clock and the working memory.
constexpr int kStepsPerCheck = 4096;

struct CloseDb {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct FinalizeStmt {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Db = std::unique_ptr<sqlite3, CloseDb>;
using Stmt = std::unique_ptr<sqlite3_stmt, FinalizeStmt>;

// The field a result column fills: "f26" -> 26; -1 for any other column.
int32_t fieldOfColumn(const char* name)
{
    if (!name || (name[0] != 'f' && name[0] != 'F') || !name[1]) return -1;
    int32_t n = 0;
    for (const char* p = name + 1; *p; ++p) {
        if (*p < '0' || *p > '9' || n >= kFieldCount) return -1;
        n = n * 10 + (*p - '0');
    }
    return n < kFieldCount ? n : -1;
}

// A vector that grows by doubling, with the large buffers asked for in huge pages where the
// system gives them: a million rows then fault in a handful of pages rather than thousands.
template <typename T>
void growInHugePages(std::vector<T>& v)
{
    v.reserve(std::max<size_t>(v.capacity() * 2, 4096));
#ifdef MADV_HUGEPAGE
    constexpr uintptr_t kHuge = uintptr_t(2) << 20;
    const auto begin = reinterpret_cast<uintptr_t>(v.data());
    const uintptr_t from = (begin + kHuge - 1) & ~(kHuge - 1);
    const uintptr_t to = (begin + v.capacity() * sizeof(T)) & ~(kHuge - 1);
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#endif
}

// One cell of the current row, read from SQLite once: its type and, for a text or a blob, its bytes.
struct Cell {
    explicit Cell(sqlite3_value* v) : value(v), type(sqlite3_value_type(v))
    {
        if (type == SQLITE_TEXT || type == SQLITE_BLOB) {
            const auto* p = static_cast<const char*>(sqlite3_value_blob(v));  // before the length, as SQLite asks
            text = {p ? p : "", static_cast<size_t>(sqlite3_value_bytes(v))};
        }
    }
    sqlite3_value* value;
    int type;
    std::string_view text;  // empty for the other types
};

// A column of job cells as it is read. A job column holds a few values many times over ("0",
// "1", a status): it is kept coded, each cell the index of its value among the column's distinct
// ones, so a million cells take two bytes each and each distinct text is made once. A column of
// more distinct values than a code can tell (ids, notes) is laid out one value per cell.
class ColumnReader {
public:
    ColumnReader()
    {
        std::fill(std::begin(smallNumbers_), std::end(smallNumbers_), noCode);
        std::fill(std::begin(oneByteTexts_), std::end(oneByteTexts_), noCode);
    }

    // Adds the cell; the bytes this keeps anew: the cell's own, and its text unless a coded cell
    // of a known value (which keeps none).
    size_t add(const Cell& cell)
    {
        size_t laidOut = 0;
        if (coded_) {
            if (codes_.size() == codes_.capacity()) growInHugePages(codes_);
            const size_t before = values_.size();
            if (const std::optional<uint16_t> code = codeOf(cell)) {
                codes_.push_back(*code);
                return sizeof(uint16_t) + (values_.size() > before ? cell.text.size() : 0);
            }
            laidOut = layOut();
        }
        if (cells_.size() == cells_.capacity()) growInHugePages(cells_);
        cells_.push_back(valueOf(cell));
        return laidOut + sizeof(Variant) + cell.text.size();
    }

    void storeInto(VariantArray& table, int32_t field)
    {
        if (coded_) table.setColumn(field, std::move(values_), std::move(codes_));
        else table.setColumn(field, std::move(cells_));
    }

private:
    static constexpr size_t kMostValues = 65536;

    static Variant valueOf(const Cell& cell)
    {
        switch (cell.type) {
        case SQLITE_INTEGER: {
            const sqlite3_int64 n = sqlite3_value_int64(cell.value);
            if (n >= INT32_MIN && n <= INT32_MAX) return static_cast<int32_t>(n);
            return static_cast<double>(n);
        }
        case SQLITE_FLOAT: return sqlite3_value_double(cell.value);
        case SQLITE_NULL: return Variant::null();
        default: return std::string(cell.text);  // text, and a blob read as its bytes
        }
    }

    // The code of the cell's value, made at its first sight; none when the column has run out of codes.
    std::optional<uint16_t> codeOf(const Cell& cell)
    {
        switch (cell.type) {
        case SQLITE_INTEGER: {
            const sqlite3_int64 n = sqlite3_value_int64(cell.value);
            if (n >= 0 && n < 256) return known(smallNumbers_[n], cell);
            return known(numbers_[n], cell);
        }
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            // Most job texts are a flag ("0", "1", ""): those take no lookup.
            if (cell.text.empty()) return known(emptyText_, cell);
            if (cell.text.size() == 1) return known(oneByteTexts_[static_cast<unsigned char>(cell.text[0])], cell);
            if (auto it = texts_.find(cell.text); it != texts_.end()) return it->second;
            int32_t fresh = noCode;
            const std::optional<uint16_t> code = known(fresh, cell);
            if (code) texts_.emplace(values_.back().str(), *code);  // the key views the value's own text
            return code;
        }
        case SQLITE_FLOAT: {
            const double d = sqlite3_value_double(cell.value);
            uint64_t bits;
            std::memcpy(&bits, &d, sizeof bits);
            return known(floats_[bits], cell);
        }
        default: return known(null_, cell);
        }
    }

    static constexpr int32_t noCode = -1;
    // `slot` holds the value's code, or noCode before it is first seen.
    std::optional<uint16_t> known(int32_t& slot, const Cell& cell)
    {
        if (slot != noCode) return uint16_t(slot);
        return firstSight(slot, cell);
    }
    std::optional<uint16_t> firstSight(int32_t& slot, const Cell& cell)
    {
        if (values_.size() == kMostValues) return std::nullopt;
        values_.push_back(valueOf(cell));
        slot = int32_t(values_.size() - 1);
        return uint16_t(slot);
    }

    // From coded to one value per cell, when the codes have run out; the bytes the cells take more.
    size_t layOut()
    {
        cells_.reserve(codes_.capacity());
        for (uint16_t code : codes_) cells_.push_back(values_[code]);
        coded_ = false;
        codes_ = {};
        values_ = {};
        texts_.clear();
        numbers_.clear();
        floats_.clear();
        return cells_.size() * (sizeof(Variant) - sizeof(uint16_t));
    }

    struct Code {  // a map slot that starts as noCode
        int32_t code = noCode;
        operator int32_t&() { return code; }
    };
    bool coded_ = true;
    std::vector<uint16_t> codes_;
    std::vector<Variant> values_;
    std::vector<Variant> cells_;
    int32_t smallNumbers_[256], oneByteTexts_[256], emptyText_ = noCode, null_ = noCode;
    std::unordered_map<sqlite3_int64, Code> numbers_;
    std::unordered_map<uint64_t, Code> floats_;
    std::unordered_map<std::string_view, uint16_t> texts_;  // keys view the texts of the values
};

class JobDataObject final : public StandObject {
public:
    enum : DispId { kSetFromDate = 1, kSetToDate, kGetJobQuery, kFetchJobRows };

    explicit JobDataObject(const Config& cfg)
        : StandObject("JobData", "JobData",
                      {{"SetFromDate", kSetFromDate},
                       {"SetToDate", kSetToDate},
                       {"GetJobQuery", kGetJobQuery},
                       {"FetchJobRows", kFetchJobRows}},
                      cfg.faults),
          path_(cfg.jobsDatabase),
          budget_(cfg.jobQueryBudget)
    {
    }

protected:
    Variant run(DispId id, Args& args) override
    {
        const char* member = memberName(id);
        switch (id) {
        case kSetFromDate:
            expectArgs(args, 1, member);
            from_ = dateText(args[0], where(id));
            break;
        case kSetToDate:
            expectArgs(args, 1, member);
            to_ = dateText(args[0], where(id));
            break;
        case kGetJobQuery: {
            expectArgs(args, 2, member);
            const int32_t option = longArg(args, 0, where(id));
            if (option != kJobQueryOption)
                throw Error::invalidCall(where(id) + ": no job query has the option " + std::to_string(option));
            args[1] = kJobQuery;
            break;
        }
        case kFetchJobRows: {
            expectArgs(args, 5, member);
            int32_t count = 0;
            args[1] = fetch(textArg(args, 0, where(id)), count);
            args[4] = count;
            break;
        }
        }
        return {};
    }

private:
    // A Date (or a number, as a date serial) becomes YYYY-MM-DD; a text is taken as the stored
    // date text it names. Either way it is bound as a parameter, never put into the query text.
    static std::string dateText(const Variant& v, const std::string& where)
    {
        if (v.isString()) return v.str();
        if (v.type() == VarType::Date || v.isNumeric()) {
            const double serial = v.type() == VarType::Date ? v.dateSerial() : toDouble(v);
            const CivilDate d = civilDate(serial);
            char text[16];
            std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
            return text;
        }
        throw Error::typeMismatch(where + ": the date is a " + typeName(v.type()) + ", not a date");
    }

    [[noreturn]] void fail(const std::string& problem) const
    {
        throw Error::host(hosterr::JobData, "The jobs database \"" + path_ + "\" " + problem, "JobData");
    }

    // "file:" and the path with every byte outside the plain ones escaped, so that no character of
    // the name is read as part of the URI.
    static std::string uriOf(const std::string& path)
    {
        static const char hex[] = "0123456789ABCDEF";
        std::string uri = "file:";
        for (unsigned char c : path) {
            if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '-' ||
                c == '_' || c == '.' || c == '~') {
                uri += char(c);
            } else {
                uri += '%';
                uri += hex[c >> 4];
                uri += hex[c & 15];
            }
        }
        return uri;
    }

    // Bytes 18 and 19 of the header are 2 in a database in write-ahead-log mode.
    bool inWalMode() const
    {
        std::ifstream in(path_, std::ios::binary);
        char header[20] = {};
        return in.read(header, sizeof header) && header[18] == 2 && header[19] == 2;
    }

    static bool nonEmptyFile(const std::string& path)
    {
        std::error_code ec;
        const auto size = fs::file_size(path, ec);
        return !ec && size > 0;
    }

    // Opened read-only, never creating a file beside the database. A database in WAL mode that
    // nothing holds open (no -shm file) and whose log is empty or gone holds all its jobs in the
    // file itself: it is read as immutable, so no -wal or -shm file is made. One in use, or with
    // jobs still in its log, is read through its -wal and -shm files; where they cannot be used
    // (a read-only folder without the -shm file) the message says so.
    sqlite3* database()
    {
        if (db_) return db_.get();
        if (path_.empty())
            throw Error::host(hosterr::JobData, "No jobs database is configured for the job data", "JobData");
        std::error_code ec;
        if (!fs::exists(path_, ec))
            throw Error(errc::FileNotFound, "File not found: the jobs database \"" + path_ + "\" does not exist",
                        "JobData");
        if (!fs::is_regular_file(path_, ec)) fail("cannot be opened: it is not a file");
        const bool wal = inWalMode();
        const bool shm = fs::exists(path_ + "-shm", ec), logged = nonEmptyFile(path_ + "-wal");
        const bool immutable = wal && !shm && !logged;
        // One thread uses the connection: no lock around each of the millions of cell reads.
        sqlite3* raw = nullptr;
        const int rc = sqlite3_open_v2((uriOf(path_) + (immutable ? "?immutable=1" : "?mode=ro")).c_str(), &raw,
                                       SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
        Db db(raw);
        if (rc != SQLITE_OK) fail(std::string("cannot be opened: ") + (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)));
        sqlite3_busy_timeout(db.get(), 2000);
        // SQLite makes no text or blob much longer than a job cell may be (a view building a
        // huge one fails at once); a whole row of cells at the limit still fits.
        sqlite3_limit(db.get(), SQLITE_LIMIT_LENGTH, int(std::min<int64_t>(int64_t(budget_.cellBytes) * 16, INT32_MAX)));
        // Nothing written through this connection, and sorts kept in memory (under the budget)
        // rather than in files of the temporary folder.
        sqlite3_exec(db.get(), "PRAGMA query_only=1; PRAGMA temp_store=MEMORY;", nullptr, nullptr, nullptr);
        // Read at memory speed whatever the host's indexes: with an index on the job date SQLite
        // walks the index and fetches each row's page on its own, one system call a page unless
        // the file is mapped. Mapped up to its size within half the memory budget (mapped pages
        // count in the process's memory: ten million jobs are a 600 MB file), and a page cache
        // for the rest.
        const uintmax_t size = fs::file_size(path_, ec);
        const int64_t budget = budget_.memoryMegabytes > 0 ? int64_t(budget_.memoryMegabytes) << 20 : int64_t(1) << 30;
        const int64_t mapped = ec ? 0 : std::min<int64_t>(int64_t(size), budget / 2);
        const std::string pragmas = "PRAGMA mmap_size=" + std::to_string(mapped) +
                                    "; PRAGMA cache_size=-" + std::to_string(std::min<int64_t>(mapped >> 10, 65536)) + ";";
        sqlite3_exec(db.get(), pragmas.c_str(), nullptr, nullptr, nullptr);
        if (wal && !immutable) {
            // Reading the schema is the first use of the log; a log that cannot be used fails here.
            const int check = sqlite3_exec(db.get(), "SELECT 1 FROM sqlite_schema LIMIT 1", nullptr, nullptr, nullptr);
            if (check != SQLITE_OK)
                fail(std::string("is in WAL mode and its log cannot be read") +
                     (shm ? "" : " (jobs are still in \"" + path_ + "-wal\", and the folder does not allow the \"-shm\" "
                                 "file SQLite needs to read them: open the database once where it can be written)") +
                     ": " + sqlite3_errmsg(db.get()));
        }
        db_ = std::move(db);
        return db_.get();
    }

    // What the progress handler watches while a query runs.
    struct Watch {
        enum Limit { None, Time, Memory };
        std::chrono::steady_clock::time_point deadline;
        sqlite3_int64 memoryLimit = 0;  // of SQLite's memory in use; 0: not watched
        Limit ranOut = None;
    };

    static int onProgress(void* data)
    {
        auto* w = static_cast<Watch*>(data);
        if (std::chrono::steady_clock::now() > w->deadline) w->ranOut = Watch::Time;
        else if (w->memoryLimit && sqlite3_memory_used() > w->memoryLimit) w->ranOut = Watch::Memory;
        return w->ranOut != Watch::None;
    }

    [[noreturn]] void failOverBudget(Watch::Limit ranOut) const
    {
        fail("cannot be read: the job query ran out of its budget of " +
             (ranOut == Watch::Time ? std::to_string(budget_.milliseconds) + " ms"
                                    : std::to_string(budget_.memoryMegabytes) + " MB of working memory") +
             " (is \"jobs\" a view without end?)");
    }

    [[noreturn]] void failCellTooLong(int64_t row, int32_t field) const
    {
        fail("cannot be read: " + (field >= 0 ? "field f" + std::to_string(field) : std::string("a value")) +
             " of row " + std::to_string(row) + " of the job query is longer than " +
             std::to_string(budget_.cellBytes) + " bytes, the most a job cell may hold");
    }

    Variant fetch(const std::string& query, int32_t& count)
    {
        sqlite3* db = database();
        sqlite3_stmt* raw = nullptr;
        const char* tail = nullptr;
        if (sqlite3_prepare_v2(db, query.c_str(), static_cast<int>(query.size() + 1), &raw, &tail) != SQLITE_OK)
            fail(std::string("cannot be queried: ") + sqlite3_errmsg(db));
        Stmt stmt(raw);
        if (!stmt) fail("cannot be queried: the job query is empty");
        if (tail && *tail && std::string_view(tail).find_first_not_of(" \t\r\n;") != std::string_view::npos)
            fail("cannot be queried: the job query must be one statement");
        if (!sqlite3_stmt_readonly(stmt.get())) fail("cannot be queried: the job query must only read");

        const int params = sqlite3_bind_parameter_count(stmt.get());
        if (params > 2) fail("cannot be queried: the job query takes the from and to dates only");
        if (params >= 1 && !from_) fail("cannot be queried: SetFromDate was not called");
        if (params >= 2 && !to_) fail("cannot be queried: SetToDate was not called");
        if (params >= 1) sqlite3_bind_text(stmt.get(), 1, from_->c_str(), -1, SQLITE_TRANSIENT);
        if (params >= 2) sqlite3_bind_text(stmt.get(), 2, to_->c_str(), -1, SQLITE_TRANSIENT);

        // One column of cells per field the query fills (the last result column of a field wins);
        // the other fields take no memory and read as Empty.
        int column[kFieldCount];
        std::fill(std::begin(column), std::end(column), -1);
        for (int c = 0, n = sqlite3_column_count(stmt.get()); c < n; ++c)
            if (const int32_t f = fieldOfColumn(sqlite3_column_name(stmt.get(), c)); f >= 0) column[f] = c;
        std::vector<std::pair<int32_t, ColumnReader>> used;  // (field, its cells)
        for (int32_t f = 0; f < kFieldCount; ++f)
            if (column[f] >= 0) used.emplace_back(f, ColumnReader());

        Watch watch;
        watch.deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(budget_.milliseconds);
        if (budget_.memoryMegabytes > 0)
            watch.memoryLimit = sqlite3_memory_used() + sqlite3_int64(budget_.memoryMegabytes) * 1024 * 1024;
        sqlite3_progress_handler(db, kStepsPerCheck, onProgress, &watch);
        struct Unwatch {
            sqlite3* db;
            ~Unwatch() { sqlite3_progress_handler(db, 0, nullptr, nullptr); }
        } unwatch{db};

        int64_t rows = 0;
        uint64_t kept = 0;
        const uint64_t mostKept = uint64_t(budget_.keptMegabytes) << 20;
        int rc;
        while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
            if (++rows > budget_.rows)
                fail("cannot be read: the job query gives more than " + std::to_string(budget_.rows) +
                     " rows, the most a job query may give");
            for (auto& [field, cells] : used) {
                const Cell cell(sqlite3_column_value(stmt.get(), column[field]));
                if (cell.text.size() > size_t(budget_.cellBytes)) failCellTooLong(rows, field);
                kept += cells.add(cell);
            }
            if (kept > mostKept)
                fail("cannot be read: the job rows come to more than " +
                     std::to_string(budget_.keptMegabytes) + " MB (at row " + std::to_string(rows) +
                     "), the most the job rows may keep");
        }
        if (rc == SQLITE_TOOBIG) failCellTooLong(rows + 1, -1);
        if (rc == SQLITE_INTERRUPT && watch.ranOut != Watch::None) failOverBudget(watch.ranOut);
        if (rc != SQLITE_DONE) fail(std::string("cannot be read: ") + sqlite3_errmsg(db));

        count = static_cast<int32_t>(rows);
        if (count == 0) return {};
        VariantArray table(0, kFieldCount - 1, 0, count - 1);
        for (auto& [field, cells] : used) cells.storeInto(table, field);
        return Variant(std::move(table));
    }

    std::string path_;
    JobQueryBudget budget_;
    std::optional<std::string> from_, to_;
    Db db_;
};

}  // namespace

Ref<Object> makeJobData(const Config& cfg) { return makeRef<JobDataObject>(cfg); }

}  // namespace kg::teststand
