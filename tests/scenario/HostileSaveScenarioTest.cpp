// Save files with values no game writes (edited, damaged or from a faulty build): each one
// starts, plays, saves and quits cleanly, and the file it leaves behind loads with nothing left
// to mend.
#include <nlohmann/json.hpp>
#include <string>

#include "app/startup/HeadlessGame.h"
#include "engine/core/Random.h"
#include "engine/platform/SystemLanguage.h"
#include "game/core/Config.h"
#include "game/farm/TileManager.h"
#include "tests/persistence/SaveTestEnv.h"

namespace {
using Json = nlohmann::ordered_json;
constexpr const char* CLOCK = "2026-12-23T20:30:00+09:00";   // 1798025400 in Unix seconds

// Members laid over a returning player's save, and what the record holds for them once the
// game has loaded it. A list is compared on the elements given.
struct HostileSave {
    const char* name;
    const char* members;
    const char* after;
};

void PrintTo(const HostileSave& save, std::ostream* os) { *os << save.name; }

const HostileSave SAVES[] = {
    {"ChosenFoodPastTheLastKind", R"({"_currentChoiceFood": 999})", R"({"_currentChoiceFood": 0})"},
    {"ChosenFoodBelowZero", R"({"_currentChoiceFood": -7})", R"({"_currentChoiceFood": 0})"},
    // The balloon timer has run out, so the first frame picks a grazing kind for a balloon.
    {"GrazingBunnyOfNoKind", R"({"_grazingTypes": [1000, 1000, -1, -1, -1, -1, -1, -1, -1, -1], "_balloonTime": 0})",
     R"({"_grazingTypes": [-1, -1]})"},
    {"LongestLevelAndExperience", R"({"_lv": 2147483647, "_exp": 2147483647, "_receiveLvUpBonus": 2147483647})",
     R"({"_lv": 9999, "_receiveLvUpBonus": 9999})"},
    {"AchievementStagesOutOfRange", R"({"_achivementLvs": [-3, -1, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]})",
     R"({"_achivementLvs": [0, 0, 5]})"},
    {"PlacedObjectsCacheOfTheWrongLength", R"({"_cacheDeplyObjNum": [1, 2, 3]})", R"({"_cacheDeplyObjNum": []})"},
    // Focus loss schedules the hunger reminder from every owned kind.
    {"MoreOwnedKindsThanTheGameHas",
     R"({"_charaStatus": [2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2]})",
     R"({"_charaStatus": [2]})"},
    {"TimesAtTheEndsOf32Bits", R"({"_spawnTime": 2147483647, "_foodTime": [1798025000], "_feverTime": -2147483648})",
     R"({"_spawnTime": 120, "_foodTime": [1798025000], "_feverTime": 0})"},
    {"EverythingElseOutOfRange",
     R"({"_loginBonusDay": 99, "_nextSpawnType": [55], "_huntFoodType": [40], "_huntFoodNum": [1000000],
         "_hungryNum": [5000], "_moodNum": [-5], "_heartLevel": [0], "_balloonTypes": [9],
         "_silver": 9223372036854775807, "_gold": -9223372036854775808, "_tutorialState": 100000,
         "_bgmVol": -1000, "_seVol": 40, "_lang": 7, "_baitStackString": ["99,1,2,3,0,0,0,1,5", "junk"]})",
     R"({"_loginBonusDay": 0, "_nextSpawnType": [0], "_huntFoodType": [-1], "_huntFoodNum": [-1],
         "_hungryNum": [100], "_moodNum": [0], "_heartLevel": [1],
         "_silver": 1000000000000000, "_gold": -1000000000000000, "_tutorialState": 150,
         "_bgmVol": -80.0, "_seVol": 0.0, "_lang": 10, "_baitStackString": []})"},
    // A home tile as a farm of no food kind on a floor model that does not exist: the island shows
    // cleared land there and the entry stays as it was until the player builds on the tile.
    {"FarmTileOfNoFoodKind", R"({"_mapdataString": ["8,8,-1.5,-1.5,0,2,,0,9,77,0,9,7,-1"]})",
     R"({"_mapdataString": ["8,8,-1.5,-1.5,0,2,,0,9,77,0,9,7,-1"]})"},
};

// A returning player past the tutorial: the home block cleared, bushes everywhere else, every
// tile in its entry.
Json ReturningPlayer() {
    PlayerData r;
    r.Init();
    r._lang = 10;
    r._tutorialState = Config::TUTORIAL_END_NUM;
    r._showOpening = true;
    for (int x = 0; x < Config::MAX_TILE_X; ++x)
        for (int z = 0; z < Config::MAX_TILE_Z; ++z) {
            MapData tile;
            tile.objx = tile.objz = -1.5f;
            bool home = TileManager::IsHome(x, z);
            tile.type = home ? MapData::TYPE_CLEARED : MapData::TYPE_UNCLEARED;
            tile.name = home ? "" : "Prefabs/SM_Env_Bush_01";
            r.SetMapData(x, z, tile);
        }
    return Json::parse(r.ToJsonText());
}

// The first elements of a list member, as many as `like` has.
Json Prefix(Json value, const Json& like) {
    if (value.is_array() && like.is_array() && !like.empty() && value.size() > like.size())
        value.erase(value.begin() + std::ptrdiff_t(like.size()), value.end());
    return value;
}
}   // namespace

class HostileSaveScenario : public SaveTestEnv, public ::testing::WithParamInterface<HostileSave> {};

TEST_P(HostileSaveScenario, StartsPlaysAndQuitsCleanly) {
    const HostileSave& c = GetParam();
    Json save = ReturningPlayer();
    const Json hostile = Json::parse(c.members);
    for (auto it = hostile.begin(); it != hostile.end(); ++it) {
        if (it.key() != "_mapdataString") {
            save[it.key()] = it.value();
            continue;
        }
        // A tile entry takes the place of the island's entry for its tile.
        for (const Json& entry : it.value()) {
            int32_t x = 0, z = 0;
            ASSERT_TRUE(MapData::EntryPosition(entry.get<std::string>(), x, z));
            save["_mapdataString"][size_t(x * Config::MAX_TILE_Z + z)] = entry;
        }
    }
    WriteBytes(SaveFile(), DataBank::EncodeFile(save.dump()));

    SystemLanguage::Set(SystemLanguage::English);
    {
        Random::Seed(5);
        HeadlessGame game(_dir.string());
        game.SetClock(CLOCK);
        game.RunSeconds(5.5f);   // loaded, and a moment of play
        game.LoseFocus();        // saved, with the reminders
        game.GainFocus();
        game.RunSeconds(0.5f);
        PlayerData* record = PlayerData::Instance();
        EXPECT_EQ(PlayerData::LoadFailure(), nullptr);
        for (int kind = 0; kind < Config::OBJ_SIZE; ++kind) EXPECT_GE(record->GetObjNum(kind), 0);

        const Json now = Json::parse(record->ToJsonText());
        const Json after = Json::parse(c.after);
        for (auto it = after.begin(); it != after.end(); ++it) {
            if (it.key() == "_mapdataString") {
                auto tile = record->GetMapData(8, 8);
                ASSERT_TRUE(tile);
                EXPECT_EQ(tile->ToEntry(8, 8), it.value()[0]);
                continue;
            }
            EXPECT_EQ(Prefix(now[it.key()], it.value()), it.value()) << it.key();
        }
        game.Quit();
        EXPECT_FALSE(record->initFlg);
    }

    // What the game wrote is in range: loading it again mends nothing.
    Log::StartCapture();
    PlayerData::ResetInstanceForTests();
    PlayerData::Instance();
    EXPECT_EQ(PlayerData::LoadFailure(), nullptr);
    EXPECT_FALSE(Log::CapturedContains("out of range")) << "the saved file still holds a hostile value";
}

INSTANTIATE_TEST_SUITE_P(Saves, HostileSaveScenario, ::testing::ValuesIn(SAVES),
                         [](const ::testing::TestParamInfo<HostileSave>& info) { return std::string(info.param.name); });
