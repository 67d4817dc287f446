#pragma once
// The game service's leaderboards: a score reported under a board's identifier. A platform
// backend (the phone's game service) is installed at start-up with Install; until one is, and
// on the desktop, reports go to the desktop board (DesktopLeaderboard), which only keeps them.
#include <cstdint>
#include <memory>
#include <string>

class Leaderboard {
public:
    virtual ~Leaderboard() = default;
    // Reports `score` as the player's score on the board `boardId`. Never blocks; a backend that
    // talks to a server sends it in the background and may drop it when offline.
    virtual void ReportScore(const std::string& boardId, int64_t score) = 0;

    // The board in use: the installed backend, else the shared desktop board.
    static Leaderboard& Current();
    // Installs a backend; null goes back to the desktop board.
    static void Install(std::unique_ptr<Leaderboard> backend);
};
