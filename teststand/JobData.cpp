// goJobData: the jobs between two dates from an SQLite database. The database opens at the first
// FetchJobRows, so a missing or unreadable file fails the request that needs it, naming the file.
// It is opened read-only with SQLite's locks, never as immutable (see reader()), and each fetch runs under a budget
// (JobQueryBudget): a query that would run without end fails with what it ran out of.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <exception>
#include <filesystem>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <thread>

#include <sqlite3.h>

#include "core/ValueConversion.h"
#include "core/Date.h"
#include "teststand/JobDates.h"
#include "files/WholeFile.h"
#include "teststand/JobRows.h"
#include "teststand/PartReads.h"
#include "teststand/JobDataMembers.h"
#include "teststand/HostLibraryObjects.h"

namespace kg::teststand {

namespace {

namespace fs = std::filesystem;

// Both ends inclusive; dates are stored and bound as YYYY-MM-DD, so text order is date order.
constexpr const char* kJobQuery = "SELECT * FROM jobs WHERE job_date BETWEEN ?1 AND ?2 ORDER BY job_date, id";
// The rows of kJobQuery after a date up to another. BETWEEN is >= and <=, so the first part read
// by kJobQuery and each later part by this hold every row of the range once, in the same order.
constexpr const char* kLaterPartQuery = "SELECT * FROM jobs WHERE job_date > ?1 AND job_date <= ?2 ORDER BY job_date, id";
// Connections that read parts of the range at once: one a core, as many as pay on a desktop.
constexpr int kMostReaders = 4;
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

class JobDataObject final : public JobDataMembers {
public:
    explicit JobDataObject(const Config& cfg)
        : JobDataMembers(cfg.faults, kJobQuery),
          path_(cfg.jobsDatabase),
          budget_(cfg.jobQueryBudget),
          readers_(budget_.readers > 0 ? std::min(budget_.readers, kMostReaders)
                                       : std::clamp(int(std::thread::hardware_concurrency()), 1, kMostReaders))
    {
    }

private:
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
    static bool inWalMode(const QByteArray& header) { return header.size() >= 20 && header[18] == 2 && header[19] == 2; }

    static bool nonEmptyFile(const std::string& path)
    {
        std::error_code ec;
        const auto size = fs::file_size(path, ec);
        return !ec && size > 0;
    }

    // Whether the file is as it was when the snapshot was taken: the same file, unchanged, and no
    // program has begun to use its log since.
    bool snapshotStillTrue() const
    {
        std::error_code ec;
        return snapshotOf_ && files::stampOf(path_) == snapshotOf_ && !fs::exists(path_ + "-shm", ec) &&
               !nonEmptyFile(path_ + "-wal");
    }

    // Opened read-only and with SQLite's locks, so that a host writing the database meanwhile
    // is seen as SQLite's readers see a writer: whole transactions, never a page half old. A file
    // that can change is never opened as immutable.
    // A database in WAL mode that nothing has open (no -shm file) and whose log is empty holds all
    // its jobs in the file itself: it is read from a copy in memory, taken whole and checked
    // unchanged after, so no -wal or -shm file is made beside it and a read-only folder reads it
    // too; the next fetch takes a new copy once the file has changed or a program uses its log.
    // One in use, or with jobs in its log, is read through its -wal and -shm files; where they
    // cannot be used (a read-only folder without the -shm file) the message says so. Reader `i` is
    // the connection that reads the i-th part of a range; reader 0 reads the whole of any other query.
    sqlite3* reader(size_t i)
    {
        if (i == 0 && snapshotOf_ && !snapshotStillTrue()) readerDbs_.clear();
        if (i < readerDbs_.size() && readerDbs_[i]) return readerDbs_[i].get();
        if (readerDbs_.empty()) readerDbs_.push_back(openFirst());
        // The others open the file as the first did, without looking at it again: closing any
        // descriptor of the file would drop every lock this process holds on it.
        if (readerDbs_.size() <= i) readerDbs_.resize(i + 1);
        if (!readerDbs_[i]) readerDbs_[i] = open();
        return readerDbs_[i].get();
    }

    // What SQLite said, or, where a writer was stopped in the middle of a transaction, what to do.
    std::string sqliteProblem(sqlite3* db) const
    {
        const int code = sqlite3_extended_errcode(db);
        if (code == SQLITE_READONLY_ROLLBACK || code == SQLITE_READONLY_RECOVERY)
            return "holds an interrupted write that must be rolled back by a program allowed to write it (\"" + path_ +
                   (code == SQLITE_READONLY_ROLLBACK ? "-journal" : "-wal") +
                   "\" holds it; opening the database once with such a program, the sqlite3 tool say, rolls it back)";
        return std::string("cannot be read: ") + sqlite3_errmsg(db);
    }

    Db openFirst()
    {
        snapshotOf_.reset();
        if (path_.empty())
            throw Error::host(hosterr::JobData, "No jobs database is configured for the job data", "JobData");
        QByteArray header;
        const auto failed = files::readFileStart(path_, 100, header);
        if (failed && failed->kind == files::ReadFailure::Missing)
            throw Error(errc::FileNotFound, "File not found: the jobs database \"" + path_ + "\" does not exist",
                        "JobData");
        if (failed && failed->kind == files::ReadFailure::NotRegular) fail("cannot be opened: it is not a file");
        std::error_code ec;
        const bool wal = inWalMode(header);
        const bool shm = fs::exists(path_ + "-shm", ec), logged = nonEmptyFile(path_ + "-wal");
        const uintmax_t size = fs::file_size(path_, ec);
        fileSize_ = ec ? 0 : int64_t(size);
        uri_ = uriOf(path_) + "?mode=ro";
        // Readers of a log in use could each see another commit: one read then (see readInParts).
        sharedLog_ = wal;
        if (wal && !shm && !logged)
            if (Db copy = snapshot()) return copy;
        Db db = open();
        // Reading the schema is the first use of the file and its log: a hot journal, or a log
        // that cannot be used, fails here.
        if (sqlite3_exec(db.get(), "SELECT 1 FROM sqlite_schema LIMIT 1", nullptr, nullptr, nullptr) != SQLITE_OK) {
            const int code = sqlite3_extended_errcode(db.get());
            if (code == SQLITE_READONLY_ROLLBACK || code == SQLITE_READONLY_RECOVERY) fail(sqliteProblem(db.get()));
            if (wal)
                fail(std::string("is in WAL mode and its log cannot be read") +
                     (shm ? "" : " (jobs are still in \"" + path_ + "-wal\", and the folder does not allow the \"-shm\" "
                                 "file SQLite needs to read them: open the database once where it can be written)") +
                     ": " + sqlite3_errmsg(db.get()));
        }
        return db;
    }

    // The database copied into memory whole, when it stayed the same file, unchanged and unused by
    // any writer, while it was copied; nothing when it did not, or when the copy would take more
    // than half the working memory (then it is read through its log files).
    Db snapshot()
    {
        const std::optional<files::FileStamp> before = files::stampOf(path_);
        const int64_t budget = budget_.memoryMegabytes > 0 ? int64_t(budget_.memoryMegabytes) << 20 : int64_t(1) << 30;
        if (!before || before->size > budget / 2 || before->size < 512) return nullptr;
        QByteArray bytes;
        std::optional<files::FileStamp> read;
        if (files::readWholeFile(path_, budget / 2, bytes, &read) || read != before) return nullptr;
        snapshotOf_ = before;
        if (!snapshotStillTrue() || !inWalMode(bytes)) {
            snapshotOf_.reset();
            return nullptr;
        }
        // The copy has no log: it is read as a database without one.
        bytes[18] = 1;
        bytes[19] = 1;
        Db db = open(":memory:");
        auto* data = static_cast<unsigned char*>(sqlite3_malloc64(sqlite3_uint64(bytes.size())));
        if (!data) {
            snapshotOf_.reset();
            return nullptr;
        }
        std::memcpy(data, bytes.constData(), size_t(bytes.size()));
        if (sqlite3_deserialize(db.get(), "main", data, bytes.size(), bytes.size(),
                                SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY) != SQLITE_OK) {
            snapshotOf_.reset();
            return nullptr;
        }
        return db;
    }

    // A connection to the file (uri_), or to `memory` (":memory:") for a copy.
    Db open(const char* memory = nullptr) const
    {
        // One thread uses a connection: no lock around each of the millions of cell reads.
        sqlite3* raw = nullptr;
        const int rc = memory ? sqlite3_open_v2(memory, &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr)
                              : sqlite3_open_v2(uri_.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                                                nullptr);
        Db db(raw);
        if (rc != SQLITE_OK) fail(std::string("cannot be opened: ") + (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)));
        sqlite3_extended_result_codes(db.get(), 1);
        sqlite3_busy_timeout(db.get(), 2000);
        // SQLite makes no text or blob much longer than a job cell may be (a view building a
        // huge one fails at once); a whole row of cells at the limit still fits.
        sqlite3_limit(db.get(), SQLITE_LIMIT_LENGTH, int(std::min<int64_t>(int64_t(budget_.cellBytes) * 16, INT32_MAX)));
        // Nothing written through this connection, and sorts kept in memory (under the budget)
        // rather than in files of the temporary folder.
        sqlite3_exec(db.get(), "PRAGMA query_only=1; PRAGMA temp_store=MEMORY;", nullptr, nullptr, nullptr);
        // Read at memory speed whatever the host's indexes: with an index on the job date SQLite
        // walks the index and fetches each row's page on its own, one system call a page unless
        // the file is mapped. Mapped up to its size within half the memory budget, shared by the
        // readers (mapped pages count in the process's memory: ten million jobs are a 600 MB
        // file), and a page cache for the rest.
        const int64_t budget = budget_.memoryMegabytes > 0 ? int64_t(budget_.memoryMegabytes) << 20 : int64_t(1) << 30;
        const int64_t mapped = std::min<int64_t>(fileSize_, budget / 2 / readers_);
        const std::string pragmas = "PRAGMA mmap_size=" + std::to_string(mapped) + "; PRAGMA cache_size=-" +
                                    std::to_string(std::min<int64_t>(mapped >> 10, 65536 / readers_)) + ";";
        sqlite3_exec(db.get(), pragmas.c_str(), nullptr, nullptr, nullptr);
        return db;
    }

    // What the progress handlers of the readers watch while a query runs.
    struct Watch {
        enum Limit { None, Time, Memory };
        std::chrono::steady_clock::time_point deadline;
        sqlite3_int64 memoryLimit = 0;  // of SQLite's memory in use, all readers together; 0: not watched
        std::atomic<int> ranOut{None};
        std::atomic<bool> abandoned{false};  // a reader stopped short: the others need not go on
    };
    struct Watching {
        Watching(sqlite3* db, Watch& watch) : db(db) { sqlite3_progress_handler(db, kStepsPerCheck, onProgress, &watch); }
        ~Watching() { sqlite3_progress_handler(db, 0, nullptr, nullptr); }
        sqlite3* db;
    };

    static int onProgress(void* data)
    {
        auto* w = static_cast<Watch*>(data);
        int none = Watch::None;
        if (std::chrono::steady_clock::now() > w->deadline) w->ranOut.compare_exchange_strong(none, Watch::Time);
        else if (w->memoryLimit && sqlite3_memory_used() > w->memoryLimit)
            w->ranOut.compare_exchange_strong(none, Watch::Memory);
        return w->ranOut != Watch::None || w->abandoned;
    }

    [[noreturn]] void failOverBudget(int ranOut) const
    {
        fail("cannot be read: the job query ran out of its budget of " +
             (ranOut == Watch::Time ? std::to_string(budget_.milliseconds) + " ms"
                                    : std::to_string(budget_.memoryMegabytes) + " MB of working memory") +
             " (is \"jobs\" a view without end?)");
    }

    // Fails with why the read stopped short, if it did.
    void report(const JobRows& rows, const Watch& watch) const
    {
        switch (rows.stop) {
        case JobRows::Done: return;
        case JobRows::TooManyRows:
            fail("cannot be read: the job query gives more than " + std::to_string(budget_.rows) +
                 " rows, the most a job query may give");
        case JobRows::CellTooLong:
            fail("cannot be read: " +
                 (rows.longField >= 0 ? "field f" + std::to_string(rows.longField) : std::string("a value")) +
                 " of row " + std::to_string(rows.atRow) + " of the job query is longer than " +
                 std::to_string(budget_.cellBytes) + " bytes, the most a job cell may hold");
        case JobRows::KeptTooMuch:
            fail("cannot be read: the job rows come to more than " + std::to_string(budget_.keptMegabytes) +
                 " MB (at row " + std::to_string(rows.atRow) + "), the most the job rows may keep");
        case JobRows::Interrupted:
            if (watch.ranOut != Watch::None) failOverBudget(watch.ranOut);
            break;
        case JobRows::Failed: break;
        }
        fail("cannot be read: " + rows.error);
    }

    Stmt prepare(sqlite3* db, const std::string& query) const
    {
        sqlite3_stmt* raw = nullptr;
        const char* tail = nullptr;
        if (sqlite3_prepare_v2(db, query.c_str(), static_cast<int>(query.size() + 1), &raw, &tail) != SQLITE_OK) {
            const int code = sqlite3_extended_errcode(db);
            if (code == SQLITE_READONLY_ROLLBACK || code == SQLITE_READONLY_RECOVERY) fail(sqliteProblem(db));
            fail(std::string("cannot be queried: ") + sqlite3_errmsg(db));
        }
        Stmt stmt(raw);
        if (!stmt) fail("cannot be queried: the job query is empty");
        if (tail && *tail && std::string_view(tail).find_first_not_of(" \t\r\n;") != std::string_view::npos)
            fail("cannot be queried: the job query must be one statement");
        if (!sqlite3_stmt_readonly(stmt.get())) fail("cannot be queried: the job query must only read");
        return stmt;
    }

    static void bindDates(sqlite3_stmt* stmt, const std::string& from, const std::string& to)
    {
        const int params = sqlite3_bind_parameter_count(stmt);
        if (params >= 1) sqlite3_bind_text(stmt, 1, from.c_str(), -1, SQLITE_TRANSIENT);
        if (params >= 2) sqlite3_bind_text(stmt, 2, to.c_str(), -1, SQLITE_TRANSIENT);
    }

    std::vector<std::string> partBounds() const
    {
        return from_ && to_ ? jobPartBounds(*from_, *to_, readers_) : std::vector<std::string>();
    }

    // The parts of the range, each read by its own connection on its own thread, joined in order.
    // The first part's rows are the first rows, so where it stops is where one read would have:
    // that is said at once, as is a budget run out. Where a later part stops short, or the parts
    // together pass a limit, there is nothing (one read then says at which row).
    // All parts read the same jobs. Without a write-ahead log no write is committed while a reader
    // holds its lock, so the first reader's transaction begins before the others' and ends after
    // them; with a log the readers might each see another commit (or the copy in memory
    // is one), and there are no parts.
    std::optional<JobRows> readInParts(sqlite3_stmt* first, const std::vector<std::string>& bounds,
                                       const FieldColumns& fields, const RowLimits& limits, Watch& watch)
    {
        if (sharedLog_) return std::nullopt;
        const size_t parts = bounds.size() - 1;
        std::vector<Stmt> later;
        for (size_t i = 1; i < parts; ++i) {
            later.push_back(prepare(reader(i), kLaterPartQuery));
            if (sqlite3_column_count(later.back().get()) != sqlite3_column_count(first)) return std::nullopt;
            bindDates(later.back().get(), bounds[i], bounds[i + 1]);
        }
        sqlite3* db = sqlite3_db_handle(first);
        if (sqlite3_exec(db, "BEGIN; SELECT 1 FROM sqlite_schema LIMIT 1", nullptr, nullptr, nullptr) != SQLITE_OK) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return std::nullopt;
        }
        struct EndRead {
            sqlite3* db;
            sqlite3_stmt* first;
            ~EndRead()
            {
                sqlite3_reset(first);
                sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            }
        } endRead{db, first};
        bindDates(first, bounds[0], bounds[1]);
        std::vector<JobRows> got(parts);
        std::vector<std::exception_ptr> thrown(parts);
        const auto readPart = [&](size_t i) {
            sqlite3_stmt* stmt = i == 0 ? first : later[i - 1].get();
            try {
                const Watching watching(sqlite3_db_handle(stmt), watch);
                got[i] = JobRows::read(stmt, fields, limits);
            } catch (...) {
                thrown[i] = std::current_exception();
                got[i].stop = JobRows::Failed;
            }
            if (got[i].stop != JobRows::Done) watch.abandoned = true;
        };
        // No thread to be had: one read instead.
        if (!runParts(parts, readPart, [&] { watch.abandoned = true; })) return std::nullopt;
        for (const std::exception_ptr& e : thrown)
            if (e) std::rethrow_exception(e);
        if (got[0].stop != JobRows::Done && got[0].stop != JobRows::Interrupted) report(got[0], watch);
        if (watch.ranOut != Watch::None) failOverBudget(watch.ranOut);
        for (const JobRows& part : got)
            if (part.stop != JobRows::Done) return std::nullopt;
        for (size_t i = 1; i < parts; ++i) got[0].append(std::move(got[i]));
        if (got[0].rows > limits.rows || got[0].kept > limits.keptBytes) return std::nullopt;
        return std::move(got[0]);
    }

    Variant fetch(const std::string& query, int32_t& count) override
    {
        sqlite3* db = reader(0);
        const Stmt stmt = prepare(db, query);
        const int params = sqlite3_bind_parameter_count(stmt.get());
        if (params > 2) fail("cannot be queried: the job query takes the from and to dates only");
        if (params >= 1 && !from_) fail("cannot be queried: SetFromDate was not called");
        if (params >= 2 && !to_) fail("cannot be queried: SetToDate was not called");
        const FieldColumns fields = fieldColumns(stmt.get());

        Watch watch;
        watch.deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(budget_.milliseconds);
        if (budget_.memoryMegabytes > 0)
            watch.memoryLimit = sqlite3_memory_used() + sqlite3_int64(budget_.memoryMegabytes) * 1024 * 1024;
        const RowLimits limits{budget_.rows, uint64_t(budget_.keptMegabytes) << 20, size_t(budget_.cellBytes)};

        // Only this component's own query is read in parts: only its meaning is known.
        const std::vector<std::string> bounds = isJobQuery(query) ? partBounds() : std::vector<std::string>();
        std::optional<JobRows> rows;
        if (bounds.size() > 2) rows = readInParts(stmt.get(), bounds, fields, limits, watch);
        if (!rows) {
            sqlite3_reset(stmt.get());
            bindDates(stmt.get(), from_.value_or(std::string()), to_.value_or(std::string()));
            watch.abandoned = false;
            const Watching watching(db, watch);
            rows = JobRows::read(stmt.get(), fields, limits);
            report(*rows, watch);
        }
        count = static_cast<int32_t>(rows->rows);
        return std::move(*rows).table();
    }

    std::string path_;
    JobQueryBudget budget_;
    int readers_;
    std::string uri_;         // how the first reader opened the file, and the others do
    int64_t fileSize_ = 0;
    bool sharedLog_ = false;  // the database's write-ahead log may be written while it is read
    std::optional<files::FileStamp> snapshotOf_;  // the file reader 0 holds a copy of, as it was
    std::vector<Db> readerDbs_;
};

}  // namespace

Ref<Object> makeJobData(const Config& cfg) { return makeRef<JobDataObject>(cfg); }

}  // namespace kg::teststand
