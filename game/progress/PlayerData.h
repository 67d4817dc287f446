#pragma once
// The player record: all of the player's progress in one object, saved whole as one JSON object
// (key "player" of the save store). There is one record per process, reached through
// PlayerData::Instance(); tests and tools may also make their own (`PlayerData pd; pd.Init();`).
//
// The saved fields are public and named exactly as their JSON keys: the game's rules and screens
// read and change them directly. They are declared in save order, which is also the order of the
// keys in the file. The rules that change them (levels, currencies, roster, missions, ...) are
// further operations of this class, declared in the rules section at the end and defined in
// their own files (PlayerDataRules*.cpp).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "game/progress/MapData.h"
#include "game/progress/TileEntries.h"

class SaveFileError;

class PlayerData {
public:
    // ---------------------------------------------------------------- access and life cycle

    // The single record: on first access loaded from the save store, or created fresh, then
    // Init. When the save file exists but cannot be read, LoadFailure() tells why, the record
    // handed back is a fresh one and Save refuses to write until StartOver().
    static PlayerData* Instance();
    // Why this run's save file could not be read; null when it was read (or there was none).
    static const SaveFileError* LoadFailure();
    // The player chose to start over after an unreadable save file: the file is moved aside
    // (kept, with a timestamp in its name) and the instance becomes a fresh record. Gives the
    // new name of the old file, "" when there was none.
    static std::string StartOver();
    // The backup of the save file ("player.dat.bak") when it reads back: its level and when it
    // was saved (Unix seconds, from the file's time).
    struct BackupInfo {
        int32_t lv = 0;
        int64_t savedAt = 0;
    };
    static std::optional<BackupInfo> ReadableBackup();
    // Puts the backup back as the save file and makes it the instance; the file it replaces is
    // kept aside under a dated name, which is given back ("" when there was none). Throws
    // SaveFileError when the backup cannot be read or put back; nothing changes then.
    static std::string RestoreBackup();
    // Why the last save of this run failed (no space, no permission, ...); null after a save
    // that wrote the file. The next save tries again.
    static const SaveFileError* SaveFailure();
    // Told of every save that fails to write, so the player hears of it.
    static inline std::function<void(const SaveFileError&)> SaveFailed;
    // Re-reads the record after a cloud restore replaced the save file; the new object becomes
    // the instance (objects handed out before stay valid but are not updated). False when the
    // file is missing or unreadable; the instance in use then stays.
    static bool CloudLoad();
    // Tests: forget the instance and everything the save store holds in memory.
    static void ResetInstanceForTests();

    // Brings the lists of a new or loaded record to their full lengths, then holds every value
    // read from a file to its range (each change logged): an index or enumerated value outside
    // it takes its default, a level, amount or counter is held to its bounds.
    void Init();
    // The bounds Init holds a record to. None is reached in play; they keep a damaged or edited
    // file from overflowing anything that adds to it.
    static constexpr int32_t MAX_LEVEL = 9999;
    static constexpr int32_t MAX_COUNT = 100'000'000;               // counters, stocks, points
    static constexpr int64_t MAX_BALANCE = 1'000'000'000'000'000;   // each currency, either sign
    static constexpr size_t MAX_BAIT = 10;                          // food objects on the island
    static constexpr int32_t MAX_NEED = 100;                        // fullness and mood
    static constexpr int32_t MAX_HEART_LV = 5;
    static constexpr int32_t ACHIEVEMENT_STAGES = 5;
    static constexpr int32_t LOGIN_BONUS_DAYS = 5;   // steps of the login bonus cycle
    // Marks a never-initialised record (no `_hungryTime` yet) as newly created.
    void CreateData();
    // Rebuilds `_baitStackString` from the food set out on the island (see BaitSource).
    void CreateSaveData();
    // Writes the record to the save store ("***save**"). After a successful write `initFlg` is
    // false. False when nothing was written (unreadable file kept, or a write error, logged).
    bool Save();
    // "PlayerData " followed by the record's JSON text.
    std::string ToString() const;
    std::string ToJsonText(int indent = -1) const;
    // Every saved field's JSON key and member, in save order: for checks that read and write the
    // record some other way than the save file does.
    using SavedMember = std::variant<bool PlayerData::*, int32_t PlayerData::*, int64_t PlayerData::*, uint8_t PlayerData::*,
                                     float PlayerData::*, std::vector<int32_t> PlayerData::*,
                                     std::vector<std::string> PlayerData::*, TileEntries PlayerData::*>;
    static void VisitSavedFields(const std::function<void(const char* key, SavedMember member)>& visit);
    // After `_mapdataString` was replaced as a whole, other than through SetMapData.
    void ForgetMapIndex();

    // ---------------------------------------------------------------- tile and bait entries

    // Stores the tile entry of map for (x, z): replaces the entry of that tile where it is, or
    // appends one.
    void SetMapData(int x, int z, const MapData& map);
    // A new record parsed from the entry of (x, z); none when there is no such entry.
    std::optional<MapData> GetMapData(int x, int z);
    std::vector<std::string>& GetBaitStackString() { return _baitStackString; }

    // One food object lying on the island, as the running game reports it.
    struct BaitEntry {
        int32_t type = 0;                       // food kind
        float px = 0, py = 0, pz = 0;           // world position
        float qx = 0, qy = 0, qz = 0, qw = 1;   // rotation quaternion
        int32_t createTime = 0;                 // Unix seconds
        bool operator==(const BaitEntry&) const = default;
    };
    // "type,px,py,pz,qx,qy,qz,qw,createTime"
    static std::string BaitEntryString(const BaitEntry& bait);
    static std::optional<BaitEntry> ParseBaitEntry(std::string_view entry);
    // The food list of the running game, oldest first. Set by the game while the farm scene
    // runs; while it is empty (no game running: tools, tests) CreateSaveData keeps the entries.
    static inline std::function<std::vector<BaitEntry>()> BaitSource;
    // Not saved: a new island was drawn into this record during this run (the opening draws it
    // without writing it; the farm takes it up instead of drawing another).
    bool islandDrawn = false;

    // ---------------------------------------------------------------- settings

    int GetLang();   // resolves 42 from the system language on first use
    void SetLang(int lang) { _lang = lang; }
    uint8_t ButtonAlpha() const { return _buttonAlpha; }
    void SetButtonAlpha(uint8_t alpha) { _buttonAlpha = alpha; }
    bool ShowOpening() const { return _showOpening; }
    void SetShowOpening(bool shown) { _showOpening = shown; }
    int GetQualityLevel() const { return _qualityLevel; }
    void SetQualityLevel(int val) { _qualityLevel = val; }
    bool IsShowName() const { return _showname == 1; }
    void SetIsShowName(int val) { _showname = val; }
    void SetBgmVol(int vol) { _bgmVol = static_cast<float>(vol); }
    void SetSeVol(int vol) { _seVol = static_cast<float>(vol); }
    void SetVoiceVol(int vol) { _voiceVol = static_cast<float>(vol); }
    float GetBgmVol() const { return _bgmVol; }
    float GetSeVol() const { return _seVol; }
    float GetVoiceVol() const { return _voiceVol; }
    bool ReviewFlg() const { return _reviewFlg == 0; }
    void SetReviewFlg() { _reviewFlg = 1; }
    int GetTutorialState() const { return _tutorialState; }
    bool IsTutorialEnd() const { return _tutorialState >= 150; }
    void AddTutorialState() { _tutorialState += 1; }

    // ---------------------------------------------------------------- saved fields, in save order
    // The times a wait is read from are mutable: reading one far in the future, left by a clock
    // set back, brings it to now (UnixTime::ForWait).

    int32_t _lang = 42;   // platform language code; 42: not chosen yet
    int32_t score = 0;
    bool initFlg = false;          // newly created, until its first save is written
    int32_t _loginBonusDate = 0;   // yyyyMMdd (UTC)
    int32_t _reviewFlg = 0;
    int32_t _dailyMissionDate = 0;   // yyyyMMdd (UTC)
    int32_t _rabitHopeTotalNum = 0;
    int32_t _eatFoodTotalNum = 0;
    int32_t _farmLvupTotalNum = 0;
    int32_t _createFarmTotalNum = 0;
    int32_t _clearingTotalNum = 0;
    int32_t _loginbonusReceveNum = 0;
    int32_t _feverStartNum = 0;
    int32_t _shareNum = 0;
    int32_t _showAdNum = 0;
    int32_t _dailyMissionCompleteNum = 0;
    mutable int32_t _movieTime = 0;   // Unix seconds
    int32_t _loginBonusDay = 0;
    bool _screenPortrait = true;
    bool _screenLeft = true;
    bool _screenRight = true;
    bool _showOpening = false;
    int64_t _silver = 0;
    int64_t _gold = 0;
    int64_t _moonCoin = 0;
    int32_t _currentChoiceFood = 0;
    int32_t _spawnTime = 120;
    int32_t _qualityLevel = 0;   // 0 low (30 fps), 1 high (60 fps)
    int32_t _showname = 1;
    int32_t _lv = 1;
    int32_t _receiveLvUpBonus = 1;
    int32_t _exp = 0;
    mutable int32_t _feverTime = 0;     // Unix seconds
    mutable int32_t _balloonTime = 0;   // Unix seconds
    float _bgmVol = 0;                  // decibels, 0 full, -80 silent
    float _seVol = 0;
    float _voiceVol = 0;
    int32_t _tutorialState = 0;                   // 150: tutorial over
    std::vector<int32_t> _dailyMissionValue;      // per daily mission
    std::vector<int32_t> _receivedDailyMission;   // per daily mission
    std::vector<int32_t> _charaStatus;            // per bunny kind: 0 never met, 1 met, 2 owned
    mutable std::vector<int32_t> _foodTime;       // per food place
    std::vector<int32_t> _huntFoodType;           // per food place
    std::vector<int32_t> _huntFoodNum;            // per food place
    std::vector<int32_t> _receivedGift;           // per food place
    std::vector<int32_t> _giftPrice;              // per food place
    std::vector<int32_t> _foodNum;                // per food kind
    std::vector<int32_t> _nextSpawnType;          // per food place
    std::vector<int32_t> _heart;                  // per bunny kind
    mutable std::vector<int32_t> _hungryTime;     // per bunny kind, Unix seconds
    std::vector<int32_t> _hungryNum;              // per bunny kind
    mutable std::vector<int32_t> _moodTime;       // per bunny kind, Unix seconds
    std::vector<int32_t> _moodNum;                // per bunny kind
    std::vector<int32_t> _heartLevel;             // per bunny kind
    std::vector<int32_t> _grazingTypes;           // per grazing slot, -1 free
    std::vector<int32_t> _balloonTypes;           // per bunny kind
    std::vector<int32_t> _dateOfAcceptance;       // per bunny kind, Unix seconds
    std::vector<int32_t> _communicationNum;       // per bunny kind
    std::vector<std::string> _charaName;          // per bunny kind, "" default name
    std::vector<int32_t> _huntCustom;             // per stand decoration
    std::vector<int32_t> _achivementLvs;          // per achievement
    std::vector<int32_t> _objNum;                 // per object kind
    std::vector<std::string> _baitStackString;    // bait entries
    TileEntries _mapdataString;                   // tile entries; change them through SetMapData
    std::vector<int32_t> _cacheDeplyObjNum;       // per object kind, empty until computed
    uint8_t _buttonAlpha = 0;
    // The taps of the last fever while its result is still to be paid; -1 once it is paid (and
    // in records from before it was kept, so they owe nothing).
    int32_t _feverResultTaps = -1;
    // The store transactions whose goods were granted, oldest first (none in older records).
    std::vector<std::string> _grantedTransactionIds;
    static constexpr size_t MAX_GRANTED_TRANSACTIONS = 200;   // the oldest beyond go
    // When the player last left the game (focus lost or quit), Unix seconds; 0 in records from
    // before it was kept. The "while you were away" card counts from it.
    int32_t _leaveTime = 0;

    // ---------------------------------------------------------------- rules
    // (declared below by the files that define them)

    // ---- levels, experience, currencies, food and objects, unlocks (PlayerDataRulesLevels.cpp)

    int GetLevel() const;
    int GetExp() const;
    int GetNextLvExp() const;   // experience needed to leave the current level
    void AddExp(int num);       // no level change here
    bool CanLvup() const;
    void Lvup();                     // experience to 0 (surplus dropped), level + 1, saved
    int GetReceiveBonusLv() const;   // the next level whose level-up bonus is open
    void ReceiveLvUpBonus();
    bool CanReceiveLevelUpBonus() const;

    void AddSilver(int64_t num);     // an overdraft is refused: the balance stays
    void AddGold(int64_t num);       // no lower bound
    void AddMoonCoin(int64_t num);   // no lower bound
    int64_t GetSilver() const;
    int64_t GetGold() const;
    int64_t GetMoonCoin() const;

    int GetFoodNum(int type) const;
    void AddFoodNum(int type, int num);
    void DecFoodNum(int type, int num);   // callers check the stock first
    int GetCurrentChoiceFood() const;
    void SetCurrentChoiceFood(int no);

    void AddObjNum(int type);              // one object of the kind bought
    int GetTotalObjNum() const;            // objects ever bought
    int GetDeployObjectNum(int objType);   // objects of the kind standing on the grid (cached)
    void ClearDeployObjNumCache();         // after an object is placed or removed
    int GetObjNum(int type);               // objects of the kind in stock (bought, not placed)

    static std::vector<int> GetUnlockRabbit(int lv);      // kinds available at level lv
    static std::vector<int> GetAllUnlockRabbit(int lv);   // GetUnlockRabbit(1..min(lv, 23)) run together
    static std::vector<int> GetUnlockFarm(int lv);        // food kinds new at exactly level lv
    int GetUnlockFoodNum() const;                         // food kinds open at the current level
    static bool IsUnlockClearing(int lv);
    static int GetMaxClearingSize(int lv);   // tiles clearable beyond the home block
    static int GetMaxGrazingSize(int lv);    // kinds out on the island at once

    // ---- bunny roster, needs, hearts, grazing, balloons (PlayerDataRulesRoster.cpp)
    // Needs fall with the time since they were stored; a clock set back counts as no time.

    int GetCharaStatus(int type) const;          // 0 never met, 1 met, 2 owned; 0 for -1
    void SetCharaStatus(int type, int status);   // 2: joins now (hearts to 0), saved
    int GetHaveCharactorNum() const;
    const std::string& GetCharaName(int type) const;   // "" for the default name
    void SetCharaName(int type, const std::string& name);
    int GetDateOfAcceptance(int type) const;

    int GetHungryNum(int type) const;                 // fullness now, 0..100: one point less per 72 s
    int GetHungryNumAt(int type, int32_t at) const;   // fullness at Unix time `at` (not before the last meal)
    void AddHungry(int type, int num);
    int GetMoodNum(int type) const;   // mood now, 0..100: one point less per 180 s
    void AddMood(int type, int num);
    int GetNotificationHugrySec() const;   // delay of the "hungry" notification; <= 0: none

    int GetHeart(int type) const;
    int GetHeartLevel(int type) const;    // 1..5
    int NextHeart(int type) const;        // points needed to leave the current heart level
    void AddHeart(int type, int num);     // visitors collect points but never level
    int GetMaxHeartLevelNum() const;      // kinds at heart level 5
    int GetPlusNum(int type) const;       // extra amount an interaction gives
    void AddCommunicationNum(int type);   // also reports the total to the leaderboard
    int GetCommunicationNum(int type) const;
    int GetCommunicationTotalNum() const;
    // The leaderboard that receives the total interaction count.
    static constexpr const char* COMMUNICATION_LEADERBOARD_ID = "hopisle_communication_total";

    int GetGrazingSize() const;   // slots holding a kind
    std::vector<int> GetGrazingTypes() const;
    bool IsGrazing(int type) const;
    void StartGrazing(int type);   // into the first free slot
    void AddGrazing(int type);     // a new bunny: into the first slot holding a negative value
    void EndGrazing(int type);

    bool CanSpawnBalloon() const;
    void SpawnBalloon();                  // re-arms the timer, maybe shows one balloon
    int GetBalloonType(int type) const;   // 0 none, 1 stroking, 2 talk, 3 present
    void ResetBalloonType(int type);

    // ---- the visitor stand; `no` is the food place, always 0 (PlayerDataRulesVisitors.cpp)

    void StartFoodTime(int no, int foodType, int num);   // food set out: draws visitor, wait, gift; saved
    void SetNextSpawnType(int no, int foodType, int num);
    // The draw's candidates for num units of foodType at the current level: each kind as many
    // times as its weight.
    std::vector<int> GetNextSpawnCandidates(int foodType, int num) const;
    int GetNextSpawnType(int no) const;   // 1 during the tutorial
    int GetFoodTime(int no) const;
    int GetHuntFoodType(int no) const;
    int GetHuntFoodNum(int no) const;
    int GetSpawnTime() const;
    int GetStayTime() const;             // by the visitor's rarity: 3600, 2700, 1800 s
    int GetSpawnSec(int no) const;       // seconds until the visitor arrives, at most the wait
    bool HaveSpawnChara(int no) const;   // the visitor is present
    bool HaveFood(int no) const;         // food still lies on the stand
    bool IsShowEntryAnimation(int no) const;
    bool LeavingSpawnChara(int no) const;   // the last 10 s of the stay
    bool LeavedSpawnChara(int no) const;    // the stay is over
    bool IsShowReducedTime() const;         // the visitor is more than 60 s away
    void ResetSpawnTime(int no);            // the visitor comes at once
    void ResetFoodTime(int no);             // the event is over
    int ReceivedGift(int no) const;         // -1 visit pending, 0 gift waiting, 1 collected
    bool CanReceiveGift(int no) const;
    void SetGift(int no, int status);
    int GetGiftPrice(int no) const;   // -1: 30 gold; else that much silver
    bool CanCreateHuntCustom(int no) const;
    void CreateHuntCustom(int no);
    bool IsInstalledHuntCustom(int no) const;

    // ---- daily missions, achievements, login bonus, fever, ad pause (PlayerDataRulesMissions.cpp)
    // Days are UTC dates as the number yyyyMMdd.

    int GetDailyMissionValue(int no);   // a new UTC day resets the counters first
    void AddDailyMissionValue(int no, int num);
    static int GetDailyMissionGoal(int no);
    float GetDailyMissionPercent(int no);
    bool CanReceiveDailyMission(int no);
    void ReceveDeilyMissionReward(int no);
    static int GetDailyMissionRewardPrice(int no);
    void ResetDailyMission();

    static const int ACHIEVEMENT_GOALS[15][5];   // per achievement, the goals of its five stages
    static int GetAchivementSize();
    int GetAchivementLv(int no) const;     // stages collected, 0..5
    int GetAchivementGoal(int no) const;   // goal of the next stage; 1000000000 when all are collected
    int GetAchivementValue(int no) const;
    float GetAchievementPercent(int no) const;
    bool CanReceiveAchivement(int no) const;
    bool IsCompleteAchivement(int no) const;
    void AchievementLvUp(int no);
    void AddClearingTotalNum();
    void AddCreateFarmTotalNum();
    void AddFarmLvupTotalNum();
    void AddEatFoodTotalNum();
    void AddRabitHopeTotalNum();
    void AddShareNum();
    void AddShowAdNum();

    bool CanReceiveLoginBonus() const;
    int GetLoginBonusDay();   // 0..4 while a bonus is open (restarts the cycle after 5)
    void ReceiveLoginBonus();

    void StartFeverTime();
    int GetFeverTime() const;        // seconds since the last fever started (negative: clock set back)
    bool IsFeverTime() const;        // a fever is running: 0 <= GetFeverTime() < 10
    bool IsReadyFeverTime() const;   // a new fever may start
    // The last fever's ten seconds are over and its result is not paid yet.
    bool IsFeverResultDue() const;
    // The running count of the fever's taps, kept with the record so that a restart before the
    // result still pays them; nothing once the result is paid.
    void KeepFeverTaps(int num);
    int GetFeverResultTaps() const { return _feverResultTaps < 0 ? 0 : _feverResultTaps; }
    void FeverResultPaid() { _feverResultTaps = -1; }

    void ResetAdMovie();   // pauses the ad offer for 300 s
    bool IsShowAdMovie() const;

    // The values out of their range, as the loader would mend them ("_gold -5 is out of range,
    // now 0"); empty when every value is where it may be. The record itself is left as it is.
    std::vector<std::string> OutOfRange() const;

private:
    // Init's range checks of the values themselves.
    void MendValues();
    // Index from a tile to the position of its first entry in `_mapdataString`. It follows the
    // list: entries appended behind SetMapData's back are indexed on the next call, and an entry
    // found changed in place makes the index rebuild.
    void IndexMapEntries();
    std::optional<size_t> FindMapEntry(int x, int z);
    std::unordered_map<int64_t, size_t> _mapIndex;
    size_t _mapIndexSize = 0;              // entries of `_mapdataString` covered by `_mapIndex`
    bool _mapIndexHasDuplicates = false;   // some tile has more than one entry

    static inline std::shared_ptr<PlayerData> mInstance;
    static inline std::vector<std::shared_ptr<PlayerData>> _retiredInstances;   // replaced by CloudLoad / StartOver

    friend void FromSaveJson(std::string_view json, PlayerData& record);
};

// The record's JSON text as the save file holds it: the 69 keys in save order, compact.
std::string ToSaveJson(const PlayerData& record);
// Reads a record's JSON text into record. Members may come in any order; unknown members are
// ignored, missing ones keep their value. Throws when the text is not JSON, a member has the
// wrong type or a number is out of range.
void FromSaveJson(std::string_view json, PlayerData& record);
