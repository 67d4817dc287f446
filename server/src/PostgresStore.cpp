// The hosted store: PostgreSQL, shared by any number of server processes. Each decision is
// one statement (INSERT ... ON CONFLICT ... WHERE) or one transaction, so processes agree.
#include "server/src/Store.h"

#include <pqxx/pqxx>

#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <type_traits>

namespace hopisle::server {

namespace {

// This is also the length of kMigrations, so a new migration means raising the number and adding
// an entry together.
constexpr int kSchemaVersion = 1;
constexpr std::size_t kMaxConnections = 16;
constexpr long kMigrationLock = 84700001;   // advisory lock: one process migrates at a time

// Entry v takes a database from version v to v + 1. Databases already at a version never run its
// entry again, so a change to the schema needs a new entry.
const char* const kMigrations[kSchemaVersion] = {
    R"(CREATE TABLE accounts(
           id BIGSERIAL PRIMARY KEY,
           token_hash TEXT NOT NULL UNIQUE,
           name TEXT NOT NULL,
           created_at BIGINT NOT NULL);
       CREATE TABLE saves(
           account_id BIGINT PRIMARY KEY REFERENCES accounts(id),
           data BYTEA NOT NULL,
           saved_at BIGINT NOT NULL,
           updated_at BIGINT NOT NULL);
       CREATE TABLE scores(
           board TEXT NOT NULL,
           account_id BIGINT NOT NULL REFERENCES accounts(id),
           score BIGINT NOT NULL,
           reported_at BIGINT NOT NULL,
           PRIMARY KEY(board, account_id));
       CREATE INDEX scores_by_rank ON scores(board, score DESC);
       CREATE TABLE report_windows(
           account_id BIGINT PRIMARY KEY REFERENCES accounts(id),
           window_start BIGINT NOT NULL,
           reports INTEGER NOT NULL);)",
};

// The rank is one more than the number of strictly higher scores, so equal scores share a rank:
// 50, 40, 40, 30 rank 1, 2, 2, 4. RANK() in Top counts the same way.
const char* const kStandingSql =
    "SELECT s.score, (SELECT COUNT(*) FROM scores o WHERE o.board = s.board AND o.score > s.score) + 1 "
    "FROM scores s WHERE s.board = $1 AND s.account_id = $2";

// Takes the caller's transaction, so that ReportScore can see the score it has just written and
// not yet committed. An account with no score on the board gives nullopt.
std::optional<Standing> ReadStanding(pqxx::transaction_base& t, const std::string& board, std::int64_t account) {
    const pqxx::result r = t.exec_params(kStandingSql, board, account);
    if (r.empty()) return std::nullopt;
    return Standing{.rank = r[0][1].as<std::int64_t>(), .score = r[0][0].as<std::int64_t>()};
}

class PostgresStore final : public Store {
public:
    explicit PostgresStore(const std::string& url) : _url(Bounded(url)) {
        // The first connection is opened and migrated here, so a bad address or a schema that is
        // too new stops the construction. It then joins the pool and counts as open.
        auto c = Connect();
        Migrate(*c);
        _idle.push_back(std::move(c));
        _open = 1;
    }

    bool CreateAccount(const std::string& tokenHash, const std::string& name, std::int64_t nowMillis) override {
        return Run([&](pqxx::connection& c) {
            pqxx::work t(c);
            // A token hash that is already taken inserts no row and raises no error. The unique
            // constraint decides between two processes racing for one hash, and affected_rows is 1
            // only for the winner.
            const pqxx::result r = t.exec_params(
                "INSERT INTO accounts(token_hash, name, created_at) VALUES($1, $2, $3) "
                "ON CONFLICT(token_hash) DO NOTHING",
                tokenHash, name, nowMillis);
            t.commit();
            return r.affected_rows() == 1;
        });
    }

    std::optional<Account> FindAccount(const std::string& tokenHash) override {
        return Run([&](pqxx::connection& c) -> std::optional<Account> {
            // Reads are never committed: the read-only transaction simply ends with its scope,
            // with nothing to keep.
            pqxx::read_transaction t(c);
            const pqxx::result r = t.exec_params("SELECT id, name FROM accounts WHERE token_hash = $1", tokenHash);
            if (r.empty()) return std::nullopt;
            return Account{.id = r[0][0].as<std::int64_t>(), .name = r[0][1].as<std::string>()};
        });
    }

    std::optional<StoredSave> GetSave(std::int64_t account) override {
        return Run([&](pqxx::connection& c) -> std::optional<StoredSave> {
            pqxx::read_transaction t(c);
            const pqxx::result r = t.exec_params("SELECT data, saved_at FROM saves WHERE account_id = $1", account);
            if (r.empty()) return std::nullopt;
            // Unescapes the BYTEA value back to the raw bytes, zero bytes included.
            return StoredSave{.data = pqxx::binarystring(r[0][0]).str(), .savedAtMillis = r[0][1].as<std::int64_t>()};
        });
    }

    PutOutcome PutSave(std::int64_t account, const std::string& data, std::int64_t savedAtMillis,
                       std::int64_t nowMillis) override {
        return Run([&](pqxx::connection& c) -> PutOutcome {
            pqxx::work t(c);
            // One statement compares and writes, so two devices saving at once cannot both pass a
            // stale check. With 500 stored, a save stamped 500 or 600 replaces it and returns a
            // row; one stamped 400 changes nothing and returns none.
            const pqxx::result r = t.exec_params(
                "INSERT INTO saves(account_id, data, saved_at, updated_at) VALUES($1, $2, $3, $4) "
                "ON CONFLICT(account_id) DO UPDATE SET data = excluded.data, saved_at = excluded.saved_at, "
                "updated_at = excluded.updated_at WHERE excluded.saved_at >= saves.saved_at "
                "RETURNING saved_at",
                account, pqxx::binarystring(data), savedAtMillis, nowMillis);
            if (!r.empty()) {
                t.commit();
                return {.stored = true, .cloudSavedAtMillis = r[0][0].as<std::int64_t>()};
            }
            // The conflicting row stays locked until the commit even though it was not updated, so
            // this reads the time that won.
            const pqxx::result cloud = t.exec_params("SELECT saved_at FROM saves WHERE account_id = $1", account);
            t.commit();
            if (cloud.empty()) throw std::runtime_error("database: a save vanished while it was written");
            return {.stored = false, .cloudSavedAtMillis = cloud[0][0].as<std::int64_t>()};
        });
    }

    ScoreOutcome ReportScore(std::int64_t account, const std::string& board, std::int64_t score, std::int64_t nowMillis,
                             int reportsPerMinute) override {
        return Run([&](pqxx::connection& c) -> ScoreOutcome {
            pqxx::work t(c);
            // Counts reports in a fixed window that starts with the first one. Both CASE
            // expressions see the row as it was before the update, so the count and the start
            // reset together. With a limit of 2, reports at 0, 10, 20 and 61 seconds count 1, 2, 3
            // and 1, and the third is refused.
            const pqxx::result window = t.exec_params(
                "INSERT INTO report_windows(account_id, window_start, reports) VALUES($1, $2, 1) "
                "ON CONFLICT(account_id) DO UPDATE SET "
                "reports = CASE WHEN excluded.window_start - report_windows.window_start >= 60000 "
                "THEN 1 ELSE report_windows.reports + 1 END, "
                "window_start = CASE WHEN excluded.window_start - report_windows.window_start >= 60000 "
                "THEN excluded.window_start ELSE report_windows.window_start END "
                "RETURNING reports",
                account, nowMillis);
            ScoreOutcome outcome;
            if (window.empty() || window[0][0].as<std::int64_t>() > reportsPerMinute) {
                outcome.rateLimited = true;
            } else {
                // Only a strictly higher score replaces the old one, so repeating a best score
                // keeps its earlier reported_at, which breaks ties in Top.
                t.exec_params(
                    "INSERT INTO scores(board, account_id, score, reported_at) VALUES($1, $2, $3, $4) "
                    "ON CONFLICT(board, account_id) DO UPDATE SET score = excluded.score, "
                    "reported_at = excluded.reported_at WHERE excluded.score > scores.score",
                    board, account, score, nowMillis);
                outcome.standing = ReadStanding(t, board, account).value_or(Standing{});
            }
            // A refused report is committed as well; otherwise its count would roll back.
            t.commit();
            return outcome;
        });
    }

    std::vector<BoardRow> Top(const std::string& board, int limit) override {
        return Run([&](pqxx::connection& c) {
            pqxx::read_transaction t(c);
            // Ranks are worked out over the whole board before LIMIT cuts it. Equal scores share a
            // rank and are listed by who reported first, then by account id.
            const pqxx::result r = t.exec_params(
                "SELECT RANK() OVER (ORDER BY s.score DESC), a.name, s.score FROM scores s "
                "JOIN accounts a ON a.id = s.account_id WHERE s.board = $1 "
                "ORDER BY s.score DESC, s.reported_at ASC, s.account_id ASC LIMIT $2",
                board, limit);
            std::vector<BoardRow> rows;
            for (const auto& row : r)
                rows.push_back({.rank = row[0].as<std::int64_t>(),
                                .name = row[1].as<std::string>(),
                                .score = row[2].as<std::int64_t>()});
            return rows;
        });
    }

    std::optional<Standing> StandingOf(const std::string& board, std::int64_t account) override {
        return Run([&](pqxx::connection& c) {
            pqxx::read_transaction t(c);
            return ReadStanding(t, board, account);
        });
    }

private:
    // A request must not hang on an unreachable or stuck database: connecting and each
    // statement get a time limit unless the address sets its own.
    static std::string Bounded(std::string url) {
        const auto add = [&url](const std::string& key, const std::string& value) {
            if (url.find(key + "=") != std::string::npos) return;
            url += (url.find('?') == std::string::npos ? "?" : "&") + key + "=" + value;
        };
        add("connect_timeout", "5");
        if (url.find("statement_timeout") == std::string::npos) add("options", "-c%20statement_timeout%3D10000");
        return url;
    }

    // The failure is rethrown as a plain runtime_error, so Run does not take it for a broken
    // connection and try again.
    std::unique_ptr<pqxx::connection> Connect() const {
        try {
            return std::make_unique<pqxx::connection>(_url);
        } catch (const std::exception& e) {
            throw std::runtime_error(std::string("cannot connect to PostgreSQL: ") + e.what());
        }
    }

    // Runs the call on a pooled connection; a connection that broke is dropped and the call
    // is tried once more on a new one (a database restart should not cost the player a save).
    template <class F>
    std::invoke_result_t<F&, pqxx::connection&> Run(F&& call) {
        for (int attempt = 0;; ++attempt) {
            // Acquire stays outside the try, because on failure it has already given its slot
            // back. As the call may run twice, it must do all its writing inside the transaction
            // it opens.
            auto c = Acquire();
            try {
                auto result = call(*c);
                Release(std::move(c));
                return result;
            } catch (const pqxx::broken_connection&) {
                // Drop gives back only the slot; the dead connection is closed when c leaves its
                // scope.
                Drop();
                if (attempt > 0) throw;
            } catch (...) {
                // An error in the call, such as a violated constraint, leaves the connection
                // usable. Unwinding has already ended the call's transaction, so the connection
                // can return to the pool.
                if (c->is_open()) Release(std::move(c));
                else Drop();
                throw;
            }
        }
    }

    std::unique_ptr<pqxx::connection> Acquire() {
        std::unique_lock lock(_poolLock);
        // Waits until a connection is idle or the count leaves room for one more. _open counts
        // idle and borrowed connections alike.
        _freed.wait(lock, [&] { return !_idle.empty() || _open < kMaxConnections; });
        if (!_idle.empty()) {
            auto c = std::move(_idle.back());
            _idle.pop_back();
            return c;
        }
        // The slot is taken under the lock but the connection is made outside it, so a slow
        // connect does not block the pool and the limit still holds. If connecting fails, Drop
        // returns the slot and wakes a waiter.
        ++_open;
        lock.unlock();
        try {
            return Connect();
        } catch (...) {
            Drop();
            throw;
        }
    }
    void Release(std::unique_ptr<pqxx::connection> c) {
        {
            std::lock_guard lock(_poolLock);
            _idle.push_back(std::move(c));
        }
        // Each release or drop makes room for one caller, so waking one waiter is enough.
        _freed.notify_one();
    }
    void Drop() {
        {
            std::lock_guard lock(_poolLock);
            --_open;
        }
        _freed.notify_one();
    }

    static void Migrate(pqxx::connection& c) {
        pqxx::work t(c);
        // Held until the transaction ends, whether by commit or rollback. A second server starting
        // meanwhile waits here, then reads the version the first one wrote.
        t.exec_params("SELECT pg_advisory_xact_lock($1)", kMigrationLock);
        t.exec("CREATE TABLE IF NOT EXISTS schema_version(version INTEGER NOT NULL)");
        const auto version = t.exec("SELECT COALESCE(MAX(version), 0) FROM schema_version")[0][0].as<int>();
        if (version > kSchemaVersion)
            throw std::runtime_error("the database was written by a newer server (schema " + std::to_string(version) + ")");
        // The tables and the version number are committed together, so a failed migration leaves
        // neither behind. A new database reads as version 0 and runs entry 0. The entries hold
        // several statements each, which exec accepts and exec_params does not.
        for (int v = version; v < kSchemaVersion; ++v) t.exec(kMigrations[v]);
        if (version < kSchemaVersion) {
            t.exec("DELETE FROM schema_version");
            t.exec_params("INSERT INTO schema_version(version) VALUES($1)", kSchemaVersion);
        }
        t.commit();
    }

    std::string _url;
    std::mutex _poolLock;
    std::condition_variable _freed;
    // Used as a stack: the connection returned last is lent out first. Guarded by _poolLock, as is
    // _open.
    std::vector<std::unique_ptr<pqxx::connection>> _idle;
    std::size_t _open = 0;
};

}   // namespace

std::unique_ptr<Store> OpenPostgresStore(const std::string& url) { return std::make_unique<PostgresStore>(url); }

}   // namespace hopisle::server
