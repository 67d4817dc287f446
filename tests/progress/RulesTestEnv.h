#pragma once
// Fixture for the record's rules: the save fixture (temp data dir, frozen clock, fresh instance)
// plus a fixed random seed, English, an empty desktop leaderboard and small data tables that
// the test controls.
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/platform/RecordingLeaderboard.h"
#include "engine/platform/SystemLanguage.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "tests/persistence/SaveTestEnv.h"

class RulesTestEnv : public SaveTestEnv {
protected:
    // One bunny kind of the test Parameter table.
    struct Kind {
        std::string like = "18";   // liked foods, as the table writes them
        int likeSpeed = 5;
        int rarity = 1;
    };

    void SetUp() override {
        SaveTestEnv::SetUp();
        Random::Seed(20251223);
        SystemLanguage::Set(SystemLanguage::English);
        Leaderboard::SetDevice(nullptr);
        UseKinds(std::vector<Kind>(Config::CHARA_SIZE));
    }

    void TearDown() override {
        Leaderboard::SetDevice(nullptr);
        SaveTestEnv::TearDown();
    }

    // The shipped texts, with a Parameter table of these kinds (r_0, r_1, ...).
    static void UseKinds(const std::vector<Kind>& kinds) {
        GameTables tables = GameTables::Load();
        std::string csv = "key,like,likeSpeed,rarity\n";
        for (size_t i = 0; i < kinds.size(); ++i)
            csv += "r_" + std::to_string(i) + ",\"" + kinds[i].like + "\"," + std::to_string(kinds[i].likeSpeed) + "," +
                   std::to_string(kinds[i].rarity) + "\n";
        tables.parameter.LoadText(csv, "test Parameter");
        GameManager::SetTables(std::move(tables));
    }

    // A record as Init leaves it, English, tutorial over.
    static PlayerData Fresh() {
        PlayerData pd;
        pd.Init();
        pd._lang = Localize::LANG_ENGLISH;
        pd._tutorialState = Config::TUTORIAL_END_NUM;
        return pd;
    }

    static void SetClock(int64_t unixSeconds) { DeviceClock::SetNow(unixSeconds * 1000); }
};
