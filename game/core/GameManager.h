#pragma once
// The game's manager, one per farm scene. It holds the three data tables and answers every
// catalogue question of the game: model paths, names, liked foods, speeds, rarities, talk lines,
// prices and heart colours.
//
// The lookups are static: they read the shared tables (loaded from the assets on first use) and
// the player record, so they work with no scene loaded and no GameManager object, in tools and
// tests as in the running game.
#include <memory>
#include <string>
#include <vector>

#include <glm/ext/vector_uint4_sized.hpp>

#include "engine/core/SingletonComponent.h"
#include "game/core/GameTables.h"
#include "game/core/TalkString.h"

class GameManager : public SingletonComponent<GameManager> {
public:
    GameManager();

    // ---------------------------------------------------------------- data tables

    // The tables every lookup reads: loaded from the assets on first use, then kept.
    static GameTables& Tables();
    // Replaces the shared tables (tools, tests). A GameManager made before keeps the old ones.
    static void SetTables(GameTables tables);
    // Forgets the shared tables; the next lookup loads them from the assets again.
    static void ResetTables();

    // This manager's tables (the shared ones when it was made).
    Localize* _localize = nullptr;
    Parameter* _paramter = nullptr;
    Talk* _talk = nullptr;

    // ---------------------------------------------------------------- lookups
    // (GameManagerLookups.cpp)

    // Model templates of a kind: "Player/usa_03", "esa/esa_03", "esa/pesa_03", "esa/wesa_03".
    static std::string GetPlayerModelName(int type);
    static std::string GetFoodModelName(int type);
    static std::string GetPlantModelName(int type);   // the food's field plant
    static std::string GetTreeModelName(int type);    // the food's tree

    // A bunny kind's name: -1 "recommend"; a kind never met "???"; the name the player gave it;
    // else its default name ("usa_" + kind).
    static std::string GetPlayerName(int type);
    static std::string GetFoodName(int type);          // "food_" + kind
    static std::string GetLikeFoodName(int type);      // names of the liked foods, one a line
    // The text of `name` in the player's language.
    static std::string GetString(const std::string& name);
    // Talk line `no` of kind `type` (row "type_no") in the player's language.
    static TalkString GetTalkString(int type, int no);

    // Bunny kind parameters (row "r_" + kind of the Parameter table).
    static std::vector<int> GetLikeFood(int type);     // liked food kinds, in table order
    static bool IsLikeFood(int type, int foodType);
    static int GetSpeed(int type, int foodNo);         // likeSpeed for a liked food, else 3
    static int GetRarity(int type);                    // 1..3, 3 the rarest

    // Prices. Clearing and farms in silver, objects in moon coins.
    static int GetClearingPrice();
    static int GetCreateFarmPrice(int foodType);
    static int GetLvupFarmPrice(int foodType, int farmLv);
    static int GetObjPrice(int type);

    // Colour (alpha 255) of the heart gauge of a bunny at heart level lv.
    static glm::u8vec4 GetHeartColor(int lv);

private:
    std::shared_ptr<GameTables> _tables;   // keeps this manager's tables alive
};
