// Save files with values no game writes (edited, damaged or from a faulty build): each one
// starts, plays, saves and quits cleanly, and the file it leaves behind loads with nothing left
// to mend.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "game/core/Config.h"
#include "game/core/HeadlessGame.h"
#include "tests/persistence/SaveTestEnv.h"

namespace {
using Json = nlohmann::ordered_json;
constexpr const char* CLOCK = "2026-12-23T20:30:00+09:00";   // 1798025400 in Unix seconds

// Members laid over a real save, and what the record holds for them once loaded. A list is
// compared on the elements given.
struct HostileCase {
    const char* name;
    const char* members;
    const char* after;
};

const HostileCase CASES[] = {
    {"chosen food past the last kind", R"({"_currentChoiceFood": 999})", R"({"_currentChoiceFood": 0})"},
    {"negative chosen food", R"({"_currentChoiceFood": -7})", R"({"_currentChoiceFood": 0})"},
    {"grazing bunny of no kind", R"({"_grazingTypes": [1000, -1, -1, -1, -1, -1, -1, -1, -1, -1]})",
     R"({"_grazingTypes": [-1]})"},
    {"longest level and experience", R"({"_lv": 2147483647, "_exp": 2147483647, "_receiveLvUpBonus": 2147483647})",
     R"({"_lv": 9999, "_receiveLvUpBonus": 9999})"},
    {"achievement stages below zero", R"({"_achivementLvs": [-3, -1, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]})",
     R"({"_achivementLvs": [0, 0, 5]})"},
    {"login bonus day past the cycle", R"({"_loginBonusDay": 99})", R"({"_loginBonusDay": 0})"},
    {"placed-objects cache of the wrong length", R"({"_cacheDeplyObjNum": [1, 2, 3]})", R"({"_cacheDeplyObjNum": []})"},
    {"more owned kinds than the game has",
     R"({"_charaStatus": [2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2]})",
     R"({"_charaStatus": [2]})"},
    {"visitor wait at the end of time", R"({"_spawnTime": 2147483647, "_foodTime": [1798025000]})",
     R"({"_spawnTime": 120, "_foodTime": [1798025000]})"},
    {"fever at the start of time", R"({"_feverTime": -2147483648})", R"({"_feverTime": 0})"},
    {"visitor of no kind", R"({"_nextSpawnType": [55], "_huntFoodType": [40], "_huntFoodNum": [1000000]})",
     R"({"_nextSpawnType": [0], "_huntFoodType": [-1], "_huntFoodNum": [-1]})"},
    {"needs and hearts out of range", R"({"_hungryNum": [5000], "_moodNum": [-5], "_heartLevel": [0], "_balloonTypes": [9]})",
     R"({"_hungryNum": [100], "_moodNum": [0], "_heartLevel": [1], "_balloonTypes": [0]})"},
    {"balances at the ends of 64 bits",
     R"({"_silver": 9223372036854775807, "_gold": -9223372036854775808, "_moonCoin": 9223372036854775807})",
     R"({"_silver": 1000000000000000, "_gold": -1000000000000000, "_moonCoin": 1000000000000000})"},
    {"tutorial past its end, volumes past silence", R"({"_tutorialState": 100000, "_bgmVol": -1000, "_seVol": 40})",
     R"({"_tutorialState": 150, "_bgmVol": -80.0, "_seVol": 0.0})"},
    {"food objects of no kind", R"({"_baitStackString": ["99,1,2,3,0,0,0,1,5", "junk"]})", R"({"_baitStackString": []})"},
};

// The first elements of a list member, as many as `like` has.
Json Prefix(Json value, const Json& like) {
    if (value.is_array() && like.is_array() && !like.empty() && value.size() > like.size())
        value.erase(value.begin() + std::ptrdiff_t(like.size()), value.end());
    return value;
}
}  // namespace

class HostileSaveScenario : public SaveTestEnv {
protected:
    // A save as a player past the tutorial has it: the island generated and saved twice.
    Json RealSave() {
        Random::Seed(3);
        HeadlessGame game(_dir.string());
        game.SetClock(CLOCK);
        game.RunSeconds(6);
        PlayerData* record = PlayerData::Instance();
        record->_tutorialState = 150;
        EXPECT_TRUE(record->Save());
        EXPECT_TRUE(record->Save());
        return Json::parse(record->ToJsonText());
    }
};

TEST_F(HostileSaveScenario, EachHostileSaveStartsPlaysAndQuitsCleanly) {
    const Json real = RealSave();
    ASSERT_EQ(real["_mapdataString"].size(), 400u);
    // One tile of the island turned into a farm of no food kind on a floor that does not exist.
    Json farm = real;
    farm["_mapdataString"][size_t(8 * 20 + 8)] = "8,8,-1.5,-1.5,0,2,,0,9,77,0,9,7,-1";

    std::vector<std::pair<std::string, Json>> saves;
    for (const HostileCase& c : CASES) {
        Json save = real;
        save.update(Json::parse(c.members));
        saves.push_back({c.name, save});
    }
    saves.push_back({"farm tile of no food kind", farm});

    for (size_t i = 0; i < saves.size(); ++i) {
        const auto& [name, save] = saves[i];
        SCOPED_TRACE(name);
        WriteBytes(SaveFile(), DataBank::EncodeFile(save.dump()));
        {
            HeadlessGame game(_dir.string());
            game.SetClock(CLOCK);
            game.RunSeconds(6);   // loaded, and a second of play
            game.LoseFocus();     // saved with the reminders
            game.GainFocus();
            game.RunSeconds(1);
            PlayerData* record = PlayerData::Instance();
            EXPECT_EQ(PlayerData::LoadFailure(), nullptr);
            for (int kind = 0; kind < Config::OBJ_SIZE; ++kind) EXPECT_GE(record->GetObjNum(kind), 0);
            EXPECT_GE(record->GetFoodNum(record->GetCurrentChoiceFood()), 0);
            if (i < std::size(CASES)) {
                const Json now = Json::parse(record->ToJsonText());
                const Json after = Json::parse(CASES[i].after);
                for (auto it = after.begin(); it != after.end(); ++it)
                    EXPECT_EQ(Prefix(now[it.key()], it.value()), it.value()) << it.key();
            } else {
                auto tile = record->GetMapData(8, 8);
                ASSERT_TRUE(tile);
                EXPECT_EQ(tile->type, MapData::TYPE_CLEARED);
                EXPECT_EQ(tile->floorType, 1);
            }
            game.Quit();
            EXPECT_FALSE(record->initFlg) << "the quit wrote the record";
        }
        // What the game wrote is in range: loading it again mends nothing.
        Log::StartCapture();
        PlayerData::ResetInstanceForTests();
        PlayerData::Instance();
        EXPECT_EQ(PlayerData::LoadFailure(), nullptr);
        EXPECT_FALSE(Log::CapturedContains("out of range")) << "the saved file still held a hostile value";
        PlayerData::ResetInstanceForTests();
    }
}
