#pragma once
// The game service's leaderboards: a score reported under a board's identifier. Like every
// replaceable device, the board in use is owned here and starts as the recording twin
// (RecordingLeaderboard), which only keeps the reports; a platform backend (the phone's game
// service) is set at start-up with SetDevice.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class RecordingLeaderboard;

// One line of a board: the place, the name shown, the score.
struct LeaderboardRow {
    int64_t rank = 0;
    std::string name;
    int64_t score = 0;
};

// The top of a board and the player's own line (none before a first score), or why not.
struct LeaderboardPage {
    bool ok = false;
    std::string error;   // for the log, when not ok
    std::vector<LeaderboardRow> top;
    std::optional<LeaderboardRow> you;
};

class Leaderboard {
public:
    virtual ~Leaderboard() = default;
    // Reports `score` as the player's score on the board `boardId`. Never blocks; a backend that
    // talks to a server sends it in the background and may drop it when offline.
    virtual void ReportScore(const std::string& boardId, int64_t score) = 0;
    // Asks for the best `limit` scores of the board and the player's place; `done` hears the
    // answer on the main thread, on a later frame. A board with no service behind it (the twin)
    // answers at once that it is offline.
    virtual void LoadScores(const std::string& boardId, int limit, std::function<void(const LeaderboardPage&)> done);
    // Whether a service stands behind the board (else scores are only kept on this device).
    virtual bool Online() const { return false; }
    // Moves answers on; the main loop calls it once a frame.
    virtual void Poll() {}

    // The board in use.
    static Leaderboard& Device();
    // Sets the board in use; null puts a fresh recording twin in place.
    static void SetDevice(std::unique_ptr<Leaderboard> device);
    // The board in use when it is the recording twin; else null.
    static RecordingLeaderboard* Recording();
};
