// The player record: defaults, the upgrade on load, single-instance access, the JSON form and
// the text entries of tiles and food objects.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <locale>
#include <nlohmann/json.hpp>

#include "engine/platform/SystemLanguage.h"
#include "game/persistence/EntryNumber.h"
#include "tests/persistence/SaveTestEnv.h"
#include "tests/support/RecordNlohmannJson.h"

namespace {
using Json = nlohmann::ordered_json;
using Ints = std::vector<int32_t>;

// The order matters: the key test compares this list with the written JSON position by position. A
// new saved member needs its key here at the place where it is written, and the save and load test
// then compares it as well.
const std::vector<std::string> KEYS = {"_lang",
                                       "score",
                                       "initFlg",
                                       "_loginBonusDate",
                                       "_reviewFlg",
                                       "_dailyMissionDate",
                                       "_rabitHopeTotalNum",
                                       "_eatFoodTotalNum",
                                       "_farmLvupTotalNum",
                                       "_createFarmTotalNum",
                                       "_clearingTotalNum",
                                       "_loginbonusReceveNum",
                                       "_feverStartNum",
                                       "_shareNum",
                                       "_showAdNum",
                                       "_dailyMissionCompleteNum",
                                       "_movieTime",
                                       "_loginBonusDay",
                                       "_screenPortrait",
                                       "_screenLeft",
                                       "_screenRight",
                                       "_showOpening",
                                       "_silver",
                                       "_gold",
                                       "_moonCoin",
                                       "_currentChoiceFood",
                                       "_spawnTime",
                                       "_qualityLevel",
                                       "_showname",
                                       "_lv",
                                       "_receiveLvUpBonus",
                                       "_exp",
                                       "_feverTime",
                                       "_balloonTime",
                                       "_bgmVol",
                                       "_seVol",
                                       "_voiceVol",
                                       "_tutorialState",
                                       "_dailyMissionValue",
                                       "_receivedDailyMission",
                                       "_charaStatus",
                                       "_foodTime",
                                       "_huntFoodType",
                                       "_huntFoodNum",
                                       "_receivedGift",
                                       "_giftPrice",
                                       "_foodNum",
                                       "_nextSpawnType",
                                       "_heart",
                                       "_hungryTime",
                                       "_hungryNum",
                                       "_moodTime",
                                       "_moodNum",
                                       "_heartLevel",
                                       "_grazingTypes",
                                       "_balloonTypes",
                                       "_dateOfAcceptance",
                                       "_communicationNum",
                                       "_charaName",
                                       "_huntCustom",
                                       "_achivementLvs",
                                       "_objNum",
                                       "_baitStackString",
                                       "_mapdataString",
                                       "_cacheDeplyObjNum",
                                       "_buttonAlpha",
                                       "_feverResultTaps",
                                       "_grantedTransactionIds",
                                       "_leaveTime"};

Ints Repeat(size_t n, int32_t value) { return Ints(n, value); }
// Rising values from start, so that an element that ends up in the wrong place shows: Run(3, 100)
// is 100, 101, 102.
Ints Run(size_t n, int32_t start) {
    Ints v(n);
    for (size_t i = 0; i < n; ++i) v[i] = start + int32_t(i);
    return v;
}

// A farm tile with every value inside the range that loading allows, so a record holding it comes
// back unmended. The reap time is in milliseconds and the creation time in seconds; the
// milliseconds need more than 32 bits and end in 123, so a rounded value would show.
MapData Tile(int x, int z, float objx, float objz, std::string name = "Prefabs/SM_Env_Rock_01") {
    MapData t;
    t.x = x;
    t.z = z;
    t.objx = objx;
    t.objz = objz;
    t.rotationy = 271;
    t.name = std::move(name);
    t.foodType = 5;
    t.objType = -1;
    t.type = 2;
    t.reapTime = 1'766'489'400'123.0;
    t.lv = 3;
    t.createTime = 1'766'489'000;
    t.floorType = 2;
    t.floorRotate = 3;
    return t;
}

// Builds a list from its index. The parameter is a plain function pointer, so a lambda passed here
// must not capture anything.
Ints Pattern(size_t n, int32_t (*value)(int32_t)) {
    Ints v(n);
    for (size_t i = 0; i < n; ++i) v[i] = value(int32_t(i));
    return v;
}

// Every saved field away from its default, each with its own value inside its range.
PlayerData FilledRecord() {
    PlayerData r;
    int32_t n = 1000;
    // The fields get 1001, 1002 and so on in the order of this list, so two swapped members cannot
    // go unnoticed. Score is 1001, which the ToString check relies on, and _lv comes out as 1016.
    for (int32_t* f : {&r.score, &r._loginBonusDate, &r._reviewFlg, &r._dailyMissionDate, &r._rabitHopeTotalNum,
                       &r._eatFoodTotalNum, &r._farmLvupTotalNum, &r._createFarmTotalNum, &r._clearingTotalNum,
                       &r._loginbonusReceveNum, &r._feverStartNum, &r._shareNum, &r._showAdNum, &r._dailyMissionCompleteNum,
                       &r._movieTime, &r._lv, &r._exp, &r._feverTime, &r._balloonTime})
        *f = ++n;
    r._lang = 41;
    r._loginBonusDay = 3;
    r._currentChoiceFood = 7;
    r._spawnTime = 250;
    r._qualityLevel = 1;
    r._showname = 0;
    // The level bonus received may not exceed the level, which is 1016 here; a higher value would
    // be mended on load and the comparison would fail.
    r._receiveLvUpBonus = 1000;
    r._tutorialState = 149;
    r.initFlg = true;
    r._screenPortrait = r._screenLeft = r._screenRight = false;
    r._showOpening = true;
    // Silver and moon coins lie beyond 32 bits: 4294967296 is 2 to the power 32 and would turn
    // into 0 if it were cut. Gold is negative because that currency may be overdrawn.
    r._silver = 9'000'000'000'001;
    r._gold = -5;
    r._moonCoin = 4'294'967'296;
    // -80 is the lowest volume that loading accepts. The fractions are sums of powers of two, so
    // they survive the way through text exactly.
    r._bgmVol = -80;
    r._seVol = -12.5f;
    r._voiceVol = -0.25f;
    int32_t s = 0;
    // Each list starts a hundred higher than the one before, so the ten lists share no value: the
    // first holds 100 to 119, the last 1000 to 1019.
    for (Ints* list : {&r._dailyMissionValue, &r._foodTime, &r._giftPrice, &r._foodNum, &r._heart, &r._hungryTime,
                       &r._moodTime, &r._dateOfAcceptance, &r._communicationNum, &r._objNum})
        *list = Run(20, s += 100);
    // These lists have narrow ranges, so their values repeat or run inside the limits that Init
    // enforces, for example -1 to 18 for the hunted food kind and 1 to 5 for the heart level.
    r._receivedDailyMission = Pattern(20, [](int32_t i) { return i % 2; });
    r._charaStatus = Pattern(20, [](int32_t i) { return i % 3; });
    r._huntFoodType = Pattern(20, [](int32_t i) { return i - 1; });
    r._huntFoodNum = Pattern(20, [](int32_t i) { return 2 * i - 1; });
    r._receivedGift = Pattern(20, [](int32_t i) { return i % 3 - 1; });
    r._nextSpawnType = Pattern(20, [](int32_t i) { return 19 - i; });
    r._hungryNum = Pattern(20, [](int32_t i) { return 5 * i; });
    r._moodNum = Pattern(20, [](int32_t i) { return 100 - 5 * i; });
    r._heartLevel = Pattern(20, [](int32_t i) { return 1 + i % 5; });
    // A character may stand in one grazing place only, so these values must all differ; Init would
    // empty a repeated one.
    r._grazingTypes = Pattern(20, [](int32_t i) { return 19 - i; });
    r._balloonTypes = Pattern(20, [](int32_t i) { return i % 4; });
    r._huntCustom = Pattern(20, [](int32_t i) { return i % 2; });
    r._achivementLvs = Pattern(20, [](int32_t i) { return i % 6; });
    // One count per object kind, thirteen in all, each at most 400. With another length or a
    // higher count Init would throw the whole cache away.
    r._cacheDeplyObjNum = Run(13, 300);
    // An empty name, multi-byte characters, quotes and a backslash take the names through JSON
    // escaping in both directions.
    r._charaName = {"Mochi", "", "ひなた", "小白 \"Snow\"", "a\\b"};
    r._charaName.resize(20, "Usa");
    // Food and tile entries are written in the form the game writes itself, with known kinds, so
    // that loading keeps them to the letter.
    r._baitStackString = {"3,1.5,0,-2.25,0,0.7071068,0,0.7071068,1766489000"};
    r._mapdataString = {Tile(1, 2, -1.5f, -1.25f).ToEntry(1, 2)};
    // This member is a single byte: 256 and -1 are refused when a file is read.
    r._buttonAlpha = 200;
    r._feverResultTaps = 37;
    r._grantedTransactionIds = {"GPA.3312-0001", "sandbox-7"};
    return r;
}
}   // namespace

// A class of its own gives these tests their suite name, while the clock, the log capture and the
// data directory come from the fixture.
class PlayerDataRecord : public SaveTestEnv {};

TEST_F(PlayerDataRecord, FreshRecordDefaultsAndInit) {
    PlayerData r;
    EXPECT_EQ(r._lang, 42);
    EXPECT_EQ(r._lv, 1);
    EXPECT_EQ(r._receiveLvUpBonus, 1);
    EXPECT_EQ(r._spawnTime, 120);
    EXPECT_EQ(r._showname, 1);
    EXPECT_TRUE(r._screenPortrait && r._screenLeft && r._screenRight);
    EXPECT_FALSE(r.initFlg);
    EXPECT_FALSE(r._showOpening);
    EXPECT_TRUE(r._hungryTime.empty());

    // Construction sets only the single values. The lists stay empty until Init brings them to the
    // length the rules expect, so a record is not ready for use before this call.
    r.Init();
    // The first character starts with status 2 and the others with 0. In the grazing list below it
    // takes place 0, and -1 stands for an empty place.
    EXPECT_EQ(r._charaStatus, [] {
        Ints v(20, 0);
        v[0] = 2;
        return v;
    }());
    EXPECT_EQ(r._grazingTypes, [] {
        Ints v(10, -1);
        v[0] = 0;
        return v;
    }());
    EXPECT_EQ(r._heartLevel, Repeat(20, 1));
    // Hunger counts from the moment of creation, so its times start at now, while the mood times
    // just below start at 0.
    EXPECT_EQ(r._hungryTime, Repeat(20, NOW_S));
    EXPECT_EQ(r._dateOfAcceptance, [] {
        Ints v(20, 0);
        v[0] = NOW_S;
        return v;
    }());
    EXPECT_EQ(r._charaName, std::vector<std::string>(20, ""));
    for (const Ints* list : {&r._heart, &r._hungryNum, &r._moodTime, &r._moodNum, &r._balloonTypes, &r._communicationNum})
        EXPECT_EQ(*list, Repeat(20, 0));
    EXPECT_EQ(r._foodNum, Repeat(19, 0));
    EXPECT_EQ(r._objNum, Repeat(13, 0));
    EXPECT_EQ(r._dailyMissionValue, Repeat(9, 0));
    EXPECT_EQ(r._receivedDailyMission, Repeat(9, 0));
    EXPECT_EQ(r._huntCustom, Repeat(2, 0));
    EXPECT_EQ(r._achivementLvs, Repeat(15, 0));
    // The lists that describe food and visitor places start with one element.
    EXPECT_EQ(r._nextSpawnType, Ints{0});
    EXPECT_EQ(r._foodTime, Ints{0});
    EXPECT_EQ(r._huntFoodType, Ints{-1});
    EXPECT_EQ(r._huntFoodNum, Ints{-1});
    EXPECT_EQ(r._receivedGift, Ints{-1});
    EXPECT_EQ(r._giftPrice, Ints{0});
    // The cache of placed objects stays empty after Init; GetObjNum fills it when it is first
    // asked.
    EXPECT_TRUE(r._cacheDeplyObjNum.empty());

    const auto& lines = Log::Captured();
    // One line for the start, one for each of the ten grazing places filled and one for the end.
    // The number in the start line tells what the record already had, 0 here and 3 for the older
    // file below.
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines.front(), "************ Init start 0");
    EXPECT_EQ(lines[1], "Playerdata init _grazingTypes i = 0");
    EXPECT_EQ(lines[10], "Playerdata init _grazingTypes i = 9");
    EXPECT_EQ(lines.back(), "************ Init end");
}

TEST_F(PlayerDataRecord, OlderFileIsUpgradedWithoutTouchingWhatItHas) {
    // An older record: no stand decorations, no names, fewer food kinds, three bunny kinds met.
    Json old = Json::parse(R"({
        "_lv": 12, "_foodNum": [5, 6, 7], "_grazingTypes": [2, 0, -1],
        "_hungryTime": [10, 11, 12], "_charaStatus": [2, 2, 1], "_heartLevel": [3, 2, 1],
        "_heart": [1, 2, 3], "_hungryNum": [50, 60, 70], "_moodTime": [1, 1, 1], "_moodNum": [9, 9, 9],
        "_balloonTypes": [0, 1, 0], "_dateOfAcceptance": [5, 6, 0], "_communicationNum": [4, 4, 4],
        "_achivementLvs": [1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,5,5], "_nextSpawnType": [7],
        "_unknownFutureKey": {"a": 1}})");
    // Parsing alone adds nothing to a list: what the file lacks keeps its construction value, and
    // a key the record does not know is skipped without an error. The filling up is left to Init.
    auto r = DataBank::ParseObject<PlayerData>(old.dump(), "old");
    EXPECT_TRUE(r->_huntCustom.empty());
    EXPECT_EQ(r->_spawnTime, 120);   // missing: the construction default
    EXPECT_EQ(r->_feverResultTaps, -1) << "no fever result owed by a record that never kept one";
    EXPECT_TRUE(r->_grantedTransactionIds.empty()) << "no purchase granted in a record that never kept one";
    r->Init();

    EXPECT_EQ(r->_lv, 12);
    EXPECT_EQ(r->_huntCustom, Repeat(2, 0));
    // A short list keeps what it had at the front and is filled up behind it, so indices already
    // in use keep their meaning.
    EXPECT_EQ(r->_foodNum, [] {
        Ints v(19, 0);
        v[0] = 5;
        v[1] = 6;
        v[2] = 7;
        return v;
    }());
    EXPECT_EQ(r->_grazingTypes, [] {
        Ints v(10, -1);
        v[0] = 2;
        v[1] = 0;
        return v;
    }());
    EXPECT_EQ(r->_charaStatus, [] {
        Ints v(20, 0);
        v[0] = 2;
        v[1] = 2;
        v[2] = 1;
        return v;
    }());
    // The added elements get the same value as in a new record, which for hunger is the current
    // time. Zero would count as hunger since 1970.
    EXPECT_EQ(r->_hungryTime, [] {
        Ints v(20, NOW_S);
        v[0] = 10;
        v[1] = 11;
        v[2] = 12;
        return v;
    }());
    // The third date is a 0 from the file itself and stays, for 0 is a valid value in this list.
    EXPECT_EQ(r->_dateOfAcceptance, [] {
        Ints v(20, 0);
        v[0] = 5;
        v[1] = 6;
        return v;
    }());
    EXPECT_EQ(r->_achivementLvs.size(), 17u);   // longer than needed: left alone
    // The place lists are filled, the one the file had is kept.
    EXPECT_EQ(r->_nextSpawnType, Ints{7});
    EXPECT_EQ(r->_huntFoodType, Ints{-1});
    // A list of a group that the file lacked still comes out full.
    EXPECT_EQ(r->_charaName, std::vector<std::string>(20, ""));
    EXPECT_EQ(r->_receivedDailyMission, Repeat(9, 0));
    EXPECT_TRUE(Log::CapturedContains("************ Init start 3"));
    // The file already had place 2, though empty, so only places 3 to 9 are added and logged.
    EXPECT_FALSE(Log::CapturedContains("_grazingTypes i = 2"));
    EXPECT_TRUE(Log::CapturedContains("_grazingTypes i = 3"));
}

TEST_F(PlayerDataRecord, InitHoldsEveryValueOfAFileToItsRange) {
    // Builds a JSON list of food entries that differ in their last field, the time. That shows
    // which of them survive: baits(0, 12) is expected to come back as baits(2, 12), the newest ten
    // in their old order.
    auto baits = [](int from, int to) {
        std::string list = "[";
        for (int i = from; i < to; ++i)
            list += std::string(i > from ? "," : "") + "\"3,1,2,3,0,0,0,1," + std::to_string(i) + "\"";
        return list + "]";
    };
    // Two valid tiles, repeated unchanged in the expected text, show that mending their neighbours
    // leaves them alone. The second uses 12, the highest object kind.
    const std::string bush = "\"4,5,-1.5,-1.5,10,0,Prefabs/SM_Env_Bush_01,0,0,-1,0,2,1,-1\"";
    const std::string object = "\"6,6,-1.5,-1.5,10,3,,0,1,-1,1766489000,3,3,12\"";
    // A hunger time out of range is replaced by the current time, so the expected text needs the
    // frozen clock.
    const std::string now = std::to_string(NOW_S);
    // A member as the file has it, and as Init leaves it; a list is compared on the elements
    // given (Init fills in the rest).
    struct Case {
        // Both values are JSON text, so one table can hold numbers, lists and strings alike.
        std::string key, file, after;
    };
    // A bad value goes to the nearest limit or to its default, depending on the member: level
    // 2147483647 becomes 9999, but a spawn time that high becomes 120. In the grazing list the
    // second 3 is emptied because a character cannot stand twice. A received bonus of 50 falls to
    // 1, the level of a record that names none. A tile turn of 400 becomes 0, not 40. A trailing
    // element in the expected list shows the value used for filling.
    const std::vector<Case> cases = {
        {"_lang", "7", "42"},
        {"_currentChoiceFood", "999", "0"},
        {"_currentChoiceFood", "-7", "0"},
        {"_grazingTypes", "[1000, 3, 3, -9]", "[-1, 3, -1, -1, -1, -1, -1, -1, -1, -1]"},
        {"_lv", "2147483647", "9999"},
        {"_lv", "-3", "1"},
        {"_receiveLvUpBonus", "50", "1"},
        {"_exp", "2147483647", "100000000"},
        {"_clearingTotalNum", "-1", "0"},
        {"_loginBonusDay", "6", "0"},
        {"_loginBonusDay", "-1", "0"},
        {"_spawnTime", "2147483647", "120"},
        {"_qualityLevel", "2", "0"},
        {"_showname", "5", "1"},
        {"_feverTime", "-2147483648", "0"},
        {"_feverResultTaps", "-5", "-1"},
        {"_leaveTime", "-5", "0"},
        {"_balloonTime", "2147483647", "0"},
        {"_silver", "9223372036854775807", "1000000000000000"},
        {"_silver", "-1", "0"},
        {"_gold", "-9223372036854775808", "-1000000000000000"},
        {"_bgmVol", "-1000", "-80.0"},
        {"_seVol", "12.5", "0.0"},
        {"_tutorialState", "100000", "150"},
        {"_tutorialState", "-20", "0"},
        {"_dailyMissionValue", "[-1, 2147483647]", "[0, 100000000, 0]"},
        {"_receivedDailyMission", "[2, 1]", "[0, 1, 0]"},
        {"_charaStatus", "[7, -1, 2]", "[2, 0, 2, 0]"},
        {"_foodTime", "[2147483647]", "[0]"},
        {"_huntFoodType", "[19]", "[-1]"},
        {"_huntFoodNum", "[1000000]", "[-1]"},
        {"_receivedGift", "[5]", "[-1]"},
        {"_giftPrice", "[-2]", "[0]"},
        {"_foodNum", "[2147483647, -4]", "[100000000, 0, 0]"},
        {"_nextSpawnType", "[55]", "[0]"},
        {"_heart", "[-8]", "[0]"},
        {"_hungryTime", "[-1, 5]", "[" + now + ", 5, " + now + "]"},
        {"_hungryNum", "[-5, 101]", "[0, 100, 0]"},
        {"_moodTime", "[-1]", "[0]"},
        {"_moodNum", "[500]", "[100]"},
        {"_heartLevel", "[0, 9, 3]", "[1, 5, 3, 1]"},
        {"_balloonTypes", "[4, -1, 3]", "[0, 0, 3, 0]"},
        {"_dateOfAcceptance", "[-1]", "[0]"},
        {"_communicationNum", "[2147483647]", "[100000000]"},
        {"_huntCustom", "[1, 2]", "[1, 0]"},
        {"_achivementLvs", "[-3, 6, 5]", "[0, 5, 5, 0]"},
        {"_objNum", "[-1]", "[0]"},
        // The placed-objects cache holds one count per object kind, or nothing.
        {"_cacheDeplyObjNum", "[1, 2, 3]", "[]"},
        {"_cacheDeplyObjNum", "[0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 401]", "[]"},
        // Food objects: unreadable ones and unknown food kinds go, the newest ten stay.
        {"_baitStackString", R"(["99,0,0,0,0,0,0,1,5", "junk", "3,1,2,3,0,0,0,1,5"])", R"(["3,1,2,3,0,0,0,1,5"])"},
        {"_baitStackString", baits(0, 12), baits(2, 12)},
        // Near-plain entries the quick look must not keep: the last kind and the one past it, a
        // field too many or too few, an empty number, times beyond 32 bits, a point with no
        // decimals; forms it leaves to the full way (exponent, a leading point) are still kept.
        {"_baitStackString",
         R"(["18,-1.5,0.25,3,0,0,0,1,-1999999999", "19,0,0,0,0,0,0,1,5", "3,1,2,3,0,0,0,1,2147483648", "3,1,2,3,0,0,0,1,5,6", "3,1,2,3,0,0,0,1",
             "3,1,,3,0,0,0,1,5", "3,1,2,3,0,0,0,1,99999999999", "3,1,2,3,0,0,0,1,5.", "-1,0,0,0,0,0,0,1,5",
             "3,1e2,.5,3,0,0,0,1,5"])",
         R"(["18,-1.5,0.25,3,0,0,0,1,-1999999999", "3,1e2,.5,3,0,0,0,1,5"])"},
        // Tiles: offsets, turns, kinds, levels, floors and times come back into range; a farm or
        // an object of no known kind stays as it was read (the island shows cleared land there
        // until the player builds on it); good and unreadable entries stay as they are.
        {"_mapdataString",
         "[" + bush + ", \"7,7,-9,0.5,400,2,,-5,7,77,-1,9,4,-1\", \"8,7,-1.5,-1.5,0,3,,0,0,-1,0,1,0,13\", " +
             "\"9,7,-1.5,-1.5,0,2,,2147483647000,0,3,0,1,0,-1\", " + object +
             ", \"5,7,-1.5,-1.5,400,3,,0,0,-1,0,1,0,4\", \"junk\"]",
         "[" + bush + ", \"7,7,-9,0.5,400,2,,-5,7,77,-1,9,4,-1\", \"8,7,-1.5,-1.5,0,3,,0,0,-1,0,1,0,13\", " +
             "\"9,7,-1.5,-1.5,0,2,,2147483647000,0,3,0,1,0,-1\", " + object +
             ", \"5,7,-1.5,-1.5,0,3,,0,0,-1,0,1,0,4\", \"junk\"]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key + " " + c.file);
        Log::StartCapture();
        // The file holds a single member and the rest has defaults, so a mending line in the log
        // can come only from the member under test.
        auto r = DataBank::ParseObject<PlayerData>("{\"" + c.key + "\": " + c.file + "}", "hostile.json");
        r->Init();
        Json after = Json::parse(r->ToJsonText())[c.key];
        Json expected = Json::parse(c.after);
        // Cuts off what Init filled in behind the given elements. An expected empty list is not
        // cut to, so those cases require a list that is really empty.
        if (expected.is_array() && !expected.empty() && after.size() > expected.size())
            after.erase(after.begin() + std::ptrdiff_t(expected.size()), after.end());
        EXPECT_EQ(after, expected);
        EXPECT_TRUE(Log::CapturedContains("PlayerData: ")) << "every change is logged";
        // Once mended, the record loads as it is.
        Log::StartCapture();
        // The capture has just been started again, so lines from the first Init do not count.
        // Mending has to settle in one pass: a mended value that was itself out of range would be
        // logged again here.
        DataBank::ParseObject<PlayerData>(r->ToJsonText(), "mended.json")->Init();
        EXPECT_FALSE(Log::CapturedContains("PlayerData: "));
    }
    // A valid cache of placed objects is kept.
    auto kept = DataBank::ParseObject<PlayerData>(R"({"_cacheDeplyObjNum": [0,0,0,0,0,0,0,0,0,0,0,3,400]})", "ok.json");
    // This cache has the full thirteen counts, and 400 is the most one of them can reach, one
    // object on each tile of the 20 by 20 grid. 401 in the same place costs the whole cache in the
    // table above.
    kept->Init();
    EXPECT_EQ(kept->_cacheDeplyObjNum, (Ints{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 400}));
}

TEST_F(PlayerDataRecord, JsonHasTheKeysInRecordOrderAndReadsAnyOrder) {
    PlayerData filled = FilledRecord();
    // The ordered JSON type keeps members as they were inserted; the default type of the library
    // sorts its keys, and the order could not be compared.
    Json j = filled;
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, KEYS);
    EXPECT_EQ(j["_buttonAlpha"], 200);
    EXPECT_TRUE(j["initFlg"].is_boolean());

    // Reversed order reads back to the same record.
    Json reversed = Json::object();
    // Insertion in reverse makes the dumped text reversed as well, so reading cannot depend on the
    // order in which it meets the keys.
    for (auto it = keys.rbegin(); it != keys.rend(); ++it) reversed[*it] = j[*it];
    auto back = DataBank::ParseObject<PlayerData>(reversed.dump(), "reversed");
    // Comparing the full text covers every saved member at once; the lines below pick out values
    // that are easily damaged, such as quotes, 64-bit numbers and fractions.
    EXPECT_EQ(back->ToJsonText(), filled.ToJsonText());
    EXPECT_EQ(back->_charaName[3], "小白 \"Snow\"");
    EXPECT_EQ(back->_silver, 9'000'000'000'001);
    EXPECT_FLOAT_EQ(back->_seVol, -12.5f);
    // Searching backwards from position 0 can match only at the start, so this checks the prefix
    // without scanning the whole text.
    EXPECT_EQ(filled.ToString().rfind("PlayerData {\"_lang\":41,\"score\":1001,", 0), 0u);
}

// Two kinds of bad input are kept apart. A value that does not fit its member's type makes parsing
// throw, with no record returned, as here for 3000000000 in a 32-bit member. A value that fits but
// breaks a rule is accepted and left for Init to mend.
TEST_F(PlayerDataRecord, MembersOfTheWrongKindAreRejected) {
    for (const char* bad :
         {R"({"_lv": "3"})", R"({"_lv": 1.5})", R"({"_lv": 3000000000})", R"({"initFlg": 1})", R"({"_buttonAlpha": 256})",
          R"({"_buttonAlpha": -1})", R"({"_silver": 18446744073709551615})", R"({"_foodNum": [1, "2"]})",
          R"({"_charaName": [1]})", R"({"_foodNum": 3})", R"([1, 2])", R"({"_bgmVol": "loud"})", R"({"_lv": null})"})
        EXPECT_THROW(DataBank::ParseObject<PlayerData>(bad, "bad.json"), SaveFileError) << bad;
    // A whole number is accepted for a floating-point member. The lowest 64-bit silver passes too,
    // since parsing checks the type and not the range.
    auto ok = DataBank::ParseObject<PlayerData>(R"({"_bgmVol": -80, "_silver": -9223372036854775808})", "ok.json");
    EXPECT_FLOAT_EQ(ok->_bgmVol, -80.0f);
    EXPECT_EQ(ok->_silver, std::numeric_limits<int64_t>::min());
}

TEST_F(PlayerDataRecord, InstanceCreatesOnFirstRunAndStaysTheSame) {
    // With no file present, Instance makes a new record, runs Init on it and marks it as newly
    // created.
    PlayerData* r = PlayerData::Instance();
    EXPECT_TRUE(r->initFlg);
    EXPECT_EQ(r->_charaStatus[0], 2);
    EXPECT_EQ(r->_grazingTypes[0], 0);
    EXPECT_EQ(PlayerData::Instance(), r);
    // A missing file is an ordinary first run and not a failed load.
    EXPECT_EQ(PlayerData::LoadFailure(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(SaveFile()));   // nothing is written until the first save
}

TEST_F(PlayerDataRecord, InitFlagIsInTheFirstFileAndGoneFromTheSecond) {
    PlayerData* r = PlayerData::Instance();
    ASSERT_TRUE(r->Save());
    // Save writes the flag first and clears it afterwards, so the file just written still holds
    // true. It takes a second save to write false.
    EXPECT_FALSE(r->initFlg);   // cleared in memory after the write
    // Drops the record in memory, so that the next Instance has to read the file.
    PlayerData::ResetInstanceForTests();
    EXPECT_TRUE(PlayerData::Instance()->initFlg) << "the first file still says newly created";

    PlayerData::ResetInstanceForTests();
    // Without the save directory the next Instance is a first run again, and the two saves below
    // start from a set flag.
    std::filesystem::remove_all(DataBank::Open().SavePath());
    r = PlayerData::Instance();
    ASSERT_TRUE(r->Save());
    ASSERT_TRUE(r->Save());
    PlayerData::ResetInstanceForTests();
    EXPECT_FALSE(PlayerData::Instance()->initFlg);
    EXPECT_TRUE(Log::CapturedContains("***save**"));
}

TEST_F(PlayerDataRecord, SaveAndLoadGiveBackEveryField) {
    PlayerData* r = PlayerData::Instance();
    *r = FilledRecord();
    // The text is taken before saving, because Save clears initFlg in memory and the comparison
    // would then miss the value that went into the file.
    const std::string saved = r->ToJsonText();
    ASSERT_TRUE(r->Save());
    PlayerData::ResetInstanceForTests();
    PlayerData* back = PlayerData::Instance();
    Json a = Json::parse(saved), b = Json::parse(back->ToJsonText());
    // Comparing key by key names the member that differs, where comparing the whole text would
    // only show two long strings.
    for (const std::string& key : KEYS) EXPECT_EQ(a[key], b[key]) << key;
    EXPECT_EQ(back->GetMapData(1, 2), Tile(1, 2, -1.5f, -1.25f));
}

TEST_F(PlayerDataRecord, CloudLoadReplacesTheInstanceAndKeepsTheOldOneValid) {
    PlayerData* first = PlayerData::Instance();
    first->_gold = 77;
    ASSERT_TRUE(first->Save());
    // This change exists in memory only. CloudLoad reads from the file, so the new record has 77
    // and the old object keeps its 1.
    first->_gold = 1;   // not saved
    ASSERT_TRUE(PlayerData::CloudLoad());
    PlayerData* second = PlayerData::Instance();
    // The new record is a separate object, so pointers taken from Instance earlier still point to
    // the old one; code that wants the loaded values has to ask Instance again.
    EXPECT_NE(second, first);
    EXPECT_EQ(second->_gold, 77);
    EXPECT_EQ(first->_gold, 1);   // still a live object
    std::filesystem::remove(SaveFile());
    // Without a file the call returns false and leaves the current record in place.
    EXPECT_FALSE(PlayerData::CloudLoad());
    EXPECT_EQ(PlayerData::Instance(), second);
}

TEST_F(PlayerDataRecord, SetMapDataReplacesInPlaceAndGetMapDataFindsTheFirst) {
    PlayerData r;
    r.SetMapData(1, 1, Tile(1, 1, -1.5f, -1.5f));
    r.SetMapData(3, 4, Tile(3, 4, -1.5f, -1.5f));
    r.SetMapData(2, 2, Tile(2, 2, -1.5f, -1.5f));
    MapData changed = Tile(3, 4, -1.2f, -1.8f, "");
    changed.type = 1;
    r.SetMapData(3, 4, changed);
    // The tile already had an entry, so the list does not grow and the entry keeps its index, 1.
    ASSERT_EQ(r._mapdataString.size(), 3u);
    EXPECT_EQ(r._mapdataString[1].substr(0, 4), "3,4,");
    EXPECT_EQ(r.GetMapData(3, 4), changed);
    EXPECT_EQ(r.GetMapData(4, 3), std::nullopt);
    EXPECT_TRUE(Log::CapturedContains("SetMapData -1"));
    // The fields are x, z, the two offsets, turn, type, name, reap time, level, food kind,
    // creation time, floor variant, floor turn and object kind. The name is empty here, which
    // leaves two commas side by side.
    EXPECT_TRUE(Log::CapturedContains("_mapdataString 3,4,-1.2,-1.8,271,1,,1766489400123,3,5,1766489000,2,3,-1"));

    // The entry's own position comes from the arguments, not from the record.
    r.SetMapData(7, 8, Tile(0, 0, -1.5f, -1.5f));
    EXPECT_EQ(r.GetMapData(7, 8)->x, 7);

    // Entries changed behind the record's back are still found right.
    r._mapdataString.push_back(Tile(9, 9, -1.5f, -1.5f).ToEntry(9, 9));
    // The entry was appended straight to the list, past SetMapData. A lookup that remembers
    // positions has to notice such changes.
    EXPECT_TRUE(r.GetMapData(9, 9).has_value());
    // This overwrites the entry of tile 1,1, so the old position must stop being found and the new
    // one must be found at the same index.
    r._mapdataString.Set(0, Tile(5, 5, -1.5f, -1.5f).ToEntry(5, 5));
    EXPECT_EQ(r.GetMapData(1, 1), std::nullopt);
    EXPECT_TRUE(r.GetMapData(5, 5).has_value());
}

TEST_F(PlayerDataRecord, LoadedGridWithDuplicateEntriesBehavesLikeTheList) {
    // Init is not called here, so the duplicates and the unreadable entries are in the list as the
    // file had them.
    auto r = DataBank::ParseObject<PlayerData>(
        Json{{"_mapdataString",
              {Tile(3, 4, -1.5f, -1.5f).ToEntry(3, 4), Tile(1, 1, -1.5f, -1.5f).ToEntry(1, 1),
               Tile(3, 4, -1.8f, -1.8f).ToEntry(3, 4), "junk", "3,x,garbage"}}}
            .dump(),
        "dup");
    EXPECT_FLOAT_EQ(r->GetMapData(3, 4)->objx, -1.5f);   // the first one
    // Replacing only the first entry would leave an outdated second one for the same tile in the
    // save.
    r->SetMapData(3, 4, Tile(3, 4, -1.2f, -1.2f));
    EXPECT_EQ(r->_mapdataString[0], r->_mapdataString[2]);   // every entry of the tile is replaced
    EXPECT_EQ(r->_mapdataString.size(), 5u);
    // Entries that do not read belong to no tile; they keep their place and text when others are
    // replaced.
    EXPECT_EQ(r->_mapdataString[3], "junk");
}

TEST_F(PlayerDataRecord, FullGridOfEntriesLoadsEveryTile) {
    PlayerData r;
    // The offsets differ from tile to tile and stay inside the range: at z = 19 the first is -1.2
    // - 0.57 = -1.77, at x = 19 the second is -1.8 + 0.57 = -1.23.
    for (int x = 0; x < 20; ++x)
        for (int z = 0; z < 20; ++z) r.SetMapData(x, z, Tile(x, z, -1.2f - 0.03f * z, -1.8f + 0.03f * x));
    auto loaded = DataBank::ParseObject<PlayerData>(r.ToJsonText(), "grid");
    ASSERT_EQ(loaded->_mapdataString.size(), 400u);
    for (int x = 0; x < 20; ++x)
        for (int z = 0; z < 20; ++z) {
            auto t = loaded->GetMapData(x, z);
            ASSERT_TRUE(t) << x << "," << z;
            // The comparison is with the entry read back and not with the original numbers,
            // because writing rounds an offset to seven digits. SetMapData appended in loop order,
            // so tile x, z has index x * 20 + z.
            EXPECT_EQ(*t, *MapData::FromEntry(r._mapdataString[size_t(x * 20 + z)]));
        }
}

namespace {
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};
}   // namespace

TEST_F(PlayerDataRecord, EntriesUseAPointWhateverTheLocale) {
    // The locale takes ownership of the new facet and deletes it with its last user. It has no
    // name, so making it global leaves the C library's own locale as it was; that one is switched
    // separately below.
    std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    // Copied into a string, because the buffer that setlocale returns may be overwritten by its
    // next call.
    std::string previousC = std::setlocale(LC_ALL, nullptr);
    // The names vary between systems. If none of them is installed, the C locale stays as it is
    // and the test still covers the C++ one.
    for (const char* german : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"})
        if (std::setlocale(LC_ALL, german)) break;

    // Everything is written and read while the foreign locales are active, and checked only after
    // they are restored. A failed ASSERT leaves the test at once and would otherwise pass the
    // changed locale on to later tests.
    MapData t = Tile(3, 4, 1.5f, -1.25f);
    t.reapTime = 1'234'567'890'123.0;
    std::string entry = t.ToEntry(3, 4);
    PlayerData::BaitEntry bait{4, 1.5f, 0.1f, -1.25f, 0, 0.7071068f, 0, 0.7071068f, 1766489000};
    std::string baitText = PlayerData::BaitEntryString(bait);
    auto parsed = MapData::FromEntry(entry);
    auto baitBack = PlayerData::ParseBaitEntry(baitText);
    Json j = FilledRecord();
    std::string jsonText = j.dump();
    auto reread = DataBank::ParseObject<PlayerData>(jsonText, "locale");

    std::setlocale(LC_ALL, previousC.c_str());
    std::locale::global(previous);

    EXPECT_EQ(entry, "3,4,1.5,-1.25,271,2,Prefabs/SM_Env_Rock_01,1234567890123,3,5,1766489000,2,3,-1");
    EXPECT_EQ(baitText, "4,1.5,0.1,-1.25,0,0.7071068,0,0.7071068,1766489000");
    ASSERT_TRUE(parsed && baitBack);
    // The offset 1.5 lies outside the range of a tile, but FromEntry only reads; correcting values
    // is Mend's work.
    EXPECT_EQ(*parsed, t);
    EXPECT_EQ(*baitBack, bait);
    EXPECT_NE(jsonText.find("\"_seVol\":-12.5"), std::string::npos);
    EXPECT_FLOAT_EQ(reread->_seVol, -12.5f);
}

TEST(EntryNumber, FormatsAndReadsTheSaveFileForms) {
    struct FloatCase {
        float value;
        const char* text;
    };
    // Floats are written with at most seven significant digits: 123456789 becomes 1.234568e+08.
    // Trailing zeros are left out, and negative zero is written without its sign, so equal offsets
    // give equal text.
    for (FloatCase c : {FloatCase{1.5f, "1.5"},
                        {-1.25f, "-1.25"},
                        {0.0f, "0"},
                        {-0.0f, "0"},
                        {-1.8f, "-1.8"},
                        {123456789.0f, "1.234568e+08"},
                        {0.00001234f, "1.234e-05"},
                        {94.0f, "94"}}) {
        std::string out;
        EntryNumber::AppendFloat(out, c.value);
        EXPECT_EQ(out, c.text) << c.value;
    }
    struct ExactCase {
        double value;
        const char* text;
    };
    // The exact form is for reap times in milliseconds. Seven digits would turn 1766489400123 into
    // 1.766489e+12 and lose the time within the day. 9007199254740992 is 2 to the power 53, up to
    // which a double holds every whole number.
    for (ExactCase c : {ExactCase{1766489400123.0, "1766489400123"},
                        {0.0, "0"},
                        {1766489400123.5, "1766489400123.5"},
                        {9007199254740992.0, "9007199254740992"}}) {
        std::string out;
        EntryNumber::AppendExact(out, c.value);
        EXPECT_EQ(out, c.text);
        double back = 0;
        ASSERT_TRUE(EntryNumber::ParseExact(out, back));
        EXPECT_EQ(back, c.value);
    }
    float f = 0;
    // Reading takes more forms than writing produces, here a capital E with a plus sign.
    EXPECT_TRUE(EntryNumber::ParseFloat("1.5E+2", f));
    EXPECT_EQ(f, 150.0f);
    double d = 0;
    EXPECT_TRUE(EntryNumber::ParseExact("1.766489400123E+12", d));
    EXPECT_EQ(d, 1766489400123.0);
    int32_t i = 7;
    // The whole text has to be the number: spaces, a comma or a fraction make it fail, and so does
    // a value beyond 32 bits. The 7 checked below shows that a failed read leaves the target
    // alone.
    for (const char* bad : {"", "1,5", "1.5", " 3", "3 ", "99999999999", "x"})
        EXPECT_FALSE(EntryNumber::ParseInt(bad, i)) << bad;
    // Text that reads as infinity or as no number is refused, and so is 1e999, which is too large
    // for a float.
    for (const char* bad : {"", "1,5", "nan", "inf", "1.5x", "1e999"}) EXPECT_FALSE(EntryNumber::ParseFloat(bad, f)) << bad;
    EXPECT_EQ(i, 7);
}

TEST(MapDataEntry, RejectsEntriesOfTheWrongShape) {
    const std::string good = "3,4,1.5,-1.25,90,2,Prefabs/X,1700000000123,3,5,1700000000,2,1,-1";
    ASSERT_TRUE(MapData::FromEntry(good));
    EXPECT_EQ(MapData::FromEntry(good)->name, "Prefabs/X");
    // The last of these has the right number of fields, fourteen, but the comma in its name moves
    // the rest along by one, so "fabs" stands where the reap time belongs. A name with a comma
    // therefore cannot be stored.
    for (const std::string& bad : {good + ",7", std::string("3,4,1.5"), std::string(""),
                                   std::string("3,4,1.5,-1.25,90,2,Prefabs/X,soon,3,5,1700000000,2,1,-1"),
                                   std::string("3,4,1.5,-1.25,90,2,Pre,fabs,1700000000123,3,5,1700000000,2,1")})
        EXPECT_FALSE(MapData::FromEntry(bad)) << bad;
    // A food entry has nine fields; one less or one more is refused.
    EXPECT_FALSE(PlayerData::ParseBaitEntry("1,2,3,4,5,6,7,8"));
    EXPECT_FALSE(PlayerData::ParseBaitEntry("1,2,3,4,5,6,7,8,9,10"));
}

TEST_F(PlayerDataRecord, BaitEntriesComeFromTheGameOnlyWhileItRuns) {
    PlayerData* r = PlayerData::Instance();
    r->_baitStackString = {"1,0,0,0,0,0,0,1,5"};
    ASSERT_TRUE(r->Save());
    // With no source set, Save leaves the list from the record alone, so food loaded from a file
    // is not lost by saving before the game runs.
    EXPECT_EQ(r->GetBaitStackString(), std::vector<std::string>{"1,0,0,0,0,0,0,1,5"});   // no game: kept

    std::vector<PlayerData::BaitEntry> onIsland = {{2, 30.5f, 1, -3, 0, 0, 0, 1, 100},
                                                   {7, 1, 2, 3, 0.5f, 0.5f, 0.5f, 0.5f, 200}};
    // The source refers to the local list, so later changes to it show at the next save. It also
    // means that it must not be called once this test has returned.
    PlayerData::BaitSource = [&] { return onIsland; };
    ASSERT_TRUE(r->Save());
    // With a source set, Save rebuilds the list from it and the earlier entry is gone.
    EXPECT_EQ(r->_baitStackString, (std::vector<std::string>{"2,30.5,1,-3,0,0,0,1,100", "7,1,2,3,0.5,0.5,0.5,0.5,200"}));

    // A source that gives nothing means that no food is left, and the saved list is emptied; a
    // missing source would have kept it.
    onIsland.clear();
    ASSERT_TRUE(r->Save());
    PlayerData::ResetInstanceForTests();
    EXPECT_TRUE(PlayerData::Instance()->_baitStackString.empty());
}

TEST_F(PlayerDataRecord, LanguageIsResolvedOnceFromTheSystem) {
    struct Case {
        int system;
        int expected;
    };
    // The game has three languages. Korean and an unknown system language fall back to English,
    // 10, and every form of Chinese becomes 41.
    for (Case c : {Case{SystemLanguage::Korean, 10},
                   {SystemLanguage::Japanese, 22},
                   {SystemLanguage::Chinese, 41},
                   {SystemLanguage::ChineseSimplified, 41},
                   {SystemLanguage::ChineseTraditional, 41},
                   {SystemLanguage::English, 10},
                   {SystemLanguage::Unknown, 10}}) {
        SystemLanguage::Set(c.system);
        PlayerData r;
        EXPECT_EQ(r.GetLang(), c.expected) << c.system;
        // GetLang stores its result in the record, replacing the 42 of a language not yet chosen.
        // That is why the change of system language below has no effect.
        EXPECT_EQ(r._lang, c.expected);
        SystemLanguage::Set(SystemLanguage::Japanese);
        EXPECT_EQ(r.GetLang(), c.expected) << "kept once chosen";
    }
    PlayerData chosen;
    // A language set by hand counts as chosen, so the system is not asked.
    chosen.SetLang(SystemLanguage::English);
    EXPECT_EQ(chosen.GetLang(), 10);
}

TEST(SystemLanguage, ReadsLocaleNames) {
    struct Case {
        const char* name;
        int code;
    };
    // The part before the first separator, underscore or hyphen, selects the language; an encoding
    // or a modifier after @ is ignored. For Chinese the region or script decides as well: TW, HK
    // and Hant give 41, CN and Hans 40, and zh alone 6. Names without a known language give 42.
    for (Case c : {Case{"ja_JP.UTF-8", 22},
                   {"en_US.UTF-8", 10},
                   {"en", 10},
                   {"zh_TW.UTF-8", 41},
                   {"zh_HK", 41},
                   {"zh-Hant", 41},
                   {"zh_CN.UTF-8", 40},
                   {"zh-Hans-CN", 40},
                   {"zh", 6},
                   {"ko_KR.UTF-8", 23},
                   {"de_DE@euro", 15},
                   {"pt_BR", 28},
                   {"C", 42},
                   {"POSIX", 42},
                   {"C.UTF-8", 42},
                   {"", 42},
                   {"xx_YY", 42}})
        EXPECT_EQ(SystemLanguage::FromLocaleName(c.name), c.code) << c.name;
}

TEST(SystemLanguage, TakesTheFirstVariableThatNamesALanguage) {
    // A variable that is set but empty differs from one that is not set, so the flag is kept
    // beside the value.
    struct Saved {
        const char* name;
        std::string value;
        bool set;
    };
    std::vector<Saved> saved;
    for (const char* v : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"}) {
        const char* value = std::getenv(v);
        // The value is copied, because the pointer from getenv may become invalid once the
        // variable is changed.
        saved.push_back({v, value ? value : "", value != nullptr});
    }
    // A language set by an earlier test would hide the environment, so it is dropped first.
    SystemLanguage::Reset();
    ::setenv("LC_ALL", "", 1);
    ::setenv("LC_MESSAGES", "C", 1);
    ::setenv("LANG", "ja_JP.UTF-8", 1);
    ::setenv("LANGUAGE", "ko:en", 1);
    // The empty LC_ALL and the C in LC_MESSAGES name no language, so the search goes on to LANG
    // instead of stopping at the first variable that is set.
    EXPECT_EQ(SystemLanguage::Code(), SystemLanguage::Japanese);
    ::unsetenv("LANG");
    // The answer changes with the environment, so it is not remembered between calls. LANGUAGE
    // holds a list separated by colons, of which the first entry, ko, is used.
    EXPECT_EQ(SystemLanguage::Code(), SystemLanguage::Korean);
    SystemLanguage::Set(SystemLanguage::ChineseTraditional);
    // A language that was set goes before the environment, where LANGUAGE still says Korean.
    EXPECT_EQ(SystemLanguage::Code(), SystemLanguage::ChineseTraditional);
    SystemLanguage::Reset();
    // Variables that did not exist before are removed and not left empty, so later tests find the
    // environment as it was.
    for (const Saved& s : saved) s.set ? ::setenv(s.name, s.value.c_str(), 1) : ::unsetenv(s.name);
}
