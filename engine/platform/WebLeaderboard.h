#pragma once
// The leaderboard of the game's own web service, over WebRequests:
//   POST <base>/api/v1/leaderboard/<board>/scores {"score":N}   (Bearer token)
//   GET  <base>/api/v1/leaderboard/<board>?limit=N               (Bearer token when there is one)
// A score may be reported on every tap, so reports are coalesced: at most one is in flight, at
// most one starts per `minReportInterval`, and it carries the latest score of its board. With no
// account yet, the first report makes one (POST <base>/api/v1/accounts) and hands its token to
// saveToken; the owner of the token file decides where it lives.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Leaderboard.h"

class WebRequest;

class WebLeaderboard : public Leaderboard {
public:
    struct Options {
        std::string baseUrl;                                 // "http://127.0.0.1:8470", no trailing "/"
        std::function<std::string()> readToken;              // "" when there is no account yet
        std::function<bool(const std::string&)> saveToken;   // false when it could not be kept
        double minReportInterval = 5.0;                      // seconds between two reports
        double timeoutSeconds = 10.0;
    };

    explicit WebLeaderboard(Options options);
    ~WebLeaderboard() override;

    void ReportScore(const std::string& boardId, int64_t score) override;
    void LoadScores(const std::string& boardId, int limit, std::function<void(const LeaderboardPage&)> done) override;
    bool Online() const override { return true; }
    void Poll() override;

    // How many reports went out, and the score each answer kept as the best (for tests and the log).
    int ReportsSent() const { return _reportsSent; }
    bool Idle() const;

    // The answers, read strictly: nothing when the text is not the expected JSON.
    struct Reported {
        int64_t best = 0;
        int64_t rank = 0;
    };
    static std::optional<std::string> ReadAccount(const std::string& body);    // {"token":"..."}
    static std::optional<Reported> ReadReport(const std::string& body);        // {"best":N,"rank":R}
    static std::optional<LeaderboardPage> ReadPage(const std::string& body);   // {"top":[...],"you":...}
    // [A-Za-z0-9_.-]{1,64}: a board name that goes into the address as it is.
    static bool IsBoardId(const std::string& boardId);

private:
    using Clock = std::chrono::steady_clock;
    struct PageRequest {
        std::shared_ptr<WebRequest> request;
        std::function<void(const LeaderboardPage&)> done;
    };

    void StartReport(Clock::time_point now);
    void FinishReport();
    void FinishAccount(Clock::time_point now);
    std::vector<std::pair<std::string, std::string>> Headers(bool withBody) const;

    Options _options;
    std::string _token;
    std::map<std::string, int64_t> _pending;   // the latest unsent score of each board
    std::shared_ptr<WebRequest> _report;
    std::string _reportBoard;
    int64_t _reportScore = 0;
    std::shared_ptr<WebRequest> _account;
    std::optional<Clock::time_point> _lastReport;
    Clock::time_point _accountRetryAt{};
    std::vector<PageRequest> _pages;
    int _reportsSent = 0;
};
