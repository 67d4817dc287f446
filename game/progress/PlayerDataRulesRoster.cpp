// The bunny roster: who is met and owned, names, fullness and mood falling with time, hearts
// and heart levels, interaction counts, grazing slots and the want balloons.
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Leaderboard.h"
#include "game/core/Config.h"
#include "game/core/UnixTime.h"
#include "game/progress/PlayerData.h"

namespace {
constexpr int MOOD_MINUS_SEC = 180;   // seconds per point of mood lost
constexpr int HUNGRY_MISSION = 7;     // daily mission: a bunny fed above 49
constexpr int HEART_MISSION = 3;      // daily mission: heart points given to owned bunnies

// Seconds from a stored time to now. A clock set back before the stored time counts as no time
// passed, so nothing stored grows back.
int Elapsed(int32_t& since) { return std::max(0, UnixTime::Now() - UnixTime::ForWait(since)); }

template <typename T>
T& At(std::vector<T>& list, int i) {
    return list.at(size_t(i));
}
template <typename T>
const T& At(const std::vector<T>& list, int i) {
    return list.at(size_t(i));
}
}   // namespace

// ------------------------------------------------------------------- roster

int PlayerData::GetCharaStatus(int type) const { return type == -1 ? 0 : At(_charaStatus, type); }

void PlayerData::SetCharaStatus(int type, int status) {
    At(_charaStatus, type) = status;
    if (status == 2) {
        At(_heart, type) = 0;
        At(_dateOfAcceptance, type) = UnixTime::Now();
        // Saved with the new status, so the file never holds the reset hearts of a bunny that
        // joined without the joining itself.
        Save();
    }
    // The roster view rebuilds the kind here (GameManager::CharaListRecreate) once it exists.
}

int PlayerData::GetHaveCharactorNum() const { return int(std::count(_charaStatus.begin(), _charaStatus.end(), 2)); }

const std::string& PlayerData::GetCharaName(int type) const { return At(_charaName, type); }
void PlayerData::SetCharaName(int type, const std::string& name) { At(_charaName, type) = name; }
int PlayerData::GetDateOfAcceptance(int type) const { return At(_dateOfAcceptance, type); }

// ------------------------------------------------------------------- fullness and mood

int PlayerData::GetHungryNum(int type) const { return GetHungryNumAt(type, UnixTime::Now()); }

int PlayerData::GetHungryNumAt(int type, int32_t at) const {
    const int32_t since = UnixTime::ForWait(At(_hungryTime, type));
    return std::max(0, At(_hungryNum, type) - std::max(0, at - since) / Config::HUNGRY_MINUS_SEC);
}

void PlayerData::AddHungry(int type, int num) {
    Log::Line("AddHungry type=" + std::to_string(type) + " num=" + std::to_string(num));
    int v = GetHungryNum(type) + num;
    At(_hungryNum, type) = v;
    if (v > 49) AddDailyMissionValue(HUNGRY_MISSION, 1);
    if (v > MAX_NEED) At(_hungryNum, type) = MAX_NEED;
    At(_hungryTime, type) = UnixTime::Now();
}

int PlayerData::GetMoodNum(int type) const {
    return std::max(0, At(_moodNum, type) - Elapsed(At(_moodTime, type)) / MOOD_MINUS_SEC);
}

void PlayerData::AddMood(int type, int num) {
    Log::Line("AddMood type=" + std::to_string(type) + " num=" + std::to_string(num));
    At(_moodNum, type) = std::min(MAX_NEED, GetMoodNum(type) + num);
    At(_moodTime, type) = UnixTime::Now();
}

int PlayerData::GetNotificationHugrySec() const {
    int highest = 0;
    // Only the kinds of the game: a file may carry a longer status list than the needs lists.
    for (int i = 0; i < Config::CHARA_SIZE && i < int(_charaStatus.size()); ++i)
        if (_charaStatus[size_t(i)] == 2) highest = std::max(highest, GetHungryNum(i));
    if (highest < 50) return 0;
    return (highest - 51) * Config::HUNGRY_MINUS_SEC;
}

// ------------------------------------------------------------------- hearts and interactions

int PlayerData::GetHeart(int type) const { return At(_heart, type); }
int PlayerData::GetHeartLevel(int type) const { return At(_heartLevel, type); }

int PlayerData::NextHeart(int type) const {
    // level x 100 x 2.3 in single precision, rounded down: 230, 460, 690, 920.
    return static_cast<int>(static_cast<float>(GetHeartLevel(type) * 100) * 2.3f);
}

void PlayerData::AddHeart(int type, int num) {
    if (GetHeartLevel(type) >= MAX_HEART_LV) return;
    At(_heart, type) += num;
    if (GetCharaStatus(type) != 2) return;   // visitors collect points but never level
    AddDailyMissionValue(HEART_MISSION, num);
    int next = NextHeart(type);
    Log::Line("AddHeart type=" + std::to_string(type) + " num=" + std::to_string(At(_heart, type)) + " nextHeart " +
              std::to_string(next));
    if (At(_heart, type) >= next) {
        At(_heartLevel, type) += 1;
        At(_heart, type) = 0;   // points above the threshold are dropped
    }
}

int PlayerData::GetMaxHeartLevelNum() const {
    return int(std::count_if(_heartLevel.begin(), _heartLevel.end(), [](int lv) { return lv > 4; }));
}

int PlayerData::GetPlusNum(int type) const {
    int plus = static_cast<int>(static_cast<float>(GetHeartLevel(type) - 1) * 1.5f);
    return plus + (GetMoodNum(type) >= 70 ? 1 : 0);
}

void PlayerData::AddCommunicationNum(int type) {
    Log::Line("AddCommunicationNum type=" + std::to_string(type));
    At(_communicationNum, type) += 1;
    Leaderboard::Device().ReportScore(COMMUNICATION_LEADERBOARD_ID, GetCommunicationTotalNum());
}

int PlayerData::GetCommunicationNum(int type) const { return At(_communicationNum, type); }

int PlayerData::GetCommunicationTotalNum() const {
    int total = 0;
    for (int i = 0; i < Config::CHARA_SIZE && i < int(_communicationNum.size()); ++i) total += _communicationNum[size_t(i)];
    return total;
}

// ------------------------------------------------------------------- grazing

int PlayerData::GetGrazingSize() const {
    return int(std::count_if(_grazingTypes.begin(), _grazingTypes.end(), [](int kind) { return kind >= 0; }));
}

std::vector<int> PlayerData::GetGrazingTypes() const { return {_grazingTypes.begin(), _grazingTypes.end()}; }

bool PlayerData::IsGrazing(int type) const {
    if (type < 0) return false;
    return std::find(_grazingTypes.begin(), _grazingTypes.end(), type) != _grazingTypes.end();
}

void PlayerData::StartGrazing(int type) {
    if (type < 0) return;
    auto slot = std::find(_grazingTypes.begin(), _grazingTypes.end(), -1);
    if (slot != _grazingTypes.end()) *slot = type;
}

void PlayerData::AddGrazing(int type) {
    auto slot = std::find_if(_grazingTypes.begin(), _grazingTypes.end(), [](int kind) { return kind < 0; });
    if (slot != _grazingTypes.end()) *slot = type;
}

void PlayerData::EndGrazing(int type) {
    if (type < 0) return;
    auto slot = std::find(_grazingTypes.begin(), _grazingTypes.end(), type);
    if (slot != _grazingTypes.end()) *slot = -1;
}

// ------------------------------------------------------------------- balloons

bool PlayerData::CanSpawnBalloon() const { return UnixTime::ForWait(_balloonTime) < UnixTime::Now(); }

void PlayerData::SpawnBalloon() {
    _balloonTime = UnixTime::Now() + 60 + Random::Range(0, 120);
    std::vector<int> candidates;
    for (int kind : _grazingTypes)
        if (kind >= 0) candidates.push_back(kind);
    if (candidates.empty()) return;
    int kind = candidates[size_t(Random::Range(0, int(candidates.size())))];
    if (At(_balloonTypes, kind) == 0) At(_balloonTypes, kind) = Random::Range(1, 4);
}

int PlayerData::GetBalloonType(int type) const { return At(_balloonTypes, type); }
void PlayerData::ResetBalloonType(int type) { At(_balloonTypes, type) = 0; }
