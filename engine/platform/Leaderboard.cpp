/*
 * Owns the board in use, created as a recording twin on first access, and supplies the offline
 * answer for boards without their own LoadScores.
 */
#include "engine/platform/Leaderboard.h"

#include "engine/platform/RecordingLeaderboard.h"

namespace {
std::unique_ptr<Leaderboard>& Installed() {
    static std::unique_ptr<Leaderboard> device = std::make_unique<RecordingLeaderboard>();
    return device;
}
}   // namespace

Leaderboard& Leaderboard::Device() { return *Installed(); }

void Leaderboard::SetDevice(std::unique_ptr<Leaderboard> device) {
    // The old board is destroyed here, so references from Device() must not be kept across this
    // call.
    Installed() = device ? std::move(device) : std::make_unique<RecordingLeaderboard>();
}

RecordingLeaderboard* Leaderboard::Recording() { return dynamic_cast<RecordingLeaderboard*>(Installed().get()); }

void Leaderboard::LoadScores(const std::string&, int, std::function<void(const LeaderboardPage&)> done) {
    LeaderboardPage page;
    page.error = "offline";
    // Runs before LoadScores returns, with page.ok still false.
    if (done) done(page);
}
