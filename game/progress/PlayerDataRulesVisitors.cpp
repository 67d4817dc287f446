// The visitor stand: food set out, the drawn visitor kind, its arrival, stay and leaving, the
// gift it leaves, and the stand's decorations.
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/core/UnixTime.h"
#include "game/progress/PlayerData.h"

namespace {
constexpr int LEAVING_SEC = 10;   // the visitor is leaving in the last seconds of its stay
constexpr int ENTRY_ANIMATION_SEC = 5;
constexpr int REDUCED_TIME_MIN_SEC = 60;   // the offer to call the visitor at once needs more than this
constexpr int GOLD_GIFT = -1;              // gift price meaning 30 gold

template <typename T>
T& At(std::vector<T>& list, int i) {
    return list.at(size_t(i));
}
template <typename T>
const T& At(const std::vector<T>& list, int i) {
    return list.at(size_t(i));
}

// Copies of a kind in the draw for each time it is listed, by the amount of food set out.
int RarityWeight(int num, int rarity) {
    switch (num) {
        case 50: return rarity == 1 ? 25 : rarity == 2 ? 40 : 35;
        case 10: return rarity == 1 ? 35 : rarity == 2 ? 50 : 15;
        default: return rarity == 1 ? 80 : rarity == 2 ? 19 : 1;
    }
}
// Extra copies of a kind for each of its liked foods that is the food set out.
int LikedFoodWeight(int num) { return num == 50 ? 30 : num == 10 ? 20 : 10; }
}   // namespace

void PlayerData::StartFoodTime(int no, int foodType, int num) {
    _spawnTime = Random::Range(Config::MIN_SPAWN_TIME, Config::MAX_SPAWN_TIME);
    SetNextSpawnType(no, foodType, num);
    At(_foodTime, no) = UnixTime::Now();
    At(_huntFoodType, no) = foodType;
    At(_huntFoodNum, no) = num;
    At(_receivedGift, no) = -1;
    int r = Random::Range(0, 10);
    Log::Line("*************** rand " + std::to_string(r));
    At(_giftPrice, no) = r < 3 ? GOLD_GIFT : _lv * 100;
    Save();
}

std::vector<int> PlayerData::GetNextSpawnCandidates(int foodType, int num) const {
    std::vector<int> unlocks = GetAllUnlockRabbit(_lv);
    Log::Line("unlocks *** " + std::to_string(unlocks.size()));
    std::vector<int> candidates;
    for (int kind : unlocks) {
        candidates.insert(candidates.end(), size_t(RarityWeight(num, GameManager::GetRarity(kind))), kind);
        for (int food : GameManager::GetLikeFood(kind))
            if (food == foodType) candidates.insert(candidates.end(), size_t(LikedFoodWeight(num)), kind);
    }
    Log::Line("nextTypes.Count***** " + std::to_string(candidates.size()));
    return candidates;
}

void PlayerData::SetNextSpawnType(int no, int foodType, int num) {
    std::vector<int> candidates = GetNextSpawnCandidates(foodType, num);
    At(_nextSpawnType, no) = candidates.at(size_t(Random::Range(0, int(candidates.size()))));
}

int PlayerData::GetNextSpawnType(int no) const {
    if (_tutorialState < Config::TUTORIAL_END_NUM) return 1;
    return At(_nextSpawnType, no);
}

// Every wait of the stand reads the food time through here, so one left far ahead by a clock set
// back restarts the visitor's wait from now.
int PlayerData::GetFoodTime(int no) const { return UnixTime::ForWait(At(_foodTime, no)); }
int PlayerData::GetHuntFoodType(int no) const { return At(_huntFoodType, no); }
int PlayerData::GetHuntFoodNum(int no) const { return At(_huntFoodNum, no); }
int PlayerData::GetSpawnTime() const { return _spawnTime; }

int PlayerData::GetStayTime() const {
    switch (GameManager::GetRarity(At(_nextSpawnType, 0))) {
        case 3: return 1800;
        case 2: return 2700;
        default: return 3600;
    }
}

int PlayerData::GetSpawnSec(int no) const {
    int sec = GetFoodTime(no) + _spawnTime - UnixTime::Now();
    // A clock set back before the food was set out counts as no time passed: the wait never
    // grows beyond the one drawn.
    if (GetFoodTime(no) > 0) sec = std::min(sec, _spawnTime);
    return sec;
}

bool PlayerData::HaveSpawnChara(int no) const {
    int arrival = GetFoodTime(no) + _spawnTime;
    int now = UnixTime::Now();
    return arrival < now && now < arrival + GetStayTime();
}

bool PlayerData::HaveFood(int no) const {
    return !HaveSpawnChara(no) && UnixTime::Now() - Config::REMOVE_FOOD_TIME < GetFoodTime(no);
}

bool PlayerData::IsShowEntryAnimation(int no) const {
    int d = UnixTime::Now() - (GetFoodTime(no) + _spawnTime);
    Log::Line("entry time " + std::to_string(d));
    return d < ENTRY_ANIMATION_SEC;
}

bool PlayerData::LeavingSpawnChara(int no) const {
    if (GetFoodTime(no) <= 0) return false;
    int left = GetFoodTime(no) + _spawnTime + GetStayTime() - UnixTime::Now();
    return 0 <= left && left <= LEAVING_SEC;
}

bool PlayerData::LeavedSpawnChara(int no) const {
    return GetFoodTime(no) > 0 && UnixTime::Now() >= GetFoodTime(no) + _spawnTime + GetStayTime();
}

bool PlayerData::IsShowReducedTime() const {
    return GetFoodTime(0) != 0 && UnixTime::Now() - GetFoodTime(0) - _spawnTime < -REDUCED_TIME_MIN_SEC;
}

void PlayerData::ResetSpawnTime(int no) { _spawnTime = UnixTime::Now() - GetFoodTime(no); }
void PlayerData::ResetFoodTime(int no) { At(_foodTime, no) = 0; }

int PlayerData::ReceivedGift(int no) const { return At(_receivedGift, no); }
bool PlayerData::CanReceiveGift(int no) const { return At(_receivedGift, no) == 0; }
void PlayerData::SetGift(int no, int status) { At(_receivedGift, no) = status; }
int PlayerData::GetGiftPrice(int no) const { return At(_giftPrice, no); }

bool PlayerData::CanCreateHuntCustom(int no) const {
    if (no < 0 || no >= Config::HUNT_CUSTOM_SIZE) return false;
    return At(_huntCustom, no) == 0 && _lv >= Config::HUNT_CUSTOM_LVS[size_t(no)];
}

void PlayerData::CreateHuntCustom(int no) { At(_huntCustom, no) = 1; }
bool PlayerData::IsInstalledHuntCustom(int no) const { return At(_huntCustom, no) == 1; }
