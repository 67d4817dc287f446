// Player level and experience, the three currencies, the food store, decorative objects, and
// what each level unlocks.
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "game/core/Config.h"
#include "game/progress/PlayerData.h"

namespace {
// Unlock levels stop adding bunny kinds to the visitor draw after this level.
constexpr int LAST_RABIT_DRAW_LV = 23;
}   // namespace

// ------------------------------------------------------------------- level and experience

int PlayerData::GetLevel() const { return _lv; }
int PlayerData::GetExp() const { return _exp; }

int PlayerData::GetNextLvExp() const {
    // The formula below would ask 110 points at level 1, so the first level-up gets its own much
    // lower goal.
    if (_lv == 1) return 10;
    // 100 + 10 L ceil(L / 4); the quarter is taken in single precision.
    float quarters = std::ceil(static_cast<float>(_lv) * 0.25f);
    // The ceiling makes the goal jump once every four levels: level 4 needs 100 + 10 * 4 * 1 =
    // 140, level 5 needs 100 + 10 * 5 * 2 = 200.
    return static_cast<int>(100.0 + 10.0 * _lv * static_cast<double>(quarters));
}

void PlayerData::AddExp(int num) {
    Log::Line("AddExp num=" + std::to_string(num));
    _exp += num;
}

bool PlayerData::CanLvup() const { return _exp >= GetNextLvExp(); }

// Does not test the goal itself, so callers ask CanLvup first. Experience above the goal is
// dropped, not carried over: 25 points at level 1 become 0 at level 2.
void PlayerData::Lvup() {
    _exp = 0;
    if (_lv < MAX_LEVEL) _lv += 1;   // the level a record can hold; never reached in play
    Save();
}

// The counter holds how many level bonuses have been claimed, so the next one to claim is one
// higher. At level 3 with 1 claimed, this returns 2 and two claims are still open.
int PlayerData::GetReceiveBonusLv() const { return _receiveLvUpBonus + 1; }
void PlayerData::ReceiveLvUpBonus() { _receiveLvUpBonus += 1; }
bool PlayerData::CanReceiveLevelUpBonus() const { return _receiveLvUpBonus < _lv; }

// ------------------------------------------------------------------- currencies

void PlayerData::AddSilver(int64_t num) {
    int64_t s = _silver + num;
    // A cost larger than the balance is ignored as a whole: 30 silver with num -50 stays 30. The
    // caller gets no sign of it, so it has to compare the balance beforehand.
    if (s >= 0) _silver = s;
}
void PlayerData::AddGold(int64_t num) { _gold += num; }
void PlayerData::AddMoonCoin(int64_t num) { _moonCoin += num; }
int64_t PlayerData::GetSilver() const { return _silver; }
int64_t PlayerData::GetGold() const { return _gold; }
int64_t PlayerData::GetMoonCoin() const { return _moonCoin; }

// ------------------------------------------------------------------- food store

int PlayerData::GetFoodNum(int type) const { return _foodNum.at(size_t(type)); }

void PlayerData::AddFoodNum(int type, int num) {
    Log::Line("addfoodnum+++++++++++++++");
    _foodNum.at(size_t(type)) += num;
}

void PlayerData::DecFoodNum(int type, int num) {
    Log::Line("decfoodnum+++++++++++++++");
    _foodNum.at(size_t(type)) -= num;
}

int PlayerData::GetCurrentChoiceFood() const { return _currentChoiceFood; }
void PlayerData::SetCurrentChoiceFood(int no) { _currentChoiceFood = no; }

// ------------------------------------------------------------------- decorative objects

void PlayerData::AddObjNum(int type) { _objNum.at(size_t(type)) += 1; }

// Counts everything owned, placed or not. Achievement 9 reads this total.
int PlayerData::GetTotalObjNum() const {
    int total = 0;
    for (int n : _objNum) total += n;
    return total;
}

// The first call scans the whole map and counts all types at once; later calls read the cached
// counts. An empty cache is the signal to scan again.
int PlayerData::GetDeployObjectNum(int objType) {
    // A negative type would turn into a huge index in the cast below and make at() throw.
    if (objType < 0) return 0;
    if (_cacheDeplyObjNum.empty()) {
        _cacheDeplyObjNum.assign(Config::OBJ_SIZE, 0);
        for (int x = 0; x < Config::MAX_TILE_X; ++x) {
            for (int z = 0; z < Config::MAX_TILE_Z; ++z) {
                std::optional<MapData> map = GetMapData(x, z);
                if (!map) continue;
                Log::Line("map.objType  " + std::to_string(map->objType));
                // Tiles whose object type lies outside the table are skipped, so they cannot write
                // past the counts.
                if (map->objType >= 0 && map->objType < Config::OBJ_SIZE) _cacheDeplyObjNum[size_t(map->objType)] += 1;
            }
        }
    }
    return _cacheDeplyObjNum.at(size_t(objType));
}

// Must follow any change to the objects on the map, or GetDeployObjectNum and GetObjNum keep
// answering from the old layout.
void PlayerData::ClearDeployObjNumCache() { _cacheDeplyObjNum.clear(); }

// Gives the objects still free to place: 5 owned with 2 on the map gives 3.
int PlayerData::GetObjNum(int type) {
    // Leaves early so that a type nobody owns does not trigger the map scan.
    if (_objNum.at(size_t(type)) == 0) return 0;
    int placed = GetDeployObjectNum(type);
    Log::Line("GetObjNum type " + std::to_string(type) + " num " + std::to_string(placed));
    return _objNum[size_t(type)] - placed;
}

// ------------------------------------------------------------------- unlocks

std::vector<int> PlayerData::GetUnlockRabbit(int lv) {
    std::vector<int> kinds;
    for (size_t i = 0; i < Config::RABIT_UNLOCK_LV.size(); ++i)
        if (Config::RABIT_UNLOCK_LV[i] <= lv) kinds.push_back(int(i));
    return kinds;
}

// Joins the unlocked lists of every level up to lv, so a kind appears once per level since its
// unlock and early kinds weigh more in a draw. At lv 5, a kind unlocked at 2 appears 4 times and
// one unlocked at 5 once. Kinds unlocked above the cap never appear.
std::vector<int> PlayerData::GetAllUnlockRabbit(int lv) {
    std::vector<int> kinds;
    for (int l = 1; l <= std::min(lv, LAST_RABIT_DRAW_LV); ++l) {
        std::vector<int> at = GetUnlockRabbit(l);
        Log::Line("i *** " + std::to_string(l) + " rabit " + std::to_string(at.size()));
        kinds.insert(kinds.end(), at.begin(), at.end());
    }
    return kinds;
}

// Matches the level exactly, giving only the foods new at lv, whereas GetUnlockRabbit also
// includes those of lower levels.
std::vector<int> PlayerData::GetUnlockFarm(int lv) {
    std::vector<int> foods;
    for (size_t i = 0; i < Config::FOOD_UNLOCK_LV.size(); ++i)
        if (Config::FOOD_UNLOCK_LV[i] == lv) foods.push_back(int(i));
    return foods;
}

int PlayerData::GetUnlockFoodNum() const {
    return int(std::count_if(Config::FOOD_UNLOCK_LV.begin(), Config::FOOD_UNLOCK_LV.end(),
                             [this](int unlock) { return _lv >= unlock; }));
}

bool PlayerData::IsUnlockClearing(int lv) {
    return std::find(Config::CLEARING_UNLOCK_LV.begin(), Config::CLEARING_UNLOCK_LV.end(), lv) !=
           Config::CLEARING_UNLOCK_LV.end();
}

// The loop stops at the first unlock above lv, so the table must stay in ascending order. An
// unlock at level 1 adds 5 and each later one 10: with two unlocks reached, the first at level 1,
// the size is 15.
int PlayerData::GetMaxClearingSize(int lv) {
    int size = 0;
    for (int unlock : Config::CLEARING_UNLOCK_LV) {
        if (unlock > lv) break;
        size += unlock == 1 ? 5 : 10;
    }
    return size;
}

// Each unlock level reached adds one slot; the order of the table does not matter here.
int PlayerData::GetMaxGrazingSize(int lv) {
    return int(std::count_if(Config::GRAZING_UNLOCK_LV.begin(), Config::GRAZING_UNLOCK_LV.end(),
                             [lv](int unlock) { return unlock <= lv; }));
}
