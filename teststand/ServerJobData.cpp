// goJobData over a PostgreSQL server. Each reader is a connection of its own, made at the first
// FetchJobRows that needs it; rows come one at a time (libpq's single-row mode) and go into the
// same columns as an SQLite file's, so no more than one row is held beyond what the job rows keep,
// and the cell and kept-bytes limits stop the read as the rows arrive. The time budget is the
// statement's timeout on the server, and the client gives up a little after it (a server that
// stops answering). A read in parts reads one snapshot in every part.
#include <poll.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>

#include <libpq-fe.h>

#include "teststand/HostLibraryObjects.h"
#include "teststand/JobDates.h"
#include "teststand/JobRows.h"
#include "teststand/PartReads.h"
#include "teststand/JobServer.h"
#include "teststand/JobDataMembers.h"

namespace kg::teststand {

namespace pgjobs {
namespace {

using Clock = std::chrono::steady_clock;

// As the SQLite query: both ends inclusive, in date order, then in the order the jobs were stored.
constexpr const char* kServerJobQuery = "SELECT * FROM jobs WHERE job_date BETWEEN $1 AND $2 ORDER BY job_date, id";
constexpr const char* kServerLaterPartQuery =
    "SELECT * FROM jobs WHERE job_date > $1 AND job_date <= $2 ORDER BY job_date, id";
constexpr int kMostServerReaders = 4;
// A server that does not answer within this much after the statement's timeout is taken as gone.
constexpr int kGraceMilliseconds = 2000;
// Unless the connection names its own: a server that is down is said so within seconds.
constexpr const char* kConnectSeconds = "5";
// The server's object identifiers of the types converted as SQLite converts its own.
enum TypeOid : Oid {
    kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kOid = 26, kFloat4 = 700, kFloat8 = 701, kNumeric = 1700
};

struct FinishConn {
    void operator()(PGconn* c) const { PQfinish(c); }
};
struct ClearResult {
    void operator()(PGresult* r) const { PQclear(r); }
};
using Conn = std::unique_ptr<PGconn, FinishConn>;
using Result = std::unique_ptr<PGresult, ClearResult>;

// libpq's messages end in a line end and may hold several lines: one line, as messages are.
std::string oneLine(const char* text)
{
    std::string out = text ? text : "";
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    for (size_t at; (at = out.find('\n')) != std::string::npos;) out.replace(at, 1, "; ");
    return out;
}

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// A connection string's line ends and tabs separate its words as spaces do: shown as spaces.
std::string oneLineName(std::string name)
{
    std::replace_if(name.begin(), name.end(), [](char c) { return c == '\n' || c == '\r' || c == '\t'; }, ' ');
    return name;
}

// What a read of one statement's rows ended with, beyond JobRows' own stops.
enum class Ended { Done, Stopped, Failed, TimedOut, Lost, Abandoned };

// A cell as SQLite would have given it: whole numbers and reals as numbers, a bytea as its bytes,
// every other type as the server's text of it (a date as YYYY-MM-DD).
JobCell cellOf(const PGresult* row, int column, Oid type, std::string& bytes)
{
    if (PQgetisnull(row, 0, column)) return JobCell::ofNull();
    const char* text = PQgetvalue(row, 0, column);
    const size_t length = size_t(PQgetlength(row, 0, column));
    switch (type) {
    case kBool: return JobCell::ofInteger(text[0] == 't' ? 1 : 0);
    case kInt2:
    case kInt4:
    case kInt8:
    case kOid: return JobCell::ofInteger(std::strtoll(text, nullptr, 10));
    case kFloat4:
    case kFloat8: return JobCell::ofReal(std::strtod(text, nullptr));
    case kNumeric: {
        // SQLite keeps a whole number of a numeric column as an integer.
        if (std::strpbrk(text, ".eEN") == nullptr && length < 19) return JobCell::ofInteger(std::strtoll(text, nullptr, 10));
        return JobCell::ofReal(std::strtod(text, nullptr));
    }
    case kBytea: {
        size_t size = 0;
        unsigned char* raw = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &size);
        bytes.assign(raw ? reinterpret_cast<const char*>(raw) : "", raw ? size : 0);
        PQfreemem(raw);
        return JobCell(SQLITE_BLOB, bytes);
    }
    default: return JobCell(SQLITE_TEXT, std::string_view(text, length));
    }
}

class ServerJobDataObject final : public JobDataMembers {
public:
    explicit ServerJobDataObject(const Config& cfg)
        : JobDataMembers(cfg.faults, kServerJobQuery),
          connection_(cfg.jobsDatabase),
          shown_(oneLineName(withoutPassword(cfg.jobsDatabase))),
          budget_(cfg.jobQueryBudget),
          readers_(budget_.readers > 0 ? std::min(budget_.readers, kMostServerReaders)
                                       : std::clamp(int(std::thread::hardware_concurrency()), 1, kMostServerReaders)),
          snapshotTaken_(cfg.jobSnapshotTaken)
    {
    }

private:
    // Host, port and database as the connection used them (libpq fills in its defaults).
    std::string serverOf(PGconn* conn) const
    {
        const char* host = conn ? PQhost(conn) : nullptr;
        const char* port = conn ? PQport(conn) : nullptr;
        const char* db = conn ? PQdb(conn) : nullptr;
        return std::string("server ") + (host && *host ? host : "?") + ", port " + (port && *port ? port : "?") +
               ", database " + (db && *db ? db : "?");
    }

    [[noreturn]] void fail(PGconn* conn, const std::string& problem) const
    {
        throw Error::host(hosterr::JobData,
                          "The jobs database \"" + shown_ + "\" (" + serverOf(conn) + ") " + problem, "JobData");
    }

    Conn connect() const
    {
        // The connection's own keywords first; ours only where it names none.
        // libpq's reason for refusing the text is not shown: it may quote the password.
        PQconninfoOption* given = PQconninfoParse(connection_.c_str(), nullptr);
        if (!given)
            throw Error::host(hosterr::JobData,
                              "The jobs database \"" + shown_ + "\" is not a connection URI or connection string "
                              "the PostgreSQL client understands", "JobData");
        bool hasTimeout = false;
        for (PQconninfoOption* o = given; o->keyword; ++o)
            if (std::strcmp(o->keyword, "connect_timeout") == 0 && o->val && *o->val) hasTimeout = true;
        PQconninfoFree(given);
        const char* keywords[] = {"dbname", "fallback_application_name", hasTimeout ? nullptr : "connect_timeout", nullptr};
        const char* values[] = {connection_.c_str(), "karstgraph", kConnectSeconds, nullptr};
        Conn conn(PQconnectdbParams(keywords, values, 1));
        if (!conn) throw Error::outOfMemory("connecting to the jobs database");
        // The server's notices (a shutdown's warning before its error) are not the host's stderr's:
        // what matters comes as the error.
        PQsetNoticeProcessor(conn.get(), [](void*, const char*) {}, nullptr);
        if (PQstatus(conn.get()) != CONNECTION_OK) {
            const std::string why = oneLine(PQerrorMessage(conn.get()));
            const bool unreachable = why.find("No such file") != std::string::npos ||
                                     why.find("Connection refused") != std::string::npos ||
                                     why.find("timeout expired") != std::string::npos ||
                                     why.find("could not translate host name") != std::string::npos;
            fail(conn.get(), unreachable ? "cannot be reached: the server is not running there (" + why + ")"
                                         : "refused the connection: " + why);
        }
        // Dates as YYYY-MM-DD and reals with every digit, whatever the server's defaults.
        exec(conn.get(), "SET DateStyle = ISO, YMD; SET extra_float_digits = 3; SET IntervalStyle = postgres", "cannot be set up");
        return conn;
    }

    void exec(PGconn* conn, const std::string& sql, const char* problem) const
    {
        const Result r(PQexec(conn, sql.c_str()));
        const ExecStatusType status = PQresultStatus(r.get());
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            fail(conn, std::string(problem) + ": " + oneLine(PQerrorMessage(conn)));
    }

    PGconn* reader(size_t i)
    {
        if (readerConns_.size() <= i) readerConns_.resize(i + 1);
        if (!readerConns_[i] || PQstatus(readerConns_[i].get()) != CONNECTION_OK) readerConns_[i] = connect();
        return readerConns_[i].get();
    }

    // A read-only transaction of one snapshot, with the statement's timeout the time budget and,
    // as SQLite's sorts are kept in memory under the working-memory budget, the server's sorts
    // given each reader's share of it (a million jobs sort in memory rather than in files).
    void begin(PGconn* conn) const
    {
        std::string sql = "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY; SET LOCAL statement_timeout = " +
                          std::to_string(std::max(1, budget_.milliseconds));
        if (budget_.memoryMegabytes > 0)
            sql += "; SET LOCAL work_mem = '" + std::to_string(std::max(4, budget_.memoryMegabytes / readers_)) + "MB'";
        exec(conn, sql, "cannot be read");
    }

    struct Described {
        int params = 0;
        std::vector<Oid> types;  // of each result column
        FieldColumns fields;
    };

    // Prepares the query as the unnamed statement: one statement that gives rows, at most the
    // two dates as parameters.
    Described prepare(PGconn* conn, const std::string& query) const
    {
        const Result prepared(PQprepare(conn, "", query.c_str(), 0, nullptr));
        if (PQresultStatus(prepared.get()) != PGRES_COMMAND_OK)
            fail(conn, "cannot be queried: " + oneLine(PQerrorMessage(conn)));
        const Result d(PQdescribePrepared(conn, ""));
        if (PQresultStatus(d.get()) != PGRES_COMMAND_OK)
            fail(conn, "cannot be queried: " + oneLine(PQerrorMessage(conn)));
        Described out;
        out.params = PQnparams(d.get());
        const int columns = PQnfields(d.get());
        if (columns == 0) fail(conn, "cannot be queried: the job query gives no rows (it is no query)");
        int column[host::kJobRowFields];
        std::fill(std::begin(column), std::end(column), -1);
        for (int c = 0; c < columns; ++c) {
            out.types.push_back(PQftype(d.get(), c));
            if (const int32_t f = fieldOfColumn(PQfname(d.get(), c)); f >= 0) column[f] = c;
        }
        for (int32_t f = 0; f < host::kJobRowFields; ++f)
            if (column[f] >= 0) out.fields.emplace_back(f, column[f]);
        return out;
    }

    // What the readers of one fetch share: when the client stops waiting, and whether a reader
    // stopped short so the others need not go on.
    struct Watch {
        Clock::time_point deadline;
        std::atomic<bool> abandoned{false};
    };

    struct Read {
        JobRows rows;
        Ended ended = Ended::Done;
        std::string error;   // the server's message, for Failed
        std::string state;   // its SQLSTATE
        std::string server;  // the server named, for the message
    };

    // Sends the prepared statement with the dates and reads its rows as they come. A read that
    // stops short leaves the connection closed: its rest is never read.
    Read readRows(Conn& conn, const Described& d, const std::string* from, const std::string* to,
                  const RowLimits& limits, Watch& watch) const
    {
        Read out;
        out.server = serverOf(conn.get());
        const char* params[2] = {from ? from->c_str() : nullptr, to ? to->c_str() : nullptr};
        for (const auto& [field, column] : d.fields) out.rows.columns.emplace_back(field, JobColumn());
        const auto lost = [&](Ended how) {
            out.ended = how;
            if (how == Ended::Failed || how == Ended::Lost) out.error = oneLine(PQerrorMessage(conn.get()));
            conn.reset();
            return std::move(out);
        };
        if (!PQsendQueryPrepared(conn.get(), "", d.params, params, nullptr, nullptr, 0) ||
            !PQsetSingleRowMode(conn.get()))
            return lost(Ended::Lost);
        std::string bytes;
        for (;;) {
            while (PQisBusy(conn.get())) {
                if (watch.abandoned) return lost(Ended::Abandoned);
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(watch.deadline - Clock::now());
                if (left.count() <= 0) return lost(Ended::TimedOut);
                pollfd p{PQsocket(conn.get()), POLLIN, 0};
                if (p.fd < 0) return lost(Ended::Lost);
                // A tenth of a second at most: another reader may have stopped.
                if (poll(&p, 1, int(std::min<int64_t>(left.count(), 100))) < 0 && errno != EINTR) return lost(Ended::Lost);
                if (!PQconsumeInput(conn.get())) return lost(Ended::Lost);
            }
            const Result r(PQgetResult(conn.get()));
            if (!r) break;
            const ExecStatusType status = PQresultStatus(r.get());
            if (status == PGRES_TUPLES_OK) continue;  // the end of the rows; the null result follows
            if (status != PGRES_SINGLE_TUPLE) {
                const char* state = PQresultErrorField(r.get(), PG_DIAG_SQLSTATE);
                out.state = state ? state : "";
                out.error = oneLine(PQresultErrorMessage(r.get()));
                out.ended = PQstatus(conn.get()) == CONNECTION_BAD ? Ended::Lost : Ended::Failed;
                conn.reset();
                return out;
            }
            JobRows& rows = out.rows;
            if (++rows.rows > limits.rows) {
                rows.stop = JobRows::TooManyRows;
                rows.atRow = rows.rows;
                return lost(Ended::Stopped);
            }
            for (size_t i = 0; i < d.fields.size(); ++i) {
                const int column = d.fields[i].second;
                const JobCell cell = cellOf(r.get(), column, d.types[size_t(column)], bytes);
                if (cell.text.size() > limits.cellBytes) {
                    rows.stop = JobRows::CellTooLong;
                    rows.longField = d.fields[i].first;
                    rows.atRow = rows.rows;
                    return lost(Ended::Stopped);
                }
                rows.kept += rows.columns[i].second.add(cell);
            }
            if (rows.kept > limits.keptBytes) {
                rows.stop = JobRows::KeptTooMuch;
                rows.atRow = rows.rows;
                return lost(Ended::Stopped);
            }
        }
        return out;
    }

    // Fails with why the read stopped short, if it did.
    void report(const Read& read) const
    {
        const auto failWith = [&](const std::string& problem) -> void {
            throw Error::host(hosterr::JobData, "The jobs database \"" + shown_ + "\" (" + read.server + ") " + problem,
                              "JobData");
        };
        const JobRows& rows = read.rows;
        switch (read.ended) {
        case Ended::Done:
        case Ended::Abandoned: return;
        case Ended::Stopped:
            if (rows.stop == JobRows::TooManyRows)
                failWith("cannot be read: the job query gives more than " + std::to_string(budget_.rows) +
                         " rows, the most a job query may give");
            if (rows.stop == JobRows::CellTooLong)
                failWith("cannot be read: field f" + std::to_string(rows.longField) + " of row " +
                         std::to_string(rows.atRow) + " of the job query is longer than " +
                         std::to_string(budget_.cellBytes) + " bytes, the most a job cell may hold");
            failWith("cannot be read: the job rows come to more than " + std::to_string(budget_.keptMegabytes) +
                     " MB (at row " + std::to_string(rows.atRow) + "), the most the job rows may keep");
            break;
        case Ended::TimedOut:
            failWith("cannot be read: the server gave no answer within " +
                     std::to_string(budget_.milliseconds + kGraceMilliseconds) + " ms (the budget of " +
                     std::to_string(budget_.milliseconds) + " ms and " + std::to_string(kGraceMilliseconds) +
                     " ms more)");
            break;
        case Ended::Lost:
            failWith("cannot be read: the connection to the server was lost in the middle of the read (" +
                     read.error + ")");
            break;
        case Ended::Failed:
            if (read.state == "57014")
                failWith("cannot be read: the job query ran out of its budget of " + std::to_string(budget_.milliseconds) +
                         " ms (the server cancelled it: " + read.error + ")");
            // Class 57: the server is shutting down or was restarted under the read.
            if (startsWith(read.state, "57"))
                failWith("cannot be read: the server stopped in the middle of the read (" + read.error + ")");
            failWith("cannot be queried: " + read.error);
        }
    }

    // The parts of the range, each read by its own connection on its own thread, all of one
    // snapshot: the first reader exports the snapshot of its transaction and every other reader's
    // transaction imports it, so a commit while they read is seen by none. Nothing when the parts
    // cannot be had (a server that exports no snapshot, a reader that cannot connect); a stop
    // within the first part, a budget run out or a server lost is said at once.
    std::optional<JobRows> readInParts(const std::vector<std::string>& bounds, const Described& first,
                                       const RowLimits& limits, Watch& watch)
    {
        const size_t parts = bounds.size() - 1;
        if (snapshot_.empty()) return std::nullopt;
        std::vector<Described> later(parts);
        for (size_t i = 1; i < parts; ++i) {
            PGconn* conn = reader(i);
            begin(conn);
            exec(conn, "SET TRANSACTION SNAPSHOT '" + snapshot_ + "'", "cannot be read in parts");
            later[i] = prepare(conn, kServerLaterPartQuery);
            if (later[i].fields != first.fields || later[i].types != first.types) return std::nullopt;
        }
        std::vector<Read> got(parts);
        std::vector<std::exception_ptr> thrown(parts);
        const auto readPart = [&](size_t i) {
            try {
                got[i] = i == 0 ? readRows(readerConns_[0], first, &bounds[0], &bounds[1], limits, watch)
                                : readRows(readerConns_[i], later[i], &bounds[i], &bounds[i + 1], limits, watch);
            } catch (...) {
                thrown[i] = std::current_exception();
                got[i].ended = Ended::Abandoned;
            }
            if (got[i].ended != Ended::Done) watch.abandoned = true;
        };
        // No thread to be had: one read instead.
        if (!runParts(parts, readPart, [&] { watch.abandoned = true; })) return std::nullopt;
        for (const std::exception_ptr& e : thrown)
            if (e) std::rethrow_exception(e);
        // A row limit passed in a later part is said by one read, at the row it is passed.
        for (const Read& part : got)
            if (part.ended != Ended::Done && part.ended != Ended::Abandoned && part.ended != Ended::Stopped) report(part);
        if (got[0].ended == Ended::Stopped) report(got[0]);
        for (const Read& part : got)
            if (part.ended != Ended::Done) return std::nullopt;
        endAll();
        for (size_t i = 1; i < parts; ++i) got[0].rows.append(std::move(got[i].rows));
        if (got[0].rows.rows > limits.rows || got[0].rows.kept > limits.keptBytes) return std::nullopt;
        return std::move(got[0].rows);
    }

    // Ends the transaction of every reader still connected.
    void endAll()
    {
        for (Conn& c : readerConns_)
            if (c && PQtransactionStatus(c.get()) != PQTRANS_IDLE) PQclear(PQexec(c.get(), "ROLLBACK"));
    }

    Variant fetch(const std::string& query, int32_t& count) override
    {
        struct EndTransactions {
            ServerJobDataObject* self;
            ~EndTransactions() { self->endAll(); }
        } endTransactions{this};
        // Only this component's own query is read in parts: only its meaning is known.
        const std::vector<std::string> bounds =
            isJobQuery(query) && from_ && to_ ? jobPartBounds(*from_, *to_, readers_) : std::vector<std::string>();
        PGconn* conn = reader(0);
        begin(conn);
        // The snapshot the other parts read is taken before the statement is prepared: a query of
        // its own would drop the prepared statement.
        snapshot_.clear();
        if (bounds.size() > 2) {
            const Result snap(PQexec(conn, "SELECT pg_export_snapshot()"));
            if (PQresultStatus(snap.get()) == PGRES_TUPLES_OK) {
                snapshot_ = PQgetvalue(snap.get(), 0, 0);
                if (snapshotTaken_) snapshotTaken_();
            } else {  // a server that exports none (a standby): one read, in a transaction anew
                endAll();
                begin(conn = reader(0));
            }
        }
        const Described d = prepare(conn, query);
        if (d.params > 2) fail(conn, "cannot be queried: the job query takes the from and to dates only");
        if (d.params >= 1 && !from_) fail(conn, "cannot be queried: SetFromDate was not called");
        if (d.params >= 2 && !to_) fail(conn, "cannot be queried: SetToDate was not called");

        Watch watch;
        watch.deadline = Clock::now() + std::chrono::milliseconds(int64_t(budget_.milliseconds) + kGraceMilliseconds);
        const RowLimits limits{budget_.rows, uint64_t(budget_.keptMegabytes) << 20, size_t(budget_.cellBytes)};

        std::optional<JobRows> rows;
        if (bounds.size() > 2) rows = readInParts(bounds, d, limits, watch);
        if (!rows) {
            if (!readerConns_[0] || PQtransactionStatus(readerConns_[0].get()) != PQTRANS_INTRANS) {
                endAll();
                begin(reader(0));
                prepare(reader(0), query);
            }
            watch.abandoned = false;
            watch.deadline = Clock::now() + std::chrono::milliseconds(int64_t(budget_.milliseconds) + kGraceMilliseconds);
            Read read = readRows(readerConns_[0], d, from_ ? &*from_ : nullptr, to_ ? &*to_ : nullptr, limits, watch);
            report(read);
            rows = std::move(read.rows);
        }
        count = static_cast<int32_t>(rows->rows);
        return std::move(*rows).table();
    }

    std::string connection_;  // as given: the password, if any, is in it
    std::string shown_;       // as every message names it
    JobQueryBudget budget_;
    int readers_;
    std::function<void()> snapshotTaken_;
    std::string snapshot_;
    std::vector<Conn> readerConns_;
};

bool isKeywordStart(const std::string& s)
{
    size_t i = s.find_first_not_of(" \t\n\r");
    if (i == std::string::npos) return false;
    const size_t start = i;
    while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '_')) ++i;
    if (i == start) return false;
    i = s.find_first_not_of(" \t\n\r", i);
    return i != std::string::npos && s[i] == '=';
}

}  // namespace
}  // namespace pgjobs

bool namesJobServer(const std::string& jobsDatabase)
{
    return pgjobs::startsWith(jobsDatabase, "postgresql://") || pgjobs::startsWith(jobsDatabase, "postgres://") ||
           pgjobs::isKeywordStart(jobsDatabase);
}

std::string withoutPassword(const std::string& name)
{
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    if (pgjobs::startsWith(name, "postgresql://") || pgjobs::startsWith(name, "postgres://")) {
        std::string uri = name;
        const size_t from = uri.find("://") + 3;
        const size_t authorityEnd = std::min(uri.find_first_of("/?", from), uri.size());
        // The user information ends at the authority's last "@"; its password follows its first ":".
        const size_t at = uri.rfind('@', authorityEnd == uri.size() ? std::string::npos : authorityEnd);
        if (at != std::string::npos && at >= from) {
            const size_t colon = uri.find(':', from);
            if (colon < at) uri.erase(colon, at - colon);
        }
        // The "password" parameter, wherever it is among the others.
        const size_t query = uri.find('?');
        if (query == std::string::npos) return uri;
        std::string kept;
        for (size_t p = query + 1; p <= uri.size();) {
            const size_t end = std::min(uri.find('&', p), uri.size());
            const std::string param = uri.substr(p, end - p);
            if (!pgjobs::startsWith(param, "password=") && param != "password")
                kept += (kept.empty() ? "" : "&") + param;
            p = end + 1;
        }
        return uri.substr(0, query) + (kept.empty() ? "" : "?" + kept);
    }
    // A connection string: keyword = value pairs, a value quoted with '' and \ escapes or a word.
    std::string out;
    size_t i = 0;
    while (i < name.size()) {
        const size_t start = i;
        while (i < name.size() && isSpace(name[i])) ++i;
        const size_t keyStart = i;
        while (i < name.size() && !isSpace(name[i]) && name[i] != '=') ++i;
        const std::string key = name.substr(keyStart, i - keyStart);
        while (i < name.size() && isSpace(name[i])) ++i;
        if (i < name.size() && name[i] == '=') ++i;
        while (i < name.size() && isSpace(name[i])) ++i;
        if (i < name.size() && name[i] == '\'') {
            for (++i; i < name.size() && name[i] != '\''; ++i)
                if (name[i] == '\\') ++i;
            if (i < name.size()) ++i;
        } else {
            while (i < name.size() && !isSpace(name[i])) ++i;
        }
        if (key != "password") out += name.substr(start, i - start);
        if (i == start) break;
    }
    const size_t first = out.find_first_not_of(" \t\n\r");
    return first == std::string::npos ? std::string() : out.substr(first);
}

Ref<Object> makeServerJobData(const Config& cfg) { return makeRef<pgjobs::ServerJobDataObject>(cfg); }

}  // namespace kg::teststand
