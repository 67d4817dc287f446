// The default store: one SQLite file in WAL mode. Readers run side by side on pooled
// connections; writes in this process queue on one lock so that two hundred clients never
// spin on the database's busy handler, which stays as the guard against other processes.
#include "server/src/Store.h"

#include <sqlite3.h>

#include <map>
#include <mutex>
#include <stdexcept>

namespace hopisle::server {

namespace {

constexpr int kSchemaVersion = 1;
// How long SQLite keeps retrying when another connection holds the lock it needs, before the
// statement fails.
constexpr int kBusyMillis = 10000;
// Limits the connections kept, not those in use: Acquire opens more when none is idle, and Release
// closes the surplus.
constexpr std::size_t kIdleConnections = 64;

// Entry v takes a file from version v to v + 1. Files already at a version never run its entry
// again, so a change to the schema needs a new entry and a higher kSchemaVersion.
const char* const kMigrations[kSchemaVersion] = {
    R"(CREATE TABLE accounts(
           id INTEGER PRIMARY KEY,
           token_hash TEXT NOT NULL UNIQUE,
           name TEXT NOT NULL,
           created_at INTEGER NOT NULL);
       CREATE TABLE saves(
           account_id INTEGER PRIMARY KEY REFERENCES accounts(id),
           data BLOB NOT NULL,
           saved_at INTEGER NOT NULL,
           updated_at INTEGER NOT NULL);
       CREATE TABLE scores(
           board TEXT NOT NULL,
           account_id INTEGER NOT NULL REFERENCES accounts(id),
           score INTEGER NOT NULL,
           reported_at INTEGER NOT NULL,
           PRIMARY KEY(board, account_id));
       CREATE INDEX scores_by_rank ON scores(board, score DESC);
       CREATE TABLE report_windows(
           account_id INTEGER PRIMARY KEY REFERENCES accounts(id),
           window_start INTEGER NOT NULL,
           reports INTEGER NOT NULL);)",
};

// Owns one database handle and its prepared statements. The handle is opened without SQLite's own
// mutex, so only one thread may use a Connection at a time; the pool ensures this by lending each
// one to a single call.
class Connection {
public:
    explicit Connection(const std::string& file) {
        const int rc = sqlite3_open_v2(file.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                       nullptr);
        if (rc != SQLITE_OK) {
            // A failed open usually still yields a handle, which holds the message and must be
            // closed. The text is copied first because closing frees it, and closing a null handle
            // does nothing.
            const std::string why = _db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc);
            sqlite3_close(_db);
            throw std::runtime_error("cannot open the database " + file + ": " + why);
        }
        sqlite3_busy_timeout(_db, kBusyMillis);
        // Both settings belong to the connection and not to the file, so each new connection has
        // to make them. Without the first, SQLite would not enforce the REFERENCES clauses.
        Exec("PRAGMA foreign_keys = ON; PRAGMA synchronous = FULL;");
    }
    ~Connection() {
        // Statements go first: sqlite3_close refuses to close a handle that still has some.
        for (auto& [sql, stmt] : _statements) sqlite3_finalize(stmt);
        sqlite3_close(_db);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void Exec(const char* sql) {
        char* error = nullptr;
        if (sqlite3_exec(_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            // The message belongs to SQLite's allocator, so it is copied before it is freed.
            const std::string why = error ? error : sqlite3_errmsg(_db);
            sqlite3_free(error);
            throw std::runtime_error("database: " + why);
        }
    }

    // A prepared statement, kept for the next call; reset and unbound on every use.
    sqlite3_stmt* Prepare(const char* sql) {
        // The cache is keyed by the pointer and not by the text, so sql must be a literal or
        // another string that outlives the connection. A reused buffer would fetch the wrong
        // statement. Two live queries on one connection must not share a pointer, as they would
        // share the statement. After a failed prepare the entry stays null and the next call tries
        // again.
        auto& stmt = _statements[sql];
        if (!stmt && sqlite3_prepare_v2(_db, sql, -1, &stmt, nullptr) != SQLITE_OK) Fail();
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return stmt;
    }
    // Reports the handle's latest error, so it has to be called before anything else uses the
    // connection.
    [[noreturn]] void Fail() const { throw std::runtime_error(std::string("database: ") + sqlite3_errmsg(_db)); }
    sqlite3* Handle() const { return _db; }

private:
    sqlite3* _db = nullptr;
    std::map<const char*, sqlite3_stmt*> _statements;
};

// One statement's run: binds in order, steps row by row, resets at the end of its scope.
class Query {
public:
    Query(Connection& c, const char* sql) : _c(c), _stmt(c.Prepare(sql)) {}
    // The reset ends the statement's hold on the database. Outside an explicit transaction this
    // also ends the read or write it had open, so a Query must go before its connection returns to
    // the pool.
    ~Query() { sqlite3_reset(_stmt); }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    // Parameters count from 1 while result columns count from 0, hence the increment before use.
    // The order of the Bind calls must follow ?1, ?2 and so on.
    Query& Bind(std::int64_t v) {
        Check(sqlite3_bind_int64(_stmt, ++_bound, v));
        return *this;
    }
    Query& Bind(const std::string& v) {
        // SQLITE_TRANSIENT makes SQLite take its own copy, so the argument need not outlive the
        // call.
        Check(sqlite3_bind_text(_stmt, ++_bound, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT));
        return *this;
    }
    Query& BindBlob(const std::string& v) {
        // data() is not null even for an empty string, so an empty save is stored as a blob of
        // length zero and passes NOT NULL.
        Check(sqlite3_bind_blob(_stmt, ++_bound, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT));
        return *this;
    }
    // True while there is a row; false when done. Throws on errors, SQLITE_CONSTRAINT included.
    bool Step() {
        const int rc = sqlite3_step(_stmt);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        _c.Fail();
    }
    std::int64_t Int(int column) const { return sqlite3_column_int64(_stmt, column); }
    std::string Text(int column) const {
        // The text is fetched before its length, because fetching may convert the value and the
        // length must match the converted form. SQL NULL reads as an empty string.
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(_stmt, column));
        return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(_stmt, column))) : std::string();
    }
    std::string Blob(int column) const {
        // SQLite returns a null pointer for a blob of length zero, so an empty save comes back as
        // an empty string.
        const auto* p = static_cast<const char*>(sqlite3_column_blob(_stmt, column));
        return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(_stmt, column))) : std::string();
    }

private:
    void Check(int rc) {
        if (rc != SQLITE_OK) _c.Fail();
    }
    Connection& _c;
    sqlite3_stmt* _stmt;
    int _bound = 0;
};

// Rolls back at the end of its scope unless Commit succeeded. Declare it after the connection's
// lease, so that the rollback comes before the connection goes back to the pool.
class Transaction {
public:
    // IMMEDIATE takes the write lock at once. A transaction that began by reading could fail later
    // on, when it tried to become a writer.
    explicit Transaction(Connection& c) : _c(c) { _c.Exec("BEGIN IMMEDIATE"); }
    ~Transaction() {
        // Calls SQLite directly because Exec can throw, and this may run while another exception
        // unwinds.
        if (!_done) sqlite3_exec(_c.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit() {
        _c.Exec("COMMIT");
        // Set only after COMMIT has worked, so a failed commit is still rolled back.
        _done = true;
    }

private:
    Connection& _c;
    bool _done = false;
};

const char* const kStandingSql =
    "SELECT s.score, (SELECT COUNT(*) FROM scores o WHERE o.board = s.board AND o.score > s.score) + 1 "
    "FROM scores s WHERE s.board = ?1 AND s.account_id = ?2";

std::optional<Standing> ReadStanding(Connection& c, const std::string& board, std::int64_t account) {
    // Runs on the caller's connection, so inside ReportScore it sees the score not yet committed.
    // The rank is one more than the number of strictly higher scores, which gives ties the same
    // rank.
    Query q(c, kStandingSql);
    q.Bind(board).Bind(account);
    if (!q.Step()) return std::nullopt;
    return Standing{.rank = q.Int(1), .score = q.Int(0)};
}

class SqliteStore final : public Store {
public:
    explicit SqliteStore(std::string file) : _file(std::move(file)) {
        auto c = std::make_unique<Connection>(_file);
        // WAL mode is recorded in the file, so connections opened later find it set. It cannot be
        // switched on inside a transaction, so it comes before Migrate.
        c->Exec("PRAGMA journal_mode = WAL;");
        Migrate(*c);
        _idle.push_back(std::move(c));
    }

    bool CreateAccount(const std::string& tokenHash, const std::string& name, std::int64_t nowMillis) override {
        std::lock_guard write(_writeLock);   // first: a queued writer holds no connection
        auto c = Acquire();
        Query q(*c,
                "INSERT INTO accounts(token_hash, name, created_at) VALUES(?1, ?2, ?3) "
                "ON CONFLICT(token_hash) DO NOTHING");
        q.Bind(tokenHash).Bind(name).Bind(nowMillis);
        q.Step();
        // A token hash that is already taken inserts nothing, and the change count is then 0. The
        // count belongs to this connection, which no other call can use during the lease.
        return sqlite3_changes(c->Handle()) == 1;
    }

    std::optional<Account> FindAccount(const std::string& tokenHash) override {
        auto c = Acquire();
        Query q(*c, "SELECT id, name FROM accounts WHERE token_hash = ?1");
        q.Bind(tokenHash);
        if (!q.Step()) return std::nullopt;
        // The values are copied out of the row before q resets the statement, and q goes before c
        // because it was declared later.
        return Account{.id = q.Int(0), .name = q.Text(1)};
    }

    std::optional<StoredSave> GetSave(std::int64_t account) override {
        auto c = Acquire();
        Query q(*c, "SELECT data, saved_at FROM saves WHERE account_id = ?1");
        q.Bind(account);
        if (!q.Step()) return std::nullopt;
        return StoredSave{.data = q.Blob(0), .savedAtMillis = q.Int(1)};
    }

    PutOutcome PutSave(std::int64_t account, const std::string& data, std::int64_t savedAtMillis,
                       std::int64_t nowMillis) override {
        std::lock_guard write(_writeLock);   // first: a queued writer holds no connection
        auto c = Acquire();
        {
            // A row comes back only if the save was written. With 500 stored, a save stamped 500
            // or 600 replaces it, while one stamped 400 fails the WHERE, returns no row and falls
            // through to the SELECT below.
            Query q(*c,
                    "INSERT INTO saves(account_id, data, saved_at, updated_at) VALUES(?1, ?2, ?3, ?4) "
                    "ON CONFLICT(account_id) DO UPDATE SET data = excluded.data, saved_at = excluded.saved_at, "
                    "updated_at = excluded.updated_at WHERE excluded.saved_at >= saves.saved_at "
                    "RETURNING saved_at");
            q.Bind(account).BindBlob(data).Bind(savedAtMillis).Bind(nowMillis);
            if (q.Step()) return {.stored = true, .cloudSavedAtMillis = q.Int(0)};
        }
        Query q(*c, "SELECT saved_at FROM saves WHERE account_id = ?1");
        q.Bind(account);
        if (!q.Step()) throw std::runtime_error("database: a save vanished while it was written");
        return {.stored = false, .cloudSavedAtMillis = q.Int(0)};
    }

    ScoreOutcome ReportScore(std::int64_t account, const std::string& board, std::int64_t score, std::int64_t nowMillis,
                             int reportsPerMinute) override {
        std::lock_guard write(_writeLock);   // first: a queued writer holds no connection
        auto c = Acquire();
        Transaction t(*c);
        std::int64_t reports = 0;
        {
            // The window starts with its first report and lasts 60000 ms; a report at or after
            // that point starts a new one with the count at 1. At 59999 ms the count still goes
            // up, at 60000 ms it starts again. Both CASE expressions read the old row, so count
            // and start change together.
            Query q(*c,
                    "INSERT INTO report_windows(account_id, window_start, reports) VALUES(?1, ?2, 1) "
                    "ON CONFLICT(account_id) DO UPDATE SET "
                    "reports = CASE WHEN excluded.window_start - report_windows.window_start >= 60000 "
                    "THEN 1 ELSE report_windows.reports + 1 END, "
                    "window_start = CASE WHEN excluded.window_start - report_windows.window_start >= 60000 "
                    "THEN excluded.window_start ELSE report_windows.window_start END "
                    "RETURNING reports");
            q.Bind(account).Bind(nowMillis);
            if (!q.Step()) throw std::runtime_error("database: the report window was not counted");
            // The block ends here so that the statement is reset: it stopped on its RETURNING row,
            // and COMMIT fails while a writing statement is unfinished.
            reports = q.Int(0);
        }
        ScoreOutcome outcome;
        if (reports > reportsPerMinute) {
            outcome.rateLimited = true;
        } else {
            // Only a strictly higher score changes the row, so repeating a best score keeps its
            // earlier time and its place among ties.
            Query q(*c,
                    "INSERT INTO scores(board, account_id, score, reported_at) VALUES(?1, ?2, ?3, ?4) "
                    "ON CONFLICT(board, account_id) DO UPDATE SET score = excluded.score, "
                    "reported_at = excluded.reported_at WHERE excluded.score > scores.score");
            q.Bind(board).Bind(account).Bind(score).Bind(nowMillis);
            q.Step();
        }
        if (!outcome.rateLimited) outcome.standing = ReadStanding(*c, board, account).value_or(Standing{});
        // Reached by refused reports too, so they also count towards the limit.
        t.Commit();
        return outcome;
    }

    std::vector<BoardRow> Top(const std::string& board, int limit) override {
        auto c = Acquire();
        // Ranks cover the whole board before LIMIT cuts it. Ties share a rank and are listed by
        // earliest report, then by account id.
        Query q(*c,
                "SELECT RANK() OVER (ORDER BY s.score DESC), a.name, s.score FROM scores s "
                "JOIN accounts a ON a.id = s.account_id WHERE s.board = ?1 "
                "ORDER BY s.score DESC, s.reported_at ASC, s.account_id ASC LIMIT ?2");
        q.Bind(board).Bind(limit);
        std::vector<BoardRow> rows;
        while (q.Step()) rows.push_back({.rank = q.Int(0), .name = q.Text(1), .score = q.Int(2)});
        return rows;
    }

    std::optional<Standing> StandingOf(const std::string& board, std::int64_t account) override {
        auto c = Acquire();
        return ReadStanding(*c, board, account);
    }

private:
    // A pooled connection, back to the pool when the call is over.
    struct Lease {
        SqliteStore* store;
        std::unique_ptr<Connection> c;
        Lease(SqliteStore* s, std::unique_ptr<Connection> conn) : store(s), c(std::move(conn)) {}
        // Runs on exceptions as well, so a call that throws still returns its connection.
        ~Lease() { store->Release(std::move(c)); }
        // With copying deleted and no move constructor, a Lease cannot change hands; Acquire
        // builds it in place in the caller through the braced return. This keeps each connection
        // to a single release.
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Connection& operator*() const { return *c; }
        Connection* operator->() const { return c.get(); }
    };

    Lease Acquire() {
        {
            std::lock_guard lock(_poolLock);
            if (!_idle.empty()) {
                auto c = std::move(_idle.back());
                _idle.pop_back();
                return {this, std::move(c)};
            }
        }
        // Opened outside the lock, so a slow open does not hold up other callers. Unlike the
        // PostgreSQL pool, this one never makes a caller wait for a free connection.
        return {this, std::make_unique<Connection>(_file)};
    }
    void Release(std::unique_ptr<Connection> c) {
        std::lock_guard lock(_poolLock);
        // With 64 already idle, c is left alone and its connection closes when the parameter is
        // destroyed.
        if (_idle.size() < kIdleConnections) _idle.push_back(std::move(c));
    }

    static void Migrate(Connection& c) {
        // Takes the write lock before the version is read, so of two processes starting together
        // the second waits and then finds the work done. It stays outside the try because a failed
        // BEGIN leaves nothing to roll back.
        c.Exec("BEGIN IMMEDIATE");
        try {
            c.Exec("CREATE TABLE IF NOT EXISTS schema_version(version INTEGER NOT NULL)");
            std::int64_t version = 0;
            {
                // The block resets this query before any table is changed. A new file has no rows,
                // so COALESCE makes its version 0.
                Query q(c, "SELECT COALESCE(MAX(version), 0) FROM schema_version");
                if (q.Step()) version = q.Int(0);
            }
            if (version > kSchemaVersion)
                throw std::runtime_error("the database was written by a newer server (schema " + std::to_string(version) +
                                         ")");
            // Creating tables is part of the transaction in SQLite, so an error undoes the tables
            // and the version together. Exec is used because an entry holds several statements,
            // and Prepare compiles only the first.
            for (std::int64_t v = version; v < kSchemaVersion; ++v) c.Exec(kMigrations[v]);
            if (version < kSchemaVersion) {
                // Clearing the table first keeps it at one row. The insert's Query ends with this
                // block, before COMMIT.
                c.Exec("DELETE FROM schema_version");
                Query q(c, "INSERT INTO schema_version(version) VALUES(?1)");
                q.Bind(static_cast<std::int64_t>(kSchemaVersion));
                q.Step();
            }
            c.Exec("COMMIT");
        } catch (...) {
            sqlite3_exec(c.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }

    std::string _file;
    std::mutex _poolLock;
    std::vector<std::unique_ptr<Connection>> _idle;
    // Held for the whole of each write call and taken before _poolLock. Reads do not take it, so
    // they go on while a write runs.
    std::mutex _writeLock;
};

}   // namespace

std::unique_ptr<Store> OpenSqliteStore(const std::string& file) { return std::make_unique<SqliteStore>(file); }

std::unique_ptr<Store> OpenStore(const std::string& where) {
    if (where.starts_with("postgresql://") || where.starts_with("postgres://")) return OpenPostgresStore(where);
    return OpenSqliteStore(where);
}

}   // namespace hopisle::server
