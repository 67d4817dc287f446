// Daily missions (one UTC day each), achievements, the five-step login bonus cycle, the hourly
// fever and the pause between rewarded ad offers.
#include <algorithm>
#include <array>

#include "engine/platform/CivilTime.h"
#include "engine/platform/DeviceClock.h"
#include "game/core/Config.h"
#include "game/core/UnixTime.h"
#include "game/progress/PlayerData.h"

namespace {
constexpr int ALL_ACHIEVED_GOAL = 1000000000;
constexpr int FEVER_READY_SEC = Config::FEVER_TIME + Config::FEVER_WAIT_TIME;   // 3610
constexpr int AD_PAUSE_SEC = 300;
// Indexed by mission number. Mission 0 is the summary mission, and its goal of 8 is the number of
// other missions, so adding a mission means raising it too.
constexpr std::array<int, Config::DAILY_MISSION_SIZE> DAILY_MISSION_GOALS{8, 50, 5, 500, 3, 3, 3, 10, 2};

// Today in UTC as the number yyyyMMdd.
int Today() { return CivilTime::FromMs(DeviceClock::NowUtcMs()).DateNumber(); }

template <typename T>
T& At(std::vector<T>& list, int i) {
    return list.at(size_t(i));
}
template <typename T>
const T& At(const std::vector<T>& list, int i) {
    return list.at(size_t(i));
}
}   // namespace

// Rows follow the achievement numbers in the switch of GetAchivementValue, and columns are stages.
// Reordering one without the other pairs values with the wrong goals.
const int PlayerData::ACHIEVEMENT_GOALS[15][5] = {
    {5, 20, 40, 80, 150},       // player level
    {2, 5, 10, 15, 20},         // owned bunny kinds
    {10, 50, 200, 500, 1000},   // interactions
    {5, 20, 50, 100, 200},      // wishes answered
    {2, 5, 10, 15, 20},         // kinds at heart level 5
    {10, 50, 200, 500, 1000},   // food eaten
    {5, 20, 50, 100, 200},      // farm level-ups
    {5, 20, 50, 75, 100},       // farms created
    {5, 20, 50, 100, 200},      // clearings
    {2, 5, 10, 20, 30},         // objects bought
    {2, 5, 10, 20, 30},         // login bonuses
    {5, 25, 100, 200, 500},     // fevers
    {2, 5, 10, 20, 30},         // shares
    {2, 5, 10, 20, 30},         // ads watched
    {2, 5, 10, 20, 30},         // days with every daily mission done
};

// ------------------------------------------------------------------- daily missions

int PlayerData::GetDailyMissionValue(int no) {
    // Mission 0 has no stored progress of its own; it is counted afresh from the finished
    // missions. The loop starts at 1, since including 0 would recurse forever.
    if (no == 0) {
        int done = 0;
        for (int i = 1; i < Config::DAILY_MISSION_SIZE; ++i)
            if (GetDailyMissionPercent(i) == 1.0f) ++done;
        return done;
    }
    int today = Today();
    // The day change is noticed on reading, with no timer involved. Any different date counts,
    // including an earlier one after the clock is set back.
    if (today != _dailyMissionDate) {
        _dailyMissionDate = today;
        ResetDailyMission();
    }
    return At(_dailyMissionValue, no);
}

void PlayerData::AddDailyMissionValue(int no, int num) {
    int value = GetDailyMissionValue(no);   // a new day resets the counters first
    At(_dailyMissionValue, no) = value + num;
}

int PlayerData::GetDailyMissionGoal(int no) { return DAILY_MISSION_GOALS.at(size_t(no)); }

float PlayerData::GetDailyMissionPercent(int no) {
    float percent = static_cast<float>(GetDailyMissionValue(no)) / static_cast<float>(GetDailyMissionGoal(no));
    // The cap makes every finished mission exactly 1.0, which the equality test in
    // GetDailyMissionValue relies on: 12 of 10 gives 1.0, not 1.2.
    return std::min(percent, 1.0f);
}

bool PlayerData::CanReceiveDailyMission(int no) {
    int value = GetDailyMissionValue(no);   // read first: a new day also clears the claimed marks
    return At(_receivedDailyMission, no) != 1 && value >= GetDailyMissionGoal(no);
}

// Checks neither the goal nor an earlier claim, so CanReceiveDailyMission has to come first.
// Claiming mission 0 also advances achievement 14.
void PlayerData::ReceveDeilyMissionReward(int no) {
    if (no == 0) _dailyMissionCompleteNum += 1;
    At(_receivedDailyMission, no) = 1;
}

int PlayerData::GetDailyMissionRewardPrice(int no) { return no == 0 ? 100 : 30; }

// Progress and claimed marks belong to the same day and are cleared together. Assigning also gives
// both lists their full length, whatever they held before.
void PlayerData::ResetDailyMission() {
    _dailyMissionValue.assign(Config::DAILY_MISSION_SIZE, 0);
    _receivedDailyMission.assign(Config::DAILY_MISSION_SIZE, 0);
}

// ------------------------------------------------------------------- achievements

int PlayerData::GetAchivementSize() { return int(std::size(ACHIEVEMENT_GOALS)); }

int PlayerData::GetAchivementLv(int no) const { return At(_achivementLvs, no); }

int PlayerData::GetAchivementGoal(int no) const {
    int stage = GetAchivementLv(no);
    // After the last stage there is no further column to read, so a fixed huge goal is returned
    // instead.
    if (stage >= ACHIEVEMENT_STAGES) return ALL_ACHIEVED_GOAL;
    return ACHIEVEMENT_GOALS[size_t(no)][size_t(stage)];
}

// Values are read from the live player state or its lifetime counters and are not reset between
// stages.
int PlayerData::GetAchivementValue(int no) const {
    switch (no) {
        case 0: return _lv;
        case 1: return GetHaveCharactorNum();
        case 2: return GetCommunicationTotalNum();
        case 3: return _rabitHopeTotalNum;
        case 4: return GetMaxHeartLevelNum();
        case 5: return _eatFoodTotalNum;
        case 6: return _farmLvupTotalNum;
        case 7: return _createFarmTotalNum;
        case 8: return _clearingTotalNum;
        case 9: return GetTotalObjNum();
        case 10: return _loginbonusReceveNum;
        case 11: return _feverStartNum;
        case 12: return _shareNum;
        case 13: return _showAdNum;
        case 14: return _dailyMissionCompleteNum;
        default: return 0;
    }
}

float PlayerData::GetAchievementPercent(int no) const {
    // A completed achievement reports 0, not 1, so callers tell it apart with
    // IsCompleteAchivement.
    if (IsCompleteAchivement(no)) return 0.0f;
    // Progress is measured from zero, not from the previous goal: player level 10 at the second
    // stage, goal 20, gives 0.5.
    float percent = static_cast<float>(GetAchivementValue(no)) / static_cast<float>(GetAchivementGoal(no));
    return std::min(percent, 1.0f);
}

// Looks at the current stage only. A player at level 20 with no stage claimed can claim goal 5,
// then goal 20 after AchievementLvUp has moved the stage on.
bool PlayerData::CanReceiveAchivement(int no) const {
    return GetAchivementLv(no) < ACHIEVEMENT_STAGES && GetAchivementValue(no) >= GetAchivementGoal(no);
}

bool PlayerData::IsCompleteAchivement(int no) const { return GetAchivementLv(no) >= ACHIEVEMENT_STAGES; }
void PlayerData::AchievementLvUp(int no) { At(_achivementLvs, no) += 1; }

void PlayerData::AddClearingTotalNum() { _clearingTotalNum += 1; }
void PlayerData::AddCreateFarmTotalNum() { _createFarmTotalNum += 1; }
void PlayerData::AddFarmLvupTotalNum() { _farmLvupTotalNum += 1; }
void PlayerData::AddEatFoodTotalNum() { _eatFoodTotalNum += 1; }
void PlayerData::AddRabitHopeTotalNum() { _rabitHopeTotalNum += 1; }
void PlayerData::AddShareNum() { _shareNum += 1; }
void PlayerData::AddShowAdNum() { _showAdNum += 1; }

// ------------------------------------------------------------------- login bonus

bool PlayerData::CanReceiveLoginBonus() const { return _loginBonusDate < Today(); }

int PlayerData::GetLoginBonusDay() {
    // The step wraps only when a new bonus is due. After the last claim of a cycle it keeps its
    // full value for the rest of that day, then restarts at 0. Skipped days do not reset it.
    if (CanReceiveLoginBonus() && _loginBonusDay >= LOGIN_BONUS_DAYS) _loginBonusDay = 0;
    return _loginBonusDay;
}

// Adds a step without wrapping, so GetLoginBonusDay must run before it. Once the date is stored
// here, the wrap condition no longer holds until a later day.
void PlayerData::ReceiveLoginBonus() {
    _loginbonusReceveNum += 1;
    _loginBonusDate = Today();
    _loginBonusDay += 1;
}

// ------------------------------------------------------------------- fever

void PlayerData::StartFeverTime() {
    _feverStartNum += 1;
    _feverTime = UnixTime::Now();
    // Zero or more means that a fever result is pending; KeepFeverTaps and IsFeverResultDue both
    // treat a negative value as none.
    _feverResultTaps = 0;
}

int PlayerData::GetFeverTime() const { return UnixTime::Now() - UnixTime::ForWait(_feverTime); }

bool PlayerData::IsFeverTime() const {
    int t = GetFeverTime();
    // The lower bound matters when the clock has been set back: a start that lies ahead of now
    // gives a negative time, which is not a running fever.
    return 0 <= t && t < Config::FEVER_TIME;
}

// The wait counts from the start of the fever, not its end. The comparison is strict, so exactly
// 3610 seconds after the start is still too early.
bool PlayerData::IsReadyFeverTime() const { return UnixTime::ForWait(_feverTime) + FEVER_READY_SEC < UnixTime::Now(); }

// Only once its ten seconds are over: a clock set back into the fever's start does not end it.
bool PlayerData::IsFeverResultDue() const { return _feverResultTaps >= 0 && GetFeverTime() >= Config::FEVER_TIME; }

void PlayerData::KeepFeverTaps(int num) {
    // A late tap count cannot revive a result that is no longer pending, and the lower clamp keeps
    // a negative count from cancelling one that is.
    if (_feverResultTaps >= 0) _feverResultTaps = std::clamp(num, 0, MAX_COUNT);
}

// ------------------------------------------------------------------- ad pause

void PlayerData::ResetAdMovie() { _movieTime = UnixTime::Now() + AD_PAUSE_SEC; }
bool PlayerData::IsShowAdMovie() const { return UnixTime::ForWait(_movieTime) < UnixTime::Now(); }
