#pragma once
// The game service's leaderboards: a score reported under a board's identifier. Like every
// replaceable device, the board in use is owned here and starts as the recording twin
// (RecordingLeaderboard), which only keeps the reports; a platform backend (the phone's game
// service) is set at start-up with SetDevice.
#include <cstdint>
#include <memory>
#include <string>

class RecordingLeaderboard;

class Leaderboard {
public:
    virtual ~Leaderboard() = default;
    // Reports `score` as the player's score on the board `boardId`. Never blocks; a backend that
    // talks to a server sends it in the background and may drop it when offline.
    virtual void ReportScore(const std::string& boardId, int64_t score) = 0;

    // The board in use.
    static Leaderboard& Device();
    // Sets the board in use; null puts a fresh recording twin in place.
    static void SetDevice(std::unique_ptr<Leaderboard> device);
    // The board in use when it is the recording twin; else null.
    static RecordingLeaderboard* Recording();
};
