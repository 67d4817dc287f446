// Everything the server keeps, behind one interface with a SQLite and a PostgreSQL backend.
// Decisions that must hold across several server processes (newest save wins, the report rate
// limit, the best score) are made by the database in one statement or transaction, never in memory.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hopisle::server {

struct Account {
    std::int64_t id = 0;
    std::string name;
};

struct StoredSave {
    std::string data;   // the save file's bytes
    std::int64_t savedAtMillis = 0;
};

struct PutOutcome {
    bool stored = false;
    std::int64_t cloudSavedAtMillis = 0;   // the copy the cloud holds after the call
};

struct Standing {
    std::int64_t rank = 0;
    std::int64_t score = 0;
};

struct ScoreOutcome {
    bool rateLimited = false;
    Standing standing;   // the account's best on the board, when not limited
};

struct BoardRow {
    std::int64_t rank = 0;
    std::string name;
    std::int64_t score = 0;
};

class Store {
public:
    virtual ~Store() = default;

    // False when the hash is taken already.
    virtual bool CreateAccount(const std::string& tokenHash, const std::string& name, std::int64_t nowMillis) = 0;
    virtual std::optional<Account> FindAccount(const std::string& tokenHash) = 0;

    virtual std::optional<StoredSave> GetSave(std::int64_t account) = 0;
    // Stores the save unless the cloud holds one with a later time.
    virtual PutOutcome PutSave(std::int64_t account, const std::string& data, std::int64_t savedAtMillis,
                               std::int64_t nowMillis) = 0;

    // Counts the report against the account's window of a minute; keeps the higher score.
    virtual ScoreOutcome ReportScore(std::int64_t account, const std::string& board, std::int64_t score,
                                     std::int64_t nowMillis, int reportsPerMinute) = 0;
    virtual std::vector<BoardRow> Top(const std::string& board, int limit) = 0;
    virtual std::optional<Standing> StandingOf(const std::string& board, std::int64_t account) = 0;
};

// "postgresql://..." or "postgres://..." opens PostgreSQL, anything else is a SQLite file.
// Creates or migrates the schema; throws std::runtime_error with a message for a person.
std::unique_ptr<Store> OpenStore(const std::string& where);

std::unique_ptr<Store> OpenSqliteStore(const std::string& file);
std::unique_ptr<Store> OpenPostgresStore(const std::string& url);

}   // namespace hopisle::server
