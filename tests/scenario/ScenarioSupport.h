#pragma once
#include <gtest/gtest.h>

#include <string>

#include "app/startup/HeadlessGame.h"
#include "game/core/ScenarioScript.h"
#include "game/progress/PlayerData.h"
#include "tests/support/TempDataDir.h"

// A fresh data directory for one scenario, removed afterwards.
class ScenarioTest : public ::testing::Test {
protected:
    TempDataDir data{"scenario"};
    std::string dataDir = data.String();
};

// A player who has seen the opening, so that a new game starts on the farm. Call it once the
// game is made and before its first frame: the record it marks is the one the farm reads.
inline void OpeningSeen() { PlayerData::Instance()->SetShowOpening(true); }

// Plays script lines on the game; the error when one fails, else "".
inline std::string PlayScript(HeadlessGame& game, const std::string& text) {
    ScenarioScript script;
    std::string error;
    if (!ScenarioScript::Parse(text, script, error)) return error;
    script.Run(game.Loop(), error);
    return error;
}
