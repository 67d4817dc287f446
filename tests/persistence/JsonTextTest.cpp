// The save file's JSON reader and writer: strict on what they read, and never writing anything
// that they would not read back.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/persistence/JsonReader.h"
#include "game/persistence/JsonWriter.h"
#include "game/progress/PlayerData.h"
#include "tests/support/RecordNlohmannJson.h"

namespace {
// Starts from a default record, so a field the text does not name keeps its default. Errors from
// the reader pass straight through to the test.
PlayerData Read(const std::string& json) {
    PlayerData r;
    FromSaveJson(json, r);
    return r;
}
}   // namespace

TEST(JsonText, ReadsWhatTheGrammarAllows) {
    // One text gathers the less common forms that are still legal: a byte order mark at the start,
    // white space around every token, a negative zero for an integer, an exponent, and an unknown
    // key whose nested value has to be skipped whole.
    PlayerData r = Read(
        "\xEF\xBB\xBF { \"_lv\" : -0 ,\n\t\"_bgmVol\": -1.5e1, \"_gold\": 9223372036854775807,"
        "\"_charaName\": [\"a\\\"b\\\\c\\/\\n\\u00e9\\u3042\\ud83d\\udc30\", \"\"],"
        "\"_unknown\": {\"deep\": [[[[{\"x\": [null, true, false, 1.5e-3, \"\\u0000\"]}]]]], \"e\": {}},"
        "\"_foodNum\": [], \"_screenLeft\": false, \"_lv\": 4 } ");
    EXPECT_EQ(r._lv, 4);   // the last of two wins
    EXPECT_FLOAT_EQ(r._bgmVol, -15.0f);
    // The largest 64-bit integer must arrive exactly. Reading it by way of a double would round
    // it.
    EXPECT_EQ(r._gold, INT64_MAX);
    ASSERT_EQ(r._charaName.size(), 2u);
    EXPECT_EQ(r._charaName[0], "a\"b\\c/\n\u00e9\u3042\U0001F430");
    EXPECT_TRUE(r._foodNum.empty());
    EXPECT_FALSE(r._screenLeft);
}

// The rows with the key "x" matter because no field has that name: a value that is skipped must be
// checked as strictly as one that is kept.
TEST(JsonText, RejectsWhatTheGrammarDoesNot) {
    // The later rows are sound JSON that does not fit its field: 2147483648 is one above the int32
    // maximum, 256 one above a byte, and 1e39 is beyond a float, whose limit is about 3.4e38. An
    // integer field takes no exponent either, so 1e2 is refused although it equals 100. The byte
    // sequences before them are an overlong form, an encoded surrogate and a value above U+10FFFF.
    for (const char* bad : {"",
                            "  ",
                            "[]",
                            "{",
                            "{\"_lv\":1,}",
                            "{\"_lv\":1 \"_exp\":2}",
                            "{,\"_lv\":1}",
                            "{\"_lv\" 1}",
                            "{\"_lv\":01}",
                            "{\"_lv\":+1}",
                            "{\"_lv\":1.}",
                            "{\"_lv\":.5}",
                            "{\"_bgmVol\":1e}",
                            "{\"_foodNum\":[1,]}",
                            "{\"_foodNum\":[,1]}",
                            "{\"_foodNum\":[1 2]}",
                            "{\"_lv\":1} x",
                            "{\"_lv\":1}{}",
                            "{\"x\":tru}",
                            "{\"x\":nul}",
                            "{\"x\":\"\\x\"}",
                            "{\"x\":\"\\u12\"}",
                            "{\"x\":\"\\udc30\"}",
                            "{\"x\":\"\\ud83d\"}",
                            "{\"x\":\"\\ud83d\\u0041\"}",
                            "{\"x\":\"a\nb\"}",
                            "{\"x\":\"\xC3\x28\"}",
                            "{\"x\":\"\xC0\xAF\"}",
                            "{\"x\":\"\xED\xA0\x80\"}",
                            "{\"x\":\"\xF4\x90\x80\x80\"}",
                            "{\"x\":\"open}",
                            "{\"x\":[[[[[]]]]}",
                            "{\"x\":{\"a\"}}",
                            "{\"_lv\":1e2}",
                            "{\"_lv\":2147483648}",
                            "{\"_buttonAlpha\":256}",
                            "{\"_bgmVol\":1e39}",
                            "{\"_bgmVol\":1e999}",
                            "{\"_lv\":null}",
                            "{\"initFlg\":0}",
                            "{\"_charaName\":[1]}",
                            "{\"_foodNum\":{}}",
                            "{\"_lang\":\"22\"}"}) {
        // A new record for each text, as a reader that throws halfway may already have set some
        // fields.
        PlayerData r;
        EXPECT_THROW(FromSaveJson(bad, r), std::exception) << bad;
    }
}

TEST(JsonText, WriterOutputAlwaysReadsBack) {
    PlayerData r;
    // The last two names are not valid UTF-8. The explicit length of 6 is the four bytes of "cut "
    // plus the first two bytes of a three-byte character that never ends.
    r._charaName = {"plain", "quote\" back\\ nl\n tab\t ctl\x01 del\x7f", "\u3072\u306a\u305f \U0001F430",
                    std::string("bad \xC3\x28 \xFF end"), std::string("cut \xE3\x81", 6)};
    r._bgmVol = 0.1f;
    r._seVol = -0.0f;
    r._voiceVol = 3.0e-7f;
    const std::string text = ToSaveJson(r);
    PlayerData back = Read(text);
    EXPECT_EQ(back._charaName[0], r._charaName[0]);
    EXPECT_EQ(back._charaName[1], r._charaName[1]);
    EXPECT_EQ(back._charaName[2], r._charaName[2]);
    // Every byte that cannot be decoded becomes one U+FFFD, which is EF BF BD in UTF-8. In C3 28
    // only the C3 is replaced and 28 survives as "(". The cut character leaves two bytes and so
    // gives two replacements.
    EXPECT_EQ(back._charaName[3], "bad \xEF\xBF\xBD( \xEF\xBF\xBD end");
    EXPECT_EQ(back._charaName[4], "cut \xEF\xBF\xBD\xEF\xBF\xBD");
    // Compared exactly, not nearly: the writer must give enough digits for the same float to come
    // back.
    EXPECT_EQ(back._bgmVol, 0.1f);
    EXPECT_EQ(back._voiceVol, 3.0e-7f);
    // It must also give no more digits than needed: 0.1f widened to a double would print as
    // 0.10000000149. Negative zero is written as a plain 0, so its sign is not kept.
    EXPECT_NE(text.find("\"_bgmVol\":0.1,\"_seVol\":0,"), std::string::npos);
    // Another JSON reader sees the same record.
    nlohmann::ordered_json other = nlohmann::ordered_json::parse(text);
    PlayerData viaOther;
    from_json(other, viaOther);
    // Comparing the two texts covers every field that is written, without naming each one here.
    EXPECT_EQ(ToSaveJson(viaOther), ToSaveJson(back));
}

// Lists in the compact form the game writes are read in one sweep; any other form, and every
// error, must come out exactly as element by element.
TEST(JsonText, ListsReadTheSameWhateverTheirForm) {
    struct Case {
        const char* list;
        std::vector<int32_t> numbers;
    };
    // The numbers reach both ends of int32 and have lengths on either side of nine digits. In the
    // spaced rows the compact form breaks off at different places, and the elements already read
    // must be neither lost nor doubled.
    for (const Case& c :
         std::vector<Case>{{"[]", {}},
                           {"[ ]", {}},
                           {"[0,-0,7,-1]", {0, 0, 7, -1}},
                           {"[12345678,123456789,-2147483648,2147483647]", {12345678, 123456789, INT32_MIN, INT32_MAX}},
                           {"[1, 2 ,3\n]", {1, 2, 3}},
                           {"[ 1,2]", {1, 2}}}) {
        PlayerData r;
        ASSERT_NO_THROW(FromSaveJson(std::string("{\"_foodNum\":") + c.list + "}", r)) << c.list;
        EXPECT_EQ(r._foodNum, c.numbers) << c.list;
    }
    // The escape in the second name and the space before "c" leave the compact form in the middle
    // of a list. In the other list a comma or an escaped quote inside a string must not end the
    // element.
    PlayerData r = Read(
        "{\"_charaName\":[\"a\",\"b\\n\",\"\u3042\", \"c\",\"\"],"
        "\"_mapdataString\":[\"1,2\",\"x\\\"y\",\"z\"]}");
    EXPECT_EQ(r._charaName, (std::vector<std::string>{"a", "b\n", "\u3042", "c", ""}));
    EXPECT_EQ(r._mapdataString, (std::vector<std::string>{"1,2", "x\"y", "z"}));

    // The digit strings fail for different reasons: twenty digits ending in 1 have leading zeros
    // though the value is 1, twenty nines overflow even 64 bits, and 123456789012345678 fits in 64
    // bits but not in 32. A sum that wraps around would let some of these through.
    for (const char* bad : {"[1,]",
                            "[1,,2]",
                            "[,1]",
                            "[1 2]",
                            "[1,01]",
                            "[01,1]",
                            "[00000000000000000001]",
                            "[1.5]",
                            "[1,2e1]",
                            "[2147483648]",
                            "[1,-2147483649]",
                            "[99999999999999999999]",
                            "[123456789012345678]",
                            "[1,-]",
                            "[1,\"2\"]",
                            "[1",
                            "[1,",
                            "[12345678",
                            "[1}",
                            "[true]",
                            "[null]"}) {
        PlayerData n;
        // The outer brace is added after the list, so "[1" reaches the reader as a list closed by
        // the wrong bracket, not as text that simply ends.
        EXPECT_THROW(FromSaveJson(std::string("{\"_foodNum\":") + bad + "}", n), std::exception) << bad;
    }
    // An unclosed string such as the one in "[\"a" swallows the added brace, so the reader meets
    // the end of the text while still inside the string.
    for (const char* bad : {"[\"a\",]", "[\"a\" \"b\"]", "[\"a\",1]", "[\"a", "[\"a\",\"b", "[\"a\\x\"]", "[\"a\nb\"]",
                            "[\"\xC3\x28\"]", "[\"a\"}", "[\"a\",\"b\"", "[[]]"}) {
        PlayerData n;
        EXPECT_THROW(FromSaveJson(std::string("{\"_mapdataString\":") + bad + "}", n), std::exception) << bad;
    }
}
