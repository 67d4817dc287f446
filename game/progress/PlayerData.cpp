/*
 * Turns the player record into JSON text and back, brings what was loaded into range, and holds
 * the one current record. One table of keys and members, VisitFields, drives both directions. A
 * record becomes current through Instance, StartOver, CloudLoad or RestoreBackup, and goes through
 * Init there, which fills short lists and then calls MendValues. Save gathers the food objects
 * through BaitSource, hands the record to DataBank and writes; while the bank calls the file
 * unreadable it refuses. Tiles stay text entries, found through an index that is brought up to
 * date at lookup.
 */
#include "game/progress/PlayerData.h"

#include <array>
#include <chrono>
#include <cmath>
#include <deque>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <type_traits>
#include <variant>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/SystemLanguage.h"
#include "game/core/Config.h"
#include "game/core/UnixTime.h"
#include "game/persistence/DataBank.h"
#include "game/persistence/EntryNumber.h"
#include "game/persistence/JsonReader.h"
#include "game/persistence/JsonWriter.h"

namespace {
const std::string KEY = "player";

// List lengths the record is brought to.
constexpr size_t CHARA_SIZE = Config::CHARA_SIZE;
constexpr size_t GRAZING_SLOTS = Config::GRAZING_UNLOCK_LV.size();
constexpr size_t FOOD_PLACE_SIZE = Config::FOOD_PLACE_SIZE;
constexpr size_t FOOD_SIZE = Config::FOOD_SIZE;
constexpr size_t OBJ_SIZE = Config::OBJ_SIZE;
constexpr size_t DAILY_MISSION_SIZE = Config::DAILY_MISSION_SIZE;
constexpr size_t ACHIEVEMENT_SIZE = 15;   // rows of the achievement goal table
constexpr size_t HUNT_CUSTOM_SIZE = Config::HUNT_CUSTOM_SIZE;

constexpr int LANG_UNSET = SystemLanguage::Unknown;

// Bunny kind 0 is the starting bunny, owned from the first run; every other kind is unmet.
int32_t StartingStatus(size_t kind) { return kind == 0 ? 2 : 0; }

// The cast to unsigned keeps a negative z out of the half that holds x: without it (1, -1) would
// become -1, the same as (0, -1); with it the key is 0x1FFFFFFFF.
int64_t TileKey(int x, int z) { return (int64_t(x) << 32) | uint32_t(z); }

// Appends value(i) for every index i from the list's length up to size - 1.
template <typename T, typename F>
void FillTo(std::vector<T>& list, size_t size, F value) {
    // Entries already there are kept and a list longer than size is not cut: three entries with
    // size 5 gain value(3) and value(4).
    for (size_t i = list.size(); i < size; ++i) list.push_back(value(i));
}

// Every saved field with its JSON key, in save order. Reading and writing both walk this list.
template <typename Visit>
void VisitFields(Visit&& v) {
    // The members have different types, so v has to accept each of them. The order here is the
    // order in the file, and FromSaveJson is fastest when it meets the keys in it. A renamed key
    // is no longer found in older files: its value is skipped there and the member keeps what it
    // had.
    v("_lang", &PlayerData::_lang);
    v("score", &PlayerData::score);
    v("initFlg", &PlayerData::initFlg);
    v("_loginBonusDate", &PlayerData::_loginBonusDate);
    v("_reviewFlg", &PlayerData::_reviewFlg);
    v("_dailyMissionDate", &PlayerData::_dailyMissionDate);
    v("_rabitHopeTotalNum", &PlayerData::_rabitHopeTotalNum);
    v("_eatFoodTotalNum", &PlayerData::_eatFoodTotalNum);
    v("_farmLvupTotalNum", &PlayerData::_farmLvupTotalNum);
    v("_createFarmTotalNum", &PlayerData::_createFarmTotalNum);
    v("_clearingTotalNum", &PlayerData::_clearingTotalNum);
    v("_loginbonusReceveNum", &PlayerData::_loginbonusReceveNum);
    v("_feverStartNum", &PlayerData::_feverStartNum);
    v("_shareNum", &PlayerData::_shareNum);
    v("_showAdNum", &PlayerData::_showAdNum);
    v("_dailyMissionCompleteNum", &PlayerData::_dailyMissionCompleteNum);
    v("_movieTime", &PlayerData::_movieTime);
    v("_loginBonusDay", &PlayerData::_loginBonusDay);
    v("_screenPortrait", &PlayerData::_screenPortrait);
    v("_screenLeft", &PlayerData::_screenLeft);
    v("_screenRight", &PlayerData::_screenRight);
    v("_showOpening", &PlayerData::_showOpening);
    v("_silver", &PlayerData::_silver);
    v("_gold", &PlayerData::_gold);
    v("_moonCoin", &PlayerData::_moonCoin);
    v("_currentChoiceFood", &PlayerData::_currentChoiceFood);
    v("_spawnTime", &PlayerData::_spawnTime);
    v("_qualityLevel", &PlayerData::_qualityLevel);
    v("_showname", &PlayerData::_showname);
    v("_lv", &PlayerData::_lv);
    v("_receiveLvUpBonus", &PlayerData::_receiveLvUpBonus);
    v("_exp", &PlayerData::_exp);
    v("_feverTime", &PlayerData::_feverTime);
    v("_balloonTime", &PlayerData::_balloonTime);
    v("_bgmVol", &PlayerData::_bgmVol);
    v("_seVol", &PlayerData::_seVol);
    v("_voiceVol", &PlayerData::_voiceVol);
    v("_tutorialState", &PlayerData::_tutorialState);
    v("_dailyMissionValue", &PlayerData::_dailyMissionValue);
    v("_receivedDailyMission", &PlayerData::_receivedDailyMission);
    v("_charaStatus", &PlayerData::_charaStatus);
    v("_foodTime", &PlayerData::_foodTime);
    v("_huntFoodType", &PlayerData::_huntFoodType);
    v("_huntFoodNum", &PlayerData::_huntFoodNum);
    v("_receivedGift", &PlayerData::_receivedGift);
    v("_giftPrice", &PlayerData::_giftPrice);
    v("_foodNum", &PlayerData::_foodNum);
    v("_nextSpawnType", &PlayerData::_nextSpawnType);
    v("_heart", &PlayerData::_heart);
    v("_hungryTime", &PlayerData::_hungryTime);
    v("_hungryNum", &PlayerData::_hungryNum);
    v("_moodTime", &PlayerData::_moodTime);
    v("_moodNum", &PlayerData::_moodNum);
    v("_heartLevel", &PlayerData::_heartLevel);
    v("_grazingTypes", &PlayerData::_grazingTypes);
    v("_balloonTypes", &PlayerData::_balloonTypes);
    v("_dateOfAcceptance", &PlayerData::_dateOfAcceptance);
    v("_communicationNum", &PlayerData::_communicationNum);
    v("_charaName", &PlayerData::_charaName);
    v("_huntCustom", &PlayerData::_huntCustom);
    v("_achivementLvs", &PlayerData::_achivementLvs);
    v("_objNum", &PlayerData::_objNum);
    v("_baitStackString", &PlayerData::_baitStackString);
    v("_mapdataString", &PlayerData::_mapdataString);
    v("_cacheDeplyObjNum", &PlayerData::_cacheDeplyObjNum);
    v("_buttonAlpha", &PlayerData::_buttonAlpha);
    v("_feverResultTaps", &PlayerData::_feverResultTaps);
    v("_grantedTransactionIds", &PlayerData::_grantedTransactionIds);
    v("_leaveTime", &PlayerData::_leaveTime);
}

}   // namespace

void PlayerData::VisitSavedFields(const std::function<void(const char* key, SavedMember member)>& visit) {
    // Each member pointer is turned into the SavedMember variant on the way, so a field of a new
    // type needs an alternative there as well as its own ReadField and WriteField.
    VisitFields([&](const char* key, auto member) { visit(key, member); });
}

// The save file's own reader and writer: the same fields, the same rules, without a tree.
namespace {
using FieldMember = PlayerData::SavedMember;
struct Field {
    std::string_view name;   // its length known, for comparing keys
    FieldMember member;
};

const std::vector<Field>& Fields() {
    static const std::vector<Field> fields = [] {
        std::vector<Field> list;
        VisitFields([&](const char* name, auto member) { list.push_back({name, member}); });
        return list;
    }();
    return fields;
}

const std::unordered_map<std::string_view, size_t>& FieldIndex() {
    static const std::unordered_map<std::string_view, size_t> index = [] {
        std::unordered_map<std::string_view, size_t> map;
        for (size_t i = 0; i < Fields().size(); ++i) map.emplace(Fields()[i].name, i);
        return map;
    }();
    return index;
}

// What reading one record reuses from list to list: a list is gathered here first, so that the
// record's list is allocated once, at its length, and each of its strings once.
struct ReadBuffers {
    std::string_view json;   // the whole text read
    std::vector<int32_t> numbers;
    std::vector<std::string_view> texts;   // into the JSON text, or into decoded
    // A deque, because texts holds views of these strings: adding at its end moves none of the
    // earlier ones, where a growing vector would move them and leave views of short strings
    // dangling.
    std::deque<std::string> decoded;       // strings with escapes or beyond ASCII, decoded
    std::string scratch;
};

void ReadField(JsonReader& in, bool& field, ReadBuffers&) { field = in.ReadBool(); }
void ReadField(JsonReader& in, int32_t& field, ReadBuffers&) {
    field = static_cast<int32_t>(in.ReadInteger(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
void ReadField(JsonReader& in, int64_t& field, ReadBuffers&) {
    field = in.ReadInteger(std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
}
void ReadField(JsonReader& in, uint8_t& field, ReadBuffers&) { field = static_cast<uint8_t>(in.ReadInteger(0, 255)); }
void ReadField(JsonReader& in, float& field, ReadBuffers&) {
    double value = in.ReadNumber();
    // Written as a negated <= so that a NaN fails too. The test comes before the cast, since a
    // double such as 1e39 has no float to become.
    if (!(std::fabs(value) <= std::numeric_limits<float>::max())) in.Fail("number out of range");
    field = static_cast<float>(value);
}
void ReadField(JsonReader& in, std::vector<int32_t>& field, ReadBuffers& buffers) {
    std::vector<int32_t>& numbers = buffers.numbers;
    // The field is assigned after the whole list has been read, so an error in the middle leaves
    // it as it was.
    numbers.clear();
    in.ReadIntegers(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(),
                    [&](int64_t value) { numbers.push_back(static_cast<int32_t>(value)); });
    field.assign(numbers.begin(), numbers.end());
}
// A list of strings into buffers.texts.
void ReadTexts(JsonReader& in, ReadBuffers& buffers) {
    buffers.texts.clear();
    buffers.decoded.clear();
    in.ReadStrings(buffers.scratch, [&](std::string_view text) {
        // A text that starts at scratch was decoded into it and would be overwritten by a later
        // one, so it is copied into decoded; any other is a view of the JSON text and stays good
        // as long as that does.
        if (text.data() == buffers.scratch.data()) text = buffers.decoded.emplace_back(text);
        buffers.texts.push_back(text);
    });
}
void ReadField(JsonReader& in, std::vector<std::string>& field, ReadBuffers& buffers) {
    ReadTexts(in, buffers);
    field.assign(buffers.texts.begin(), buffers.texts.end());
}
void ReadField(JsonReader& in, TileEntries& field, ReadBuffers& buffers) {
    // Straight into the list: its texts are no longer than the rest of the JSON text.
    field.clear();
    // The part of the JSON text still unread bounds the bytes, and one text per tile is the count
    // expected. The field is cleared first, so unlike the other lists it may be left half filled
    // when reading fails.
    field.reserve(buffers.json.size() - in.Offset(), size_t(Config::MAX_TILE_X * Config::MAX_TILE_Z));
    in.ReadStrings(buffers.scratch, [&](std::string_view text) { field.push_back(text); });
    field.Trim();
}

void WriteField(JsonWriter& out, bool value) { out.Bool(value); }
void WriteField(JsonWriter& out, int32_t value) { out.Int(value); }
void WriteField(JsonWriter& out, int64_t value) { out.Int(value); }
void WriteField(JsonWriter& out, uint8_t value) { out.Int(value); }
void WriteField(JsonWriter& out, float value) { out.Float(value); }
void WriteField(JsonWriter& out, std::string_view value) { out.String(value); }
template <typename List>
void WriteList(JsonWriter& out, const List& list) {
    out.BeginArray();
    for (const auto& value : list) WriteField(out, value);
    out.EndArray();
}
template <typename T>
void WriteField(JsonWriter& out, const std::vector<T>& list) {
    WriteList(out, list);
}
void WriteField(JsonWriter& out, const TileEntries& list) { WriteList(out, list); }
}   // namespace

std::string ToSaveJson(const PlayerData& record) {
    JsonWriter out;
    // An estimate that spares the text from growing again and again: 400 tiles and 10 food objects
    // reserve 4096 + 38400 + 640 = 43136 bytes. A longer text still fits, at the price of another
    // allocation.
    out.Reserve(4096 + record._mapdataString.size() * 96 + record._baitStackString.size() * 64);
    out.BeginObject();
    for (const Field& field : Fields()) {
        out.Key(field.name);
        std::visit([&](auto member) { WriteField(out, record.*member); }, field.member);
    }
    out.EndObject();
    return out.Take();
}

// Fills the record in place: a member that the text lacks keeps the value it had, and after an
// error the fields read so far stay changed. Callers that need all or nothing pass a new record
// and drop it when this throws.
void FromSaveJson(std::string_view json, PlayerData& record) {
    JsonReader in(json);
    if (in.Peek() != JsonReader::Kind::Object) in.Fail("the record is not a JSON object");
    in.BeginObject();
    const std::vector<Field>& fields = Fields();
    size_t expected = 0;   // members usually come in save order: try the next one first
    std::string_view key;
    std::string keyScratch;   // a key with escapes, decoded
    ReadBuffers buffers;
    buffers.json = json;
    buffers.numbers.reserve(64);   // longer than any list of numbers the record has
    while (in.NextMember(key, keyScratch)) {
        // fields.size() stands for an unknown key. When the guess misses, the index finds the
        // place and the guess goes on from there: with field 5 absent from the file, field 6 is
        // looked up once and field 7 is again met directly.
        size_t at = fields.size();
        if (expected < fields.size() && key == fields[expected].name) {
            at = expected;
        } else if (auto it = FieldIndex().find(key); it != FieldIndex().end()) {
            at = it->second;
        }
        if (at == fields.size()) {
            in.SkipValue();   // a member of another version of the game
            continue;
        }
        expected = at + 1;
        try {
            std::visit([&](auto member) { ReadField(in, record.*member, buffers); }, fields[at].member);
        } catch (const JsonReader::Error& e) {
            throw JsonReader::Error("member " + std::string(fields[at].name) + ": " + e.what());
        }
    }
    in.Finish();
    // Places kept from an earlier tile list would be wrong now. A new list of the same length
    // would not be noticed by IndexMapEntries, and tiles that are new in it would not be found.
    record.ForgetMapIndex();
}

std::string PlayerData::ToJsonText(int indent) const {
    std::string text = ToSaveJson(*this);
    if (indent < 0) return text;
    // The ordered variant keeps the members in save order; plain nlohmann::json would sort them by
    // key.
    return nlohmann::ordered_json::parse(text).dump(indent);
}

void PlayerData::ForgetMapIndex() {
    // All three go together: with the size at 0 the next lookup reads the entries from the first
    // one on.
    _mapIndex.clear();
    _mapIndexSize = 0;
    _mapIndexHasDuplicates = false;
}

std::string PlayerData::ToString() const { return "PlayerData " + ToJsonText(); }

// ------------------------------------------------------------------- access and life cycle

PlayerData* PlayerData::Instance() {
    if (mInstance) return mInstance.get();
    DataBank& bank = DataBank::Open();
    std::shared_ptr<PlayerData> record;
    try {
        bank.Load<PlayerData>(KEY);
        record = bank.Get<PlayerData>(KEY);
    } catch (const SaveFileError& e) {
        Log::Line(std::string("PlayerData: the save file is kept as it is and nothing is saved over it: ") + e.what());
        record = nullptr;
    }
    // Reached with no record when the bank has none or the file was unreadable. In the second case
    // the game runs on a new record in memory, and Save refuses to write as long as the bank
    // reports the file unreadable.
    if (!record) {
        record = std::make_shared<PlayerData>();
        record->initFlg = false;
        // Has to come before Init: CreateData tells a new record by its empty _hungryTime, which
        // Init fills.
        record->CreateData();
    }
    mInstance = record;
    mInstance->Init();
    return mInstance.get();
}

const SaveFileError* PlayerData::LoadFailure() { return DataBank::Open().UnreadableError(KEY); }

std::string PlayerData::StartOver() {
    DataBank& bank = DataBank::Open();
    std::string moved = bank.MoveAsideUnreadable(KEY);
    bank.Remove(KEY);
    // Instance gives out plain pointers, so the replaced record is kept alive here: a caller that
    // still holds the old one does not end up with a dangling pointer.
    if (mInstance) _retiredInstances.push_back(mInstance);
    mInstance = std::make_shared<PlayerData>();
    mInstance->initFlg = false;
    mInstance->CreateData();
    mInstance->Init();
    return moved;
}

std::optional<PlayerData::BackupInfo> PlayerData::ReadableBackup() {
    DataBank& bank = DataBank::Open();
    try {
        std::shared_ptr<PlayerData> backup = bank.ReadBackup<PlayerData>(KEY);
        BackupInfo info;
        info.lv = backup->_lv;
        std::error_code ec;
        // A time that cannot be read is no failure: savedAt keeps its default and the backup still
        // counts as readable. Otherwise file time is converted to system time, whose seconds count
        // from the Unix epoch.
        auto written = std::filesystem::last_write_time(bank.BackupFilePath(KEY), ec);
        if (!ec)
            info.savedAt = std::chrono::duration_cast<std::chrono::seconds>(
                               std::chrono::file_clock::to_sys(written).time_since_epoch())
                               .count();
        return info;
    } catch (const SaveFileError& e) {
        Log::Line(std::string("PlayerData: no readable backup: ") + e.what());
        return std::nullopt;
    }
}

std::string PlayerData::RestoreBackup() {
    DataBank& bank = DataBank::Open();
    // A SaveFileError is not caught here. It leaves before mInstance is changed, so the current
    // record stays in use when the restore fails.
    std::string moved = bank.RestoreBackup<PlayerData>(KEY);
    if (mInstance) _retiredInstances.push_back(mInstance);
    mInstance = bank.Get<PlayerData>(KEY);
    mInstance->Init();
    return moved;
}

namespace {
std::optional<SaveFileError>& LastSaveFailure() {
    static std::optional<SaveFileError> failure;
    return failure;
}
}   // namespace

// The pointer leads into the stored error, which a later Save or a test reset replaces or removes;
// copy what has to last longer.
const SaveFileError* PlayerData::SaveFailure() { return LastSaveFailure() ? &*LastSaveFailure() : nullptr; }

bool PlayerData::CloudLoad() {
    DataBank& bank = DataBank::Open();
    std::shared_ptr<PlayerData> record;
    try {
        // Unlike Instance, a failure here makes no new record: with false returned, the record in
        // use stays the current one.
        if (!bank.Load<PlayerData>(KEY)) return false;
        record = bank.Get<PlayerData>(KEY);
    } catch (const SaveFileError& e) {
        Log::Line(std::string("PlayerData: cloud restore gave an unreadable save file: ") + e.what());
        return false;
    }
    if (!record) return false;
    if (mInstance) _retiredInstances.push_back(mInstance);
    mInstance = record;
    mInstance->Init();
    return true;
}

void PlayerData::ResetInstanceForTests() {
    mInstance.reset();
    _retiredInstances.clear();
    LastSaveFailure().reset();
    DataBank::Open().ResetForTests();
}
const Engine::GlobalReset RECORD_RESET{[] {
    PlayerData::ResetInstanceForTests();
    PlayerData::BaitSource = nullptr;
    PlayerData::SaveFailed = nullptr;
}};

void PlayerData::Init() {
    Log::Line("************ Init start " + std::to_string(_grazingTypes.size()));
    // Slot 0 gets bunny kind 0 just when the list is empty; a list such as {4} keeps its bunny and
    // gains free slots (-1) alone.
    for (size_t i = _grazingTypes.size(); i < GRAZING_SLOTS; ++i) {
        Log::Line("Playerdata init _grazingTypes i = " + std::to_string(i));
        _grazingTypes.push_back(i == 0 ? 0 : -1);
    }

    // Every list is brought to its length on its own, so a file that lacks one list of a group
    // (written before that list existed) still ends up with all of them full.
    auto zero = [](size_t) { return 0; };
    auto minusOne = [](size_t) { return -1; };
    FillTo(_nextSpawnType, FOOD_PLACE_SIZE, zero);
    FillTo(_foodTime, FOOD_PLACE_SIZE, zero);
    FillTo(_huntFoodType, FOOD_PLACE_SIZE, minusOne);
    FillTo(_huntFoodNum, FOOD_PLACE_SIZE, minusOne);
    FillTo(_receivedGift, FOOD_PLACE_SIZE, minusOne);
    FillTo(_giftPrice, FOOD_PLACE_SIZE, zero);

    FillTo(_achivementLvs, ACHIEVEMENT_SIZE, zero);
    FillTo(_huntCustom, HUNT_CUSTOM_SIZE, zero);
    FillTo(_foodNum, FOOD_SIZE, zero);
    FillTo(_objNum, OBJ_SIZE, zero);
    FillTo(_dailyMissionValue, DAILY_MISSION_SIZE, zero);
    FillTo(_receivedDailyMission, DAILY_MISSION_SIZE, zero);

    // Bunny kind 0 is the starting bunny, owned from now on; every kind starts hungry at
    // heart level 1.
    const int32_t now = UnixTime::Now();
    FillTo(_balloonTypes, CHARA_SIZE, zero);
    FillTo(_hungryTime, CHARA_SIZE, [&](size_t) { return now; });
    FillTo(_hungryNum, CHARA_SIZE, zero);
    FillTo(_heartLevel, CHARA_SIZE, [](size_t) { return 1; });
    FillTo(_moodNum, CHARA_SIZE, zero);
    FillTo(_moodTime, CHARA_SIZE, zero);
    FillTo(_communicationNum, CHARA_SIZE, zero);
    FillTo(_charaName, CHARA_SIZE, [](size_t) { return std::string(); });
    FillTo(_charaStatus, CHARA_SIZE, StartingStatus);
    FillTo(_dateOfAcceptance, CHARA_SIZE, [&](size_t i) { return i == 0 ? now : 0; });
    FillTo(_heart, CHARA_SIZE, zero);
    MendValues();
    Log::Line("************ Init end");
}

// ------------------------------------------------------------------- range checks on load

namespace {
std::vector<std::string>* mendedSink = nullptr;   // OutOfRange collects here instead of logging

void LogMended(std::string_view what, const std::string& was, const std::string& now) {
    const std::string line = std::string(what) + " " + was + " is out of range, now " + now;
    if (mendedSink) mendedSink->push_back(line);
    else Log::Line("PlayerData: " + line);
}
template <typename T>
std::string Text(T value) {
    return std::to_string(value);
}

// An index or enumerated value: outside lo..hi it takes its default.
void Keep(const char* key, int32_t& value, int32_t lo, int32_t hi, int32_t fallback) {
    // For values where the nearest limit would be a wrong choice: a food kind beyond the last one
    // does not mean the last one, so it becomes the fallback.
    if (value >= lo && value <= hi) return;
    LogMended(key, Text(value), Text(fallback));
    value = fallback;
}
template <typename F>
void KeepEach(const char* key, std::vector<int32_t>& list, int32_t lo, int32_t hi, F fallback) {
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] >= lo && list[i] <= hi) continue;
        // The fallback is given the index because it may depend on it: a bad _charaStatus[0]
        // becomes 2, a bad _charaStatus[3] becomes 0.
        int32_t value = fallback(i);
        LogMended(std::string(key) + "[" + std::to_string(i) + "]", Text(list[i]), Text(value));
        list[i] = value;
    }
}

// A level, amount or counter: held to lo..hi.
template <typename T>
void Hold(std::string_view key, T& value, T lo, T hi) {
    if (value >= lo && value <= hi) return;
    // Here the nearest limit is the best reading: a _bgmVol of -95 becomes -80 and one of 3
    // becomes 0.
    T held = value < lo ? lo : hi;
    LogMended(key, Text(value), Text(held));
    value = held;
}
void HoldEach(const char* key, std::vector<int32_t>& list, int32_t lo, int32_t hi) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] < lo || list[i] > hi) Hold(std::string(key) + "[" + std::to_string(i) + "]", list[i], lo, hi);
}

// True when a bait entry is plainly one that loading keeps: a food kind of one or two digits
// within the kinds, seven numbers of up to nine digits with up to nine decimals, and a time of
// up to nine digits or ten from "1", which all read. Told from the forms BaitEntryString writes without reading
// the numbers; false says no more than "read it in full".
bool PlainlyKeptBait(std::string_view entry) {
    const char* p = entry.data();
    const char* const end = p + entry.size();
    // Up to nine digits at p, then (when decimals) an optional point and up to nine more.
    auto run = [&] {   // how many digits (up to ten) start at p, passed over
        // Stops after ten digits: that is enough to tell that there are more than nine, and a long
        // run costs no more.
        const char* const from = p;
        const char* const stop = end - p > 10 ? p + 10 : end;
        while (p < stop && *p >= '0' && *p <= '9') ++p;
        return p - from;
    };
    auto digits = [&](bool decimals) {
        const std::ptrdiff_t whole = run();
        // Nine digits fit an int32_t whatever they are (999999999 is below 2147483647); ten need
        // not, so they go the full way.
        if (whole == 0 || whole > 9) return false;
        if (!decimals || p == end || *p != '.') return true;
        ++p;
        const std::ptrdiff_t fraction = run();
        return fraction > 0 && fraction <= 9;
    };
    auto comma = [&] { return p < end && *p++ == ','; };
    const char* const kind = p;
    // The length is checked before the value is put together, so kind[1] is read just when there
    // are two digits: "12" gives 1 * 10 + 2 = 12, which must be below FOOD_SIZE.
    if (!digits(false) || p - kind > 2 ||
        (p - kind == 2 ? (kind[0] - '0') * 10 + (kind[1] - '0') : kind[0] - '0') >= int(FOOD_SIZE))
        return false;
    for (int i = 0; i < 7; ++i) {
        if (!comma()) return false;
        if (p < end && *p == '-') ++p;
        if (!digits(true)) return false;
    }
    if (!comma()) return false;
    if (p < end && *p == '-') ++p;
    // Passing over the leading 1 leaves nine digits for the check below. So 1700000000 is
    // accepted, while 2100000000 still counts ten digits there and is read in full, although it
    // would fit.
    if (end - p == 10 && *p == '1') ++p;   // a time of ten digits: below 2000000000 it fits
    return digits(false) && p == end;
}
}   // namespace

std::vector<std::string> PlayerData::OutOfRange() const {
    std::vector<std::string> found;
    // Mending a copy leaves this record alone. What goes through LogMended is collected; the notes
    // on the object cache, the food entries and the tiles are written to the log directly and are
    // not in the result.
    PlayerData copy = *this;
    mendedSink = &found;
    copy.MendValues();
    mendedSink = nullptr;
    return found;
}

void PlayerData::MendValues() {
    constexpr int32_t LAST_KIND = Config::CHARA_SIZE - 1;
    constexpr int32_t LAST_FOOD = Config::FOOD_SIZE - 1;
    constexpr int32_t LATEST = UnixTime::LATEST;
    constexpr int32_t MAX_HUNT_FOOD = 50;   // the most food the stand takes at once
    constexpr float SILENT_DB = -80.0f;
    const int32_t now = UnixTime::Now();
    auto zero = [](size_t) { return 0; };
    auto minusOne = [](size_t) { return -1; };

    // Only the three languages of the game or "not chosen" are ever stored.
    if (_lang != LANG_UNSET && _lang != SystemLanguage::Japanese && _lang != SystemLanguage::English &&
        _lang != SystemLanguage::ChineseTraditional) {
        LogMended("_lang", Text(_lang), Text(LANG_UNSET));
        _lang = LANG_UNSET;
    }
    Keep("_loginBonusDay", _loginBonusDay, 0, LOGIN_BONUS_DAYS, 0);
    Keep("_currentChoiceFood", _currentChoiceFood, 0, LAST_FOOD, 0);
    Keep("_spawnTime", _spawnTime, 0, Config::MAX_SPAWN_TIME, Config::MIN_SPAWN_TIME);
    Keep("_qualityLevel", _qualityLevel, 0, 1, 0);
    Keep("_showname", _showname, 0, 1, 1);
    Keep("_movieTime", _movieTime, 0, LATEST, 0);
    Keep("_feverTime", _feverTime, 0, LATEST, 0);
    Keep("_balloonTime", _balloonTime, 0, LATEST, 0);
    Keep("_leaveTime", _leaveTime, 0, LATEST, 0);

    Hold("_lv", _lv, 1, MAX_LEVEL);
    // After _lv, whose mended value is the upper limit: at level 5 a 9 becomes 5. As _lv is at
    // least 1 by now, the limits cannot cross.
    Hold("_receiveLvUpBonus", _receiveLvUpBonus, 1, _lv);
    Hold("_exp", _exp, 0, MAX_COUNT);
    Hold("_feverResultTaps", _feverResultTaps, -1, MAX_COUNT);
    // The front of the list goes and the last MAX_GRANTED_TRANSACTIONS stay: with two too many,
    // the first two are removed.
    if (_grantedTransactionIds.size() > MAX_GRANTED_TRANSACTIONS)
        _grantedTransactionIds.erase(_grantedTransactionIds.begin(),
                                     _grantedTransactionIds.end() - std::ptrdiff_t(MAX_GRANTED_TRANSACTIONS));
    for (auto [key, counter] : {std::pair{"_rabitHopeTotalNum", &_rabitHopeTotalNum},
                                {"_eatFoodTotalNum", &_eatFoodTotalNum},
                                {"_farmLvupTotalNum", &_farmLvupTotalNum},
                                {"_createFarmTotalNum", &_createFarmTotalNum},
                                {"_clearingTotalNum", &_clearingTotalNum},
                                {"_loginbonusReceveNum", &_loginbonusReceveNum},
                                {"_feverStartNum", &_feverStartNum},
                                {"_shareNum", &_shareNum},
                                {"_showAdNum", &_showAdNum},
                                {"_dailyMissionCompleteNum", &_dailyMissionCompleteNum}})
        Hold(key, *counter, 0, MAX_COUNT);
    // The limits must have the type of the value, as Hold has one T for all three; a plain 0 would
    // not compile here. Silver stops at 0, while the two below may be negative.
    Hold("_silver", _silver, int64_t(0), MAX_BALANCE);
    Hold("_gold", _gold, -MAX_BALANCE, MAX_BALANCE);
    Hold("_moonCoin", _moonCoin, -MAX_BALANCE, MAX_BALANCE);
    Hold("_bgmVol", _bgmVol, SILENT_DB, 0.0f);
    Hold("_seVol", _seVol, SILENT_DB, 0.0f);
    Hold("_voiceVol", _voiceVol, SILENT_DB, 0.0f);
    Hold("_tutorialState", _tutorialState, 0, Config::TUTORIAL_END_NUM);

    HoldEach("_dailyMissionValue", _dailyMissionValue, 0, MAX_COUNT);
    KeepEach("_receivedDailyMission", _receivedDailyMission, 0, 1, zero);
    KeepEach("_charaStatus", _charaStatus, 0, 2, StartingStatus);
    KeepEach("_foodTime", _foodTime, 0, LATEST, zero);
    KeepEach("_huntFoodType", _huntFoodType, -1, LAST_FOOD, minusOne);
    KeepEach("_huntFoodNum", _huntFoodNum, -1, MAX_HUNT_FOOD, minusOne);
    KeepEach("_receivedGift", _receivedGift, -1, 1, minusOne);
    KeepEach("_giftPrice", _giftPrice, -1, MAX_LEVEL * 100, zero);
    HoldEach("_foodNum", _foodNum, 0, MAX_COUNT);
    KeepEach("_nextSpawnType", _nextSpawnType, 0, LAST_KIND, zero);
    HoldEach("_heart", _heart, 0, MAX_COUNT);
    KeepEach("_hungryTime", _hungryTime, 0, LATEST, [&](size_t) { return now; });
    HoldEach("_hungryNum", _hungryNum, 0, MAX_NEED);
    KeepEach("_moodTime", _moodTime, 0, LATEST, zero);
    HoldEach("_moodNum", _moodNum, 0, MAX_NEED);
    HoldEach("_heartLevel", _heartLevel, 1, MAX_HEART_LV);
    // Must come before the loop below, which uses the kinds as indexes into an array of
    // CHARA_SIZE.
    KeepEach("_grazingTypes", _grazingTypes, -1, LAST_KIND, minusOne);
    // One bunny of a kind on the island: a kind in two slots keeps the first.
    std::array<bool, CHARA_SIZE> grazing{};
    for (size_t i = 0; i < _grazingTypes.size(); ++i) {
        int32_t kind = _grazingTypes[i];
        if (kind < 0) continue;
        // The slots {0, 3, 0, -1} become {0, 3, -1, -1}.
        if (grazing[size_t(kind)]) {
            LogMended("_grazingTypes[" + std::to_string(i) + "]", Text(kind) + " (again)", "-1");
            _grazingTypes[i] = -1;
        }
        grazing[size_t(kind)] = true;
    }
    KeepEach("_balloonTypes", _balloonTypes, 0, 3, zero);
    KeepEach("_dateOfAcceptance", _dateOfAcceptance, 0, LATEST, zero);
    HoldEach("_communicationNum", _communicationNum, 0, MAX_COUNT);
    KeepEach("_huntCustom", _huntCustom, 0, 1, zero);
    HoldEach("_achivementLvs", _achivementLvs, 0, ACHIEVEMENT_STAGES);
    HoldEach("_objNum", _objNum, 0, MAX_COUNT);

    // The placed-objects cache is either empty (not computed yet) or one count per object kind
    // that the grid can hold; anything else is computed again on first use.
    bool cacheOk = _cacheDeplyObjNum.empty() || _cacheDeplyObjNum.size() == OBJ_SIZE;
    for (int32_t n : _cacheDeplyObjNum) cacheOk = cacheOk && n >= 0 && n <= Config::MAX_TILE_X * Config::MAX_TILE_Z;
    if (!cacheOk) {
        Log::Line("PlayerData: _cacheDeplyObjNum of " + std::to_string(_cacheDeplyObjNum.size()) +
                  " counts does not fit the grid, computed again");
        _cacheDeplyObjNum.clear();
    }

    // Food objects: an entry that cannot be read or names no food kind is dropped, and only
    // the newest MAX_BAIT stay.
    std::erase_if(_baitStackString, [](const std::string& entry) {
        if (PlainlyKeptBait(entry)) return false;   // the usual case
        std::optional<BaitEntry> bait = ParseBaitEntry(entry);
        if (bait && bait->type >= 0 && bait->type <= LAST_FOOD) return false;
        Log::Line("PlayerData: food object entry dropped: " + entry);
        return true;
    });
    if (_baitStackString.size() > MAX_BAIT) {
        Log::Line("PlayerData: " + std::to_string(_baitStackString.size() - MAX_BAIT) + " oldest food objects dropped");
        _baitStackString.erase(_baitStackString.begin(), _baitStackString.end() - std::ptrdiff_t(MAX_BAIT));
    }

    // Tile entries: fields out of range are mended in the entry text; the entry keeps its place.
    for (size_t i = 0; i < _mapdataString.size(); ++i) {
        const std::string_view entry = _mapdataString[i];
        if (MapData::PlainlyInRange(entry)) continue;   // the usual case, told without reading it all
        std::optional<MapData> tile = MapData::FromEntry(entry);
        if (!tile) continue;   // unreadable: the grid shows it as an uncleared tile
        // This test has to come before Mend, which would turn a farm of an unknown kind into
        // cleared land in the text itself; the kind read from the file would then be lost with the
        // next save.
        if (tile->HasUnknownFarm() || tile->HasUnknownObj()) continue;   // kept as read; the grid shows cleared land there
        std::string changed = tile->Mend();
        if (changed.empty()) continue;
        Log::Line("PlayerData: tile " + std::to_string(tile->x) + "," + std::to_string(tile->z) + " out of range (" +
                  changed + "), mended");
        // Written with the positions it was read with, so the index by tile stays right. A
        // rotationy of 400, say, becomes 0 while the other fields in range are kept.
        _mapdataString.Set(i, tile->ToEntry(tile->x, tile->z));
    }
}

void PlayerData::CreateData() {
    // Marks a new record. After Init the list is filled, so this takes effect just on a record
    // that has not been through it.
    if (_hungryTime.empty()) initFlg = true;
}

void PlayerData::CreateSaveData() {
    if (!BaitSource) return;   // no game running: the entries stay as they are
    // Taken before the old entries are cleared. An empty answer is a real one: it leaves an empty
    // list, unlike a missing BaitSource.
    std::vector<BaitEntry> baits = BaitSource();
    _baitStackString.clear();
    _baitStackString.reserve(baits.size());
    for (const BaitEntry& bait : baits) _baitStackString.push_back(BaitEntryString(bait));
}

bool PlayerData::Save() {
    Log::Line("***save**");
    DataBank& bank = DataBank::Open();
    // Checked before anything is changed. This refusal is not recorded as a save failure and does
    // not call SaveFailed; LoadFailure tells the cause.
    if (bank.IsUnreadable(KEY)) {
        Log::Line("PlayerData: not saved, the unreadable save file is kept until the player starts over");
        return false;
    }
    CreateSaveData();
    // The bank takes a shared pointer. The current record already has one; any other may live on
    // the stack, so a copy is handed over.
    if (mInstance.get() == this) bank.Store(KEY, mInstance);
    else bank.Store(KEY, std::make_shared<PlayerData>(*this));   // a record of a test or tool: a snapshot
    try {
        bank.SaveAll();
    } catch (const SaveFileError& e) {
        Log::Line(std::string("PlayerData: not saved: ") + e.what());
        // Stored before the hook runs, so that the hook can already ask SaveFailure.
        LastSaveFailure() = e;
        if (SaveFailed) SaveFailed(e);
        return false;
    }
    LastSaveFailure().reset();
    // Cleared after the write has gone through; a failed save leaves it as it was.
    initFlg = false;
    return true;
}

// ------------------------------------------------------------------- tile entries

void PlayerData::IndexMapEntries() {
    // The index covers the first _mapIndexSize entries. An index longer than the list means that
    // entries were removed or that FindMapEntry asked for a new start, so everything is read
    // again.
    if (_mapIndexSize > _mapdataString.size()) {
        _mapIndex.clear();
        _mapIndexSize = 0;
        _mapIndexHasDuplicates = false;
    }
    // Just the entries added since the last call are read: with 400 indexed and 402 in the list,
    // those at 400 and 401.
    for (size_t i = _mapIndexSize; i < _mapdataString.size(); ++i) {
        int32_t x = 0, z = 0;
        if (!MapData::EntryPosition(_mapdataString[i], x, z)) continue;
        // emplace does not replace, so a tile with several entries is indexed at its first one,
        // and the refusal is how duplicates are noticed. An entry whose positions do not read is
        // left out above.
        if (!_mapIndex.emplace(TileKey(x, z), i).second) _mapIndexHasDuplicates = true;
    }
    _mapIndexSize = _mapdataString.size();
}

std::optional<size_t> PlayerData::FindMapEntry(int x, int z) {
    // A hit is checked against the text, because the list may have been changed without the index.
    // If the entry now belongs to another tile, the index is made anew and the search runs once
    // more.
    for (int attempt = 0; attempt < 2; ++attempt) {
        IndexMapEntries();
        auto it = _mapIndex.find(TileKey(x, z));
        if (it == _mapIndex.end()) return std::nullopt;
        int32_t ex = 0, ez = 0;
        if (MapData::EntryPosition(_mapdataString[it->second], ex, ez) && ex == x && ez == z) return it->second;
        // Larger than any list, so IndexMapEntries starts over.
        _mapIndexSize = std::numeric_limits<size_t>::max();   // changed in place: index again
    }
    return std::nullopt;
}

void PlayerData::SetMapData(int x, int z, const MapData& map) {
    Log::Line("SetMapData " + std::to_string(map.objType));
    // The positions in the text are x and z as given, whatever map.x and map.z hold.
    std::string text = map.ToEntry(x, z);
    Log::Line("_mapdataString " + text);
    std::optional<size_t> at = FindMapEntry(x, z);
    if (!at) {
        _mapdataString.push_back(std::move(text));
        // FindMapEntry has just brought the index up to date, so adding this one entry keeps it
        // complete and the next lookup has nothing to read again.
        _mapIndex.emplace(TileKey(x, z), _mapdataString.size() - 1);
        _mapIndexSize = _mapdataString.size();
        return;
    }
    // The index knows the first entry of the tile, so the others are looked for after it by
    // reading their positions. Without duplicates this pass over the list is spared.
    if (_mapIndexHasDuplicates) {
        // A file with more than one entry for a tile: every one of them takes the new text.
        for (size_t i = *at + 1; i < _mapdataString.size(); ++i) {
            int32_t ex = 0, ez = 0;
            if (MapData::EntryPosition(_mapdataString[i], ex, ez) && ex == x && ez == z) _mapdataString.Set(i, text);
        }
    }
    _mapdataString.Set(*at, text);
}

std::optional<MapData> PlayerData::GetMapData(int x, int z) {
    std::optional<size_t> at = FindMapEntry(x, z);
    // None has two causes, a tile without an entry and an entry that does not read; the second is
    // logged below. The record returned is a copy, and a change to it counts once SetMapData has
    // written it back.
    if (!at) return std::nullopt;
    std::optional<MapData> map = MapData::FromEntry(_mapdataString[*at]);
    if (!map) Log::Line("PlayerData: unreadable tile entry " + std::string(_mapdataString[*at]));
    return map;
}

// ------------------------------------------------------------------- bait entries

std::string PlayerData::BaitEntryString(const BaitEntry& bait) {
    std::string out;
    out.reserve(96);
    EntryNumber::AppendInt(out, bait.type);
    // The order has to match fields 1 to 7 in ParseBaitEntry.
    for (float value : {bait.px, bait.py, bait.pz, bait.qx, bait.qy, bait.qz, bait.qw}) {
        out += ',';
        EntryNumber::AppendFloat(out, value);
    }
    out += ',';
    EntryNumber::AppendInt(out, bait.createTime);
    return out;
}

std::optional<PlayerData::BaitEntry> PlayerData::ParseBaitEntry(std::string_view entry) {
    std::array<std::string_view, 9> f;
    size_t count = 0;
    size_t start = 0;
    while (true) {
        // A tenth field ends the reading before it would be stored past the array.
        if (count == f.size()) return std::nullopt;
        size_t comma = entry.find(',', start);
        f[count++] = entry.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    // Too few fields end here: "3,1,2" gives 3, and an empty text gives 1, the one empty field.
    if (count != f.size()) return std::nullopt;
    BaitEntry bait;
    bool ok = EntryNumber::ParseInt(f[0], bait.type) && EntryNumber::ParseFloat(f[1], bait.px) &&
              EntryNumber::ParseFloat(f[2], bait.py) && EntryNumber::ParseFloat(f[3], bait.pz) &&
              EntryNumber::ParseFloat(f[4], bait.qx) && EntryNumber::ParseFloat(f[5], bait.qy) &&
              EntryNumber::ParseFloat(f[6], bait.qz) && EntryNumber::ParseFloat(f[7], bait.qw) &&
              EntryNumber::ParseInt(f[8], bait.createTime);
    if (!ok) return std::nullopt;
    return bait;
}

// ------------------------------------------------------------------- settings

int PlayerData::GetLang() {
    // The first answer is kept in the record and goes into the next save, so a later change of the
    // system language is not followed.
    if (_lang != LANG_UNSET) return _lang;
    switch (SystemLanguage::Code()) {
        case SystemLanguage::Japanese: _lang = SystemLanguage::Japanese; break;
        // Both Chinese scripts lead to Traditional, the one Chinese that MendValues accepts as a
        // stored language.
        case SystemLanguage::Chinese:
        case SystemLanguage::ChineseSimplified:
        case SystemLanguage::ChineseTraditional: _lang = SystemLanguage::ChineseTraditional; break;
        default: _lang = SystemLanguage::English; break;
    }
    return _lang;
}
