/*
 * Picks the leaderboard device once, from the server address as it stands at that moment, so
 * GameServer::SetBase has to come before Install.
 */
#include "game/services/GameLeaderboard.h"

#include <memory>

#include "engine/platform/StoragePaths.h"
#include "engine/platform/WebLeaderboard.h"
#include "game/services/CloudAccount.h"
#include "game/services/GameServer.h"

void GameLeaderboard::Install() {
    if (GameServer::Base().empty()) {
        Leaderboard::SetDevice(nullptr);
        return;
    }
    WebLeaderboard::Options options;
    options.baseUrl = GameServer::Base();
    // The data folder is looked up when the token is wanted, not when the device is installed.
    options.readToken = [] { return CloudAccount::Token(StoragePaths::DataDir()); };
    options.saveToken = [](const std::string& token) { return CloudAccount::Save(StoragePaths::DataDir(), token); };
    options.minReportInterval = REPORT_INTERVAL_SECONDS;
    Leaderboard::SetDevice(std::make_unique<WebLeaderboard>(std::move(options)));
}
