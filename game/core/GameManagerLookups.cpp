// The catalogue: model paths, names, bunny kind parameters, talk lines, prices, heart colours.
// Everything is read from the tables and the player record on each call; nothing is cached.
#include <charconv>
#include <cstdlib>

#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/farm/TileManager.h"
#include "game/progress/PlayerData.h"

namespace {
// "{0:D2}": at least two digits, a "-" before negative numbers.
std::string TwoDigits(int n) {
    std::string digits = std::to_string(std::abs(static_cast<long long>(n)));
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return n < 0 ? "-" + digits : digits;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// A whole number of a Parameter row; anything else is a fault of the table.
int ParseInt(std::string_view text, const std::string& key, const char* field) {
    std::string_view t = Trim(text);
    int value = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (t.empty() || ec != std::errc() || end != t.data() + t.size())
        throw TableError("Parameter table: " + std::string(field) + " of " + key + " is not a whole number: \"" +
                         std::string(text) + "\"");
    return value;
}

ParameterParam& KindRow(int type) { return GameManager::Tables().parameter.GetParam("r_" + std::to_string(type)); }
}   // namespace

// ------------------------------------------------------------------- model templates

std::string GameManager::GetPlayerModelName(int type) { return "Player/usa_" + TwoDigits(type); }
std::string GameManager::GetFoodModelName(int type) { return "esa/esa_" + TwoDigits(type); }
std::string GameManager::GetPlantModelName(int type) { return "esa/pesa_" + TwoDigits(type); }
std::string GameManager::GetTreeModelName(int type) { return "esa/wesa_" + TwoDigits(type); }

// ------------------------------------------------------------------- names and texts

std::string GameManager::GetPlayerName(int type) {
    if (type == -1) return GetString("recommend");
    PlayerData* record = PlayerData::Instance();
    if (record->GetCharaStatus(type) == 0) return "???";
    const std::string& given = record->GetCharaName(type);
    if (!given.empty()) return given;
    return GetString("usa_" + std::to_string(type));
}

std::string GameManager::GetFoodName(int type) { return GetString("food_" + std::to_string(type)); }

std::string GameManager::GetLikeFoodName(int type) {
    std::string names;
    for (int food : GetLikeFood(type)) {
        if (!names.empty()) names += '\n';
        names += GetFoodName(food);
    }
    return names;
}

std::string GameManager::GetString(const std::string& name) { return Tables().localize.GetString(name); }

TalkString GameManager::GetTalkString(int type, int no) {
    const Talk::Param& row = Tables().talk.GetParam(std::to_string(type) + "_" + std::to_string(no));
    return TalkString::FromParam(row, PlayerData::Instance()->GetLang());
}

// ------------------------------------------------------------------- bunny kind parameters

namespace {
// Walks a kind's like list ("3,7,12") in place until `visit` answers true; answers whether it did.
template <class Visit>
bool AnyLikeFood(const ParameterParam& row, Visit&& visit) {
    std::string_view rest = row.like;
    while (true) {
        const size_t comma = rest.find(',');
        if (visit(ParseInt(rest.substr(0, comma), row.key, "like"))) return true;
        if (comma == std::string_view::npos) return false;
        rest.remove_prefix(comma + 1);
    }
}
}   // namespace

std::vector<int> GameManager::GetLikeFood(int type) {
    std::vector<int> foods;
    AnyLikeFood(KindRow(type), [&](int food) {
        foods.push_back(food);
        return false;
    });
    return foods;
}

// Asked at every meal: reads the list in place and builds nothing.
bool GameManager::IsLikeFood(int type, int foodType) {
    return AnyLikeFood(KindRow(type), [foodType](int food) { return food == foodType; });
}

int GameManager::GetSpeed(int type, int foodNo) {
    if (!IsLikeFood(type, foodNo)) return 3;
    const ParameterParam& row = KindRow(type);
    return ParseInt(row.likeSpeed, row.key, "likeSpeed");
}

int GameManager::GetRarity(int type) {
    const ParameterParam& row = KindRow(type);
    return ParseInt(row.rarity, row.key, "rarity");
}

// ------------------------------------------------------------------- prices

int GameManager::GetClearingPrice() {
    // Tiles cleared beyond the home block; none before the island is built.
    const TileManager* tiles = TileManager::InstanceOrNull();
    int clearingSize = tiles ? tiles->GetClearingSize() : 0;
    return clearingSize * 1000 + 1000;
}

int GameManager::GetCreateFarmPrice(int foodType) { return GetLvupFarmPrice(foodType, 0); }

int GameManager::GetLvupFarmPrice(int foodType, int farmLv) {
    return (farmLv * 100 + 100) * Config::FOOD_UNLOCK_LV.at(static_cast<size_t>(foodType));
}

int GameManager::GetObjPrice(int type) { return Config::OBJ_UNLOCK_LV.at(static_cast<size_t>(type)) * 5; }

// ------------------------------------------------------------------- heart colours

glm::u8vec4 GameManager::GetHeartColor(int lv) {
    switch (lv) {
        case 1: return {132, 177, 198, 255};
        case 2: return {132, 208, 177, 255};
        case 3: return {255, 189, 86, 255};
        case 4: return {255, 131, 102, 255};
        default: return {255, 91, 91, 255};
    }
}
