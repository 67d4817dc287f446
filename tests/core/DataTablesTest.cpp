/*
 * Checks the text tables on top of the CSV reader: Localize and Talk, which choose a language
 * column and turn a written backslash-n into a line break, and Parameter, which leaves its fields
 * alone. Tables are filled from inline text, and lookups are checked by their result, their log
 * lines or the TableError they throw.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "game/core/Localize.h"
#include "game/core/Parameter.h"
#include "game/core/Talk.h"
#include "game/core/TalkString.h"

namespace {
std::string ErrorOf(auto&& action) {
    try {
        action();
    } catch (const TableError& e) {
        return e.what();
    }
    return "";
}

// Ends the capture in the destructor, so a test that returns early doesn't leave it running.
struct LogCapture {
    LogCapture() { Log::StartCapture(); }
    ~LogCapture() { Log::StopCapture(); }
};

Localize SampleLocalize() {
    Localize t;
    t.LoadText(
        "key,ja,en,zhtw\n"
        "hello,\u3053\u3093\u306b\u3061\u306f,hello,\u4f60\u597d\n"
        "two,\u4e0a\\n\u4e0b,upper\\nlower,\u4e0a\\n\u4e0b\n",
        "Localize.csv");
    return t;
}
}   // namespace

TEST(Localize, LanguageChoosesTheColumn) {
    Localize t = SampleLocalize();
    struct Case {
        int lang;
        const char* text;
    };
    // 22 selects Japanese and 41 traditional Chinese; the other numbers tried, neighbours 23 and
    // 42 included, fall back to English.
    for (Case c : {Case{22, "\u3053\u3093\u306b\u3061\u306f"}, Case{41, "\u4f60\u597d"}, Case{10, "hello"}, Case{0, "hello"},
                   Case{42, "hello"}, Case{23, "hello"}})
        EXPECT_EQ(t.GetString("hello", c.lang), c.text) << c.lang;
}

TEST(Localize, BackslashNBecomesALineBreakInTheRowItself) {
    Localize t = SampleLocalize();
    EXPECT_EQ(t._param[1].en, "upper\\nlower");   // untouched until the first lookup
    EXPECT_EQ(t.GetString("two", 10), "upper\nlower");
    EXPECT_EQ(t._param[1].en, "upper\nlower");
    // The English lookup has already converted the Japanese column: the first lookup rewrites the
    // row in place, in more than the language asked for.
    EXPECT_EQ(t._param[1].ja, "\u4e0a\n\u4e0b");
    EXPECT_EQ(t.GetString("two", 41), "\u4e0a\n\u4e0b");
}

TEST(Localize, MissingKeyShowsTheKeyAndLogsItOnce) {
    LogCapture capture;
    Localize t = SampleLocalize();
    for (int lang : {10, 22, 41, 42}) EXPECT_EQ(t.GetString("nope", lang), "nope") << lang;
    // Four misses of the same key, in four languages, leave one log entry.
    EXPECT_EQ(std::count(Log::Captured().begin(), Log::Captured().end(), "key nope"), 1);
    // Held by reference across a second miss, which must not overwrite or move the first key's
    // text.
    const std::string& shown = t.GetString("usa_77", 10);
    EXPECT_EQ(t.GetString("other", 10), "other");
    EXPECT_EQ(shown, "usa_77") << "the text handed out stays valid";
    EXPECT_EQ(t.GetString("hello", 10), "hello");
}

TEST(Localize, DuplicateKeyFailsEveryLookup) {
    Localize t;
    t.LoadText("key,ja,en,zhtw\na,1,1,1\nb,2,2,2\na,3,3,3\n", "Dup.csv");
    // Loading accepts the duplicate; the lookup throws, even for "b", which is unique. The second
    // round shows that the error isn't given just once.
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::string e = ErrorOf([&] { t.GetString("b", 10); });
        EXPECT_NE(e.find("Localize table Dup.csv: duplicate key \"a\" (line 2 and line 4)"), std::string::npos) << e;
    }
}

TEST(Talk, GetParamLogsAndKeepsPictureNames) {
    LogCapture capture;
    Talk t;
    t.LoadText(
        "key,image1,image2,talk_ja,a1_ja,a2_ja,talk_en,a1_en,a2_en,talk_zhtw,a1_zhtw,a2_zhtw\n"
        "3_0,odd\\name,star,j\\nj,ja1,ja2,e\\ne,ea1,ea2,z\\nz,za1,za2\n",
        "Talk.csv");
    Talk::Param& row = t.GetParam("3_0");
    EXPECT_EQ(Log::Captured().back(), "getparam key 3_0");
    // The picture name holds a backslash followed by n; converting it as the talk texts are would
    // break the name.
    EXPECT_EQ(row.image1, "odd\\name");
    EXPECT_EQ(row.talk_en, "e\ne");
    EXPECT_EQ(row.talk_zhtw, "z\nz");

    struct Case {
        int lang;
        const char *talk, *a1, *a2;
    };
    for (Case c : {Case{22, "j\nj", "ja1", "ja2"}, Case{41, "z\nz", "za1", "za2"}, Case{10, "e\ne", "ea1", "ea2"},
                   Case{7, "e\ne", "ea1", "ea2"}}) {
        TalkString s = TalkString::FromParam(row, c.lang);
        EXPECT_EQ(s.talk, c.talk) << c.lang;
        EXPECT_EQ(s.a1, c.a1) << c.lang;
        EXPECT_EQ(s.a2, c.a2) << c.lang;
        EXPECT_EQ(s.image2, "star");
        EXPECT_TRUE(s.key.empty());
    }
    // Unlike Localize, which shows the key itself, Talk throws on a missing key.
    EXPECT_NE(ErrorOf([&] { t.GetParam("9_9"); }).find("Talk table Talk.csv: missing key \"9_9\""), std::string::npos);
}

TEST(Parameter, RowsStayAsWritten) {
    Parameter t;
    t.LoadText("key,like,likeSpeed,rarity\nr_0,\"0,1\",4,1\nr_1,a\\nb,5,2\n", "Parameter.csv");
    // The quotes keep "0,1" together as one field, and numbers stay text.
    EXPECT_EQ(t.GetParam("r_0").like, "0,1");
    EXPECT_EQ(t.GetParam("r_1").like, "a\\nb");
    EXPECT_EQ(t.GetParam("r_1").rarity, "2");
}
