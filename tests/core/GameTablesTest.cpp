/*
 * Checks the shipped tables against the sizes in Config, and the error raised when a table cannot
 * be loaded. The first test loads everything once, then walks the names, the bunny parameters and
 * the talk lines, building each key from its number. A missing row ends that test at once, since
 * the row is read right after, while a bad cell is only noted so that one run can report many. The
 * second test needs no shipped file.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <set>
#include <string>
#include <vector>

#include "game/core/Config.h"
#include "game/core/GameTables.h"

namespace {
// True only if the whole text is one integer. from_chars skips no leading space, and the end check
// refuses leftovers, so " 2" and "3x" both fail. Text without a number leaves value as the caller
// set it.
bool ReadInt(const std::string& text, int& value) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}
}   // namespace

// The tables shipped in assets/tables hold every row the game asks for, in all three languages.
TEST(GameTables, ShippedTablesAreComplete) {
    GameTables tables = GameTables::Load();

    std::vector<std::string> keys{"recommend", "no_data"};
    for (int i = 0; i < Config::CHARA_SIZE; ++i) keys.push_back("usa_" + std::to_string(i));
    for (int i = 0; i < Config::FOOD_SIZE; ++i) keys.push_back("food_" + std::to_string(i));
    for (int i = 0; i <= 4; ++i) keys.push_back("notification_" + std::to_string(i));
    for (const auto& key : keys) {
        const Localize::Param* row = tables.localize.FindParam(key);
        ASSERT_NE(row, nullptr) << key;
        EXPECT_FALSE(row->ja.empty() || row->en.empty() || row->zhtw.empty()) << key;
    }

    std::set<int> likedAnywhere;
    for (int kind = 0; kind < Config::CHARA_SIZE; ++kind) {
        const std::string key = "r_" + std::to_string(kind);
        const Parameter::Param* row = tables.parameter.FindParam(key);
        ASSERT_NE(row, nullptr) << key;
        int speed = 0, rarity = 0;
        EXPECT_TRUE(ReadInt(row->likeSpeed, speed) && speed > 0) << key << " likeSpeed " << row->likeSpeed;
        EXPECT_TRUE(ReadInt(row->rarity, rarity) && rarity >= 1 && rarity <= 3) << key << " rarity " << row->rarity;
        size_t from = 0;
        int count = 0;
        // Cuts the cell at its commas: "7,0,2" gives "7", "0" and "2", and the part with no comma
        // after it ends the loop. An empty cell still gives one empty part, which ReadInt refuses.
        while (true) {
            size_t comma = row->like.find(',', from);
            int food = -1;
            std::string part = row->like.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
            EXPECT_TRUE(ReadInt(part, food) && food >= 0 && food < Config::FOOD_SIZE) << key << " like " << row->like;
            likedAnywhere.insert(food);
            ++count;
            if (comma == std::string::npos) break;
            from = comma + 1;
        }
        EXPECT_GE(count, 1) << key;
    }
    // The set drops repeats, so with foods limited to 0 up to FOOD_SIZE - 1, a full count means
    // that no kind is left out.
    EXPECT_EQ(likedAnywhere.size(), size_t(Config::FOOD_SIZE)) << "every food kind is some bunny's favourite";

    // The exact count, together with finding every key below, leaves no room for stray rows.
    EXPECT_EQ(tables.talk._param.size(), size_t(Config::CHARA_SIZE * Config::MAX_TALK_SIZE));
    for (int kind = 0; kind < Config::CHARA_SIZE; ++kind)
        for (int no = 0; no < Config::MAX_TALK_SIZE; ++no) {
            const std::string key = std::to_string(kind) + "_" + std::to_string(no);
            const Talk::Param* row = tables.talk.FindParam(key);
            ASSERT_NE(row, nullptr) << key;
            EXPECT_FALSE(row->talk_ja.empty() || row->talk_en.empty() || row->talk_zhtw.empty()) << key;
            // A line has either a question, with both images and both answers in all three
            // languages, or none of these. image1 decides which, and the other cells must agree
            // with it.
            const bool answers = !row->image1.empty();
            for (const std::string* text :
                 {&row->image2, &row->a1_ja, &row->a2_ja, &row->a1_en, &row->a2_en, &row->a1_zhtw, &row->a2_zhtw})
                EXPECT_EQ(text->empty(), !answers) << key;
        }
}

TEST(GameTables, BrokenTableStopsTheLoadNamingTheFile) {
    try {
        // The whole directory is missing, and the message has to give the full path of
        // Localize.csv, not just say that loading failed.
        GameTables::LoadFromDirectory("/nonexistent-hopisle-tables");
        FAIL() << "loading from a missing directory succeeded";
    } catch (const TableError& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent-hopisle-tables/Localize.csv"), std::string::npos) << e.what();
    }
}
