// Loads arbitrary bytes as the save file through the store's real loader: no crash, hang or leak
// on any input, and a file that loads gives a record that saves and loads back the same.
//
// The first byte picks where the rest goes in, so that every step of the loader is reached:
//   0: the bytes are the file itself (decrypt, gunzip, JSON);
//   1: the bytes are encrypted first (the gzip reader and on);
//   2: the bytes are compressed and encrypted first (the JSON reader), and the record read is
//      checked against a second, independent JSON reader.
// A record that loads is then played over: every rule that reads an index or kind from it (the
// chosen food, grazing, balloons, the lists by kind, missions, achievements, the visitor stand,
// the tiles) runs once, and a second Init must find nothing left to change.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/DeviceClock.h"
#include "game/core/Config.h"
#include "game/persistence/Compressor.h"
#include "game/persistence/Cryptor.h"
#include "game/persistence/DataBank.h"
#include "game/progress/PlayerData.h"
#include "tests/support/RecordNlohmannJson.h"

namespace {
// The rules that take an index or a kind out of the record, as the running game calls them.
void PlayOver(PlayerData& r) {
    (void)r.GetFoodNum(r.GetCurrentChoiceFood());
    r.AddFoodNum(r.GetCurrentChoiceFood(), 50);
    for (int kind : r.GetGrazingTypes()) {
        if (kind < 0) continue;
        (void)r.IsGrazing(kind);
        (void)r.GetBalloonType(kind);
        r.ResetBalloonType(kind);
    }
    if (r.CanSpawnBalloon()) r.SpawnBalloon();
    (void)r.GetGrazingSize();
    (void)PlayerData::GetMaxGrazingSize(r.GetLevel());
    for (int kind = 0; kind < Config::CHARA_SIZE; ++kind) {
        (void)r.GetCharaStatus(kind);
        (void)r.GetCharaName(kind);
        (void)r.GetDateOfAcceptance(kind);
        (void)r.GetHungryNum(kind);
        (void)r.GetMoodNum(kind);
        (void)r.NextHeart(kind);
        (void)r.GetPlusNum(kind);
        (void)r.GetCommunicationNum(kind);
        (void)r.GetBalloonType(kind);
        r.AddHungry(kind, 100);
        r.AddMood(kind, 100);
        r.AddHeart(kind, 1000);
    }
    (void)r.GetHaveCharactorNum();
    (void)r.GetMaxHeartLevelNum();
    (void)r.GetCommunicationTotalNum();
    (void)r.GetNotificationHugrySec();
    for (int food = 0; food < Config::FOOD_SIZE; ++food) (void)r.GetFoodNum(food);
    for (int obj = 0; obj < Config::OBJ_SIZE; ++obj) (void)r.GetObjNum(obj);
    (void)r.GetTotalObjNum();
    for (int no = 0; no < Config::DAILY_MISSION_SIZE; ++no) {
        (void)r.CanReceiveDailyMission(no);
        (void)r.GetDailyMissionPercent(no);
        r.AddDailyMissionValue(no, 1);
    }
    for (int no = 0; no < PlayerData::GetAchivementSize(); ++no) {
        (void)r.GetAchievementPercent(no);
        (void)r.CanReceiveAchivement(no);
    }
    (void)r.CanReceiveLoginBonus();
    (void)r.GetLoginBonusDay();
    (void)r.IsFeverTime();
    (void)r.IsReadyFeverTime();
    (void)r.IsShowAdMovie();
    (void)r.CanLvup();
    (void)r.CanReceiveLevelUpBonus();
    (void)r.GetUnlockFoodNum();
    (void)PlayerData::GetMaxClearingSize(r.GetLevel());
    r.AddExp(1000);
    r.AddSilver(1000);
    r.AddGold(1000);
    r.AddMoonCoin(1000);
    (void)r.GetNextSpawnType(0);
    (void)r.GetHuntFoodType(0);
    (void)r.GetHuntFoodNum(0);
    (void)r.GetStayTime();
    (void)r.GetSpawnSec(0);
    (void)r.HaveSpawnChara(0);
    (void)r.HaveFood(0);
    (void)r.IsShowEntryAnimation(0);
    (void)r.LeavingSpawnChara(0);
    (void)r.LeavedSpawnChara(0);
    (void)r.IsShowReducedTime();
    (void)r.CanReceiveGift(0);
    (void)r.GetGiftPrice(0);
    for (int no = 0; no < Config::HUNT_CUSTOM_SIZE; ++no) {
        (void)r.CanCreateHuntCustom(no);
        (void)r.IsInstalledHuntCustom(no);
    }
    // Every tile the grid reads is in range already, but for a farm of unknown kind or level or
    // an ornament of unknown kind, which are kept as read (the grid shows them as cleared land).
    for (int x = 0; x < Config::MAX_TILE_X; ++x)
        for (int z = 0; z < Config::MAX_TILE_Z; ++z)
            if (auto tile = r.GetMapData(x, z);
                tile && !tile->HasUnknownFarm() && !tile->HasUnknownObj() && !tile->Mend().empty())
                std::abort();
}
}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        Log::OpenFile("/dev/null");
        return true;
    }();
    (void)quiet;
    if (size == 0) return 0;
    const int mode = data[0] % 3;
    std::span<const uint8_t> rest(data + 1, size - 1);
    std::vector<uint8_t> file;
    if (mode == 0) file.assign(rest.begin(), rest.end());
    if (mode == 1) file = Cryptor::Encrypt(rest);
    if (mode == 2) file = Cryptor::Encrypt(Compressor::Compress(rest));

    DataBank& bank = DataBank::Open();
    bank.ResetForTests();
    bool loaded = false;
    try {
        bank.LoadFromBytes<PlayerData>("player", file, "fuzz.dat");
        loaded = true;
    } catch (const SaveFileError&) {
        if (!bank.IsUnreadable("player")) std::abort();   // a failed load must block saving
    }
    if (!loaded) return 0;

    std::shared_ptr<PlayerData> record = bank.Get<PlayerData>("player");
    DeviceClock::SetNow(1'798'025'400'000);
    Random::Seed(1);
    record->Init();
    {
        // Init leaves nothing for a second Init to change.
        PlayerData again = *record;
        again.Init();
        if (ToSaveJson(again) != ToSaveJson(*record)) std::abort();
    }
    PlayOver(*record);
    for (int x = 0; x < 3; ++x)
        if (auto tile = record->GetMapData(x, 0)) record->SetMapData(x, 0, *tile);
    for (const std::string& entry : record->_baitStackString) (void)PlayerData::ParseBaitEntry(entry);

    // What the record writes, it reads back unchanged.
    const std::string text = ToSaveJson(*record);
    auto again = DataBank::ParseObject<PlayerData>(DataBank::DecodeFile(DataBank::EncodeFile(text), "fuzz.dat"), "fuzz.dat");
    if (ToSaveJson(*again) != text) std::abort();

    if (mode == 2) {
        // An independent reader that accepts the same text must see the same record.
        std::string json(rest.begin(), rest.end());
        PlayerData ours, theirs;
        FromSaveJson(json, ours);
        bool otherAccepts = true;
        try {
            from_json(nlohmann::ordered_json::parse(json), theirs);
        } catch (const std::exception&) {
            otherAccepts = false;
        }
        if (otherAccepts && ToSaveJson(ours) != ToSaveJson(theirs)) std::abort();
    }
    bank.ResetForTests();
    return 0;
}
