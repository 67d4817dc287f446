#pragma once
// Which leaderboard the game reports to: the game's web service when one is set (its account
// token kept by CloudAccount in the data folder, made on the first report), else the recording
// twin, which keeps scores on this device only.
namespace GameLeaderboard {
// Seconds between two score reports at most: a score goes up with every tap on a bunny.
constexpr double REPORT_INTERVAL_SECONDS = 5.0;
void Install();
}   // namespace GameLeaderboard
