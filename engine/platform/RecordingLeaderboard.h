#pragma once
// The leaderboard's recording twin, in place on the desktop where there is no game service: a
// report is only kept (the last one, and how many came), for the log and for tests.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/platform/Leaderboard.h"

class RecordingLeaderboard : public Leaderboard {
public:
    void ReportScore(const std::string& boardId, int64_t score) override;

    // The last score reported, none before the first report; its board; the number of reports.
    std::optional<int64_t> LastScore() const { return _lastScore; }
    const std::string& LastBoardId() const { return _lastBoardId; }
    int ReportCount() const { return _reportCount; }
    void Clear();

private:
    std::optional<int64_t> _lastScore;
    std::string _lastBoardId;
    int _reportCount = 0;
};
