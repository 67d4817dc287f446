/*
 * Each report replaces the last score, even a higher one, and raises the count until Clear().
 */
#include "engine/platform/RecordingLeaderboard.h"

void RecordingLeaderboard::ReportScore(const std::string& boardId, int64_t score) {
    _lastScore = score;
    _lastBoardId = boardId;
    ++_reportCount;
}

void RecordingLeaderboard::Clear() {
    _lastScore.reset();
    _lastBoardId.clear();
    _reportCount = 0;
}
