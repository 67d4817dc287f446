/*
 * Overwrites the last score and board with each report and counts the reports in memory; Shared()
 * builds its one instance on first use.
 */
#include "engine/platform/DesktopLeaderboard.h"

void DesktopLeaderboard::ReportScore(const std::string& boardId, int64_t score) {
    _lastScore = score;
    _lastBoardId = boardId;
    ++_reportCount;
}

void DesktopLeaderboard::Clear() {
    _lastScore.reset();
    _lastBoardId.clear();
    _reportCount = 0;
}

DesktopLeaderboard& DesktopLeaderboard::Shared() {
    static DesktopLeaderboard board;
    return board;
}
