// The catalogue lookups, with no scene: model paths, names, liked foods, speeds, talk lines in
// the player's language, prices and heart colours.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "game/core/GameManager.h"
#include "tests/persistence/SaveTestEnv.h"

namespace {
// Small in-memory tables, so the names, foods and talk lines expected in these tests can be traced
// to the rows in SetUp.
class LookupsTest : public SaveTestEnv {
protected:
    void SetUp() override {
        SaveTestEnv::SetUp();
        GameTables tables;
        // Food names are given for 7, 0 and 2 alone, which are the foods that r_1 likes.
        tables.localize.LoadText(
            "key,ja,en,zhtw\n"
            "recommend,おすすめ,Recommended,推薦\n"
            "usa_1,ぴょん,Hopper,跳跳\n"
            "food_0,にんじん,Carrot,紅蘿蔔\n"
            "food_2,りんご,Apple,蘋果\n"
            "food_7,くり,Chestnut,栗子\n",
            "test Localize");
        // The like cell is quoted because it holds commas itself. The space in "7,0, 2" is one the
        // lookup has to accept. The list in r_2 is malformed on purpose: loading takes it as plain
        // text, and the error comes when the list is asked for.
        tables.parameter.LoadText(
            "key,like,likeSpeed,rarity\n"
            "r_1,\"7,0, 2\",7,2\n"
            "r_2,\"3,x\",4,1\n",
            "test Parameter");
        tables.talk.LoadText(
            "key,image1,image2,talk_ja,a1_ja,a2_ja,talk_en,a1_en,a2_en,talk_zhtw,a1_zhtw,a2_zhtw\n"
            "3_0,yes,no,こんにちは,はい,いいえ,Hello,Yes,No,你好,是,不\n",
            "test Talk");
        GameManager::SetTables(std::move(tables));
        // English is the starting language, so a test that expects another one must set it first.
        PlayerData::Instance()->SetLang(Localize::LANG_ENGLISH);
    }
    void TearDown() override {
        // A test may leave a manager in the scene, so the engine is reset before the save
        // environment is taken down.
        Engine::Reset();
        SaveTestEnv::TearDown();
    }
};

TEST_F(LookupsTest, ModelPaths) {
    struct Case {
        std::function<std::string(int)> path;
        int kind;
        const char* expected;
    };
    // Kinds are padded to at least two digits: 3 becomes 03, 12 stays as it is, and 100 keeps its
    // three digits instead of being cut.
    for (const Case& c :
         {Case{GameManager::GetPlayerModelName, 3, "Player/usa_03"},
          Case{GameManager::GetPlayerModelName, 19, "Player/usa_19"}, Case{GameManager::GetFoodModelName, 0, "esa/esa_00"},
          Case{GameManager::GetPlantModelName, 12, "esa/pesa_12"}, Case{GameManager::GetTreeModelName, 7, "esa/wesa_07"},
          Case{GameManager::GetTreeModelName, 100, "esa/wesa_100"}})
        EXPECT_EQ(c.path(c.kind), c.expected);
}

TEST_F(LookupsTest, BunnyNames) {
    PlayerData* pd = PlayerData::Instance();
    // -1 is no bunny: it gives the "recommend" row in the player's language.
    EXPECT_EQ(GameManager::GetPlayerName(-1), "Recommended");
    EXPECT_EQ(GameManager::GetPlayerName(1), "???");   // never met
    pd->SetCharaStatus(1, 1);                          // met as a visitor: its default name
    EXPECT_EQ(GameManager::GetPlayerName(1), "Hopper");
    pd->SetCharaName(1, "Bun");
    EXPECT_EQ(GameManager::GetPlayerName(1), "Bun");
    pd->SetLang(Localize::LANG_JAPANESE);
    // An empty name counts as no name, so the lookup goes back to the default in usa_1, now read
    // from the ja column because the language has changed.
    pd->SetCharaName(1, "");
    EXPECT_EQ(GameManager::GetPlayerName(1), "ぴょん");
}

TEST_F(LookupsTest, LikedFoodsAndSpeeds) {
    // The foods keep the order of the table cell and are not sorted.
    EXPECT_EQ(GameManager::GetLikeFood(1), (std::vector<int>{7, 0, 2}));
    // One name per line in that same order, with no line break after the last: 7, 0, 2 gives
    // Chestnut, Carrot, Apple.
    EXPECT_EQ(GameManager::GetLikeFoodName(1), "Chestnut\nCarrot\nApple");
    EXPECT_TRUE(GameManager::IsLikeFood(1, 0));
    EXPECT_FALSE(GameManager::IsLikeFood(1, 3));
    // Food 7 is in the liked list, so the answer is the row's likeSpeed, which also happens to be
    // 7.
    EXPECT_EQ(GameManager::GetSpeed(1, 7), 7);
    EXPECT_EQ(GameManager::GetSpeed(1, 3), 3);   // not liked: 3 whatever its likeSpeed
    EXPECT_EQ(GameManager::GetRarity(1), 2);
    EXPECT_THROW(GameManager::GetLikeFood(2), TableError);   // "3,x" is not a list of integers
    EXPECT_THROW(GameManager::GetRarity(5), TableError);     // no row
}

TEST_F(LookupsTest, TalkInThePlayersLanguage) {
    struct Case {
        int lang;
        const char *talk, *a1, *a2;
    };
    // 22 reads the ja columns, 41 the zhtw ones and 10 the en ones. 23 has no columns of its own
    // and falls back to English.
    for (Case c : {Case{22, "こんにちは", "はい", "いいえ"}, Case{41, "你好", "是", "不"}, Case{10, "Hello", "Yes", "No"},
                   Case{23, "Hello", "Yes", "No"}}) {
        PlayerData::Instance()->SetLang(c.lang);
        TalkString s = GameManager::GetTalkString(3, 0);
        EXPECT_EQ(s.talk, c.talk) << c.lang;
        EXPECT_EQ(s.a1, c.a1) << c.lang;
        EXPECT_EQ(s.a2, c.a2) << c.lang;
        EXPECT_EQ(s.image1, "yes");
        EXPECT_EQ(s.image2, "no");
        // The key is not passed on: the caller gets the texts and images only.
        EXPECT_TRUE(s.key.empty());
    }
    EXPECT_THROW(GameManager::GetTalkString(3, 1), TableError);
}

TEST_F(LookupsTest, Prices) {
    EXPECT_EQ(GameManager::GetClearingPrice(), 1000);   // nothing cleared beyond the home block
    EXPECT_EQ(GameManager::GetCreateFarmPrice(0), 100);
    // For food kind 0 the price grows by 100 a level: 200 at level 1 and 500 at level 4.
    for (int lv = 1; lv <= 4; ++lv) EXPECT_EQ(GameManager::GetLvupFarmPrice(0, lv), 100 * (lv + 1));
    EXPECT_EQ(GameManager::GetCreateFarmPrice(18), 5100);
    // The price scales with the opening level: 100 * 12 * (2 + 1) = 3600.
    EXPECT_EQ(GameManager::GetLvupFarmPrice(3, 2), 3600);   // food kind 3 opens at level 12
    EXPECT_EQ(GameManager::GetObjPrice(12), 215);
    EXPECT_EQ(GameManager::GetObjPrice(0), 150);
}

TEST_F(LookupsTest, HeartColours) {
    struct Case {
        int lv;
        glm::u8vec4 colour;
    };
    // Level 0 shares the colour of level 5, not that of level 1.
    for (Case c : {Case{1, {132, 177, 198, 255}}, Case{2, {132, 208, 177, 255}}, Case{3, {255, 189, 86, 255}},
                   Case{4, {255, 131, 102, 255}}, Case{5, {255, 91, 91, 255}}, Case{0, {255, 91, 91, 255}}})
        EXPECT_EQ(GameManager::GetHeartColor(c.lv), c.colour) << c.lv;
}

TEST_F(LookupsTest, AManagerInTheSceneHoldsTheSharedTables) {
    GameManager* manager = SceneObject::Create("GameManager")->AddComponent<GameManager>();
    EXPECT_EQ(GameManager::Instance(), manager);
    // Addresses are compared, not contents: the component must point at the shared tables and not
    // at copies of them.
    EXPECT_EQ(manager->_localize, &GameManager::Tables().localize);
    EXPECT_EQ(manager->_paramter, &GameManager::Tables().parameter);
    EXPECT_EQ(manager->_talk, &GameManager::Tables().talk);
    EXPECT_EQ(manager->_localize->GetString("food_2", Localize::LANG_ENGLISH), "Apple");
}
}   // namespace
