#include <string>
#include <vector>

#include "app/startup/HeadlessGame.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/progress/PlayerData.h"
#include "tests/scenario/ScenarioSupport.h"

using HeaderCounting = ScenarioTest;

// The header counts a balance from the old to the new value; partway through it shows the
// value as the number format rounds it.
TEST_F(HeaderCounting, LabelsShowTheCountRoundedAsTheFormatRounds) {
    HeadlessGame game(dataDir);
    OpeningSeen();
    game.SetClock("2026-12-23T12:30:00+09:00");
    game.RunSeconds(5);
    GameManager* gm = GameManager::InstanceOrNull();
    ASSERT_NE(gm, nullptr);
    ASSERT_TRUE(gm->IsDoneLoading());
    PlayerData& record = *PlayerData::Instance();

    enum Coin { SILVER, GOLD };
    struct Case {
        Coin coin;
        int64_t start, add;
        std::vector<std::pair<float, std::string>> seen;   // seconds after the start, label
    } cases[] = {
        {SILVER, 0, 1, {{0.4f, "0"}, {0.7f, "1"}, {1.2f, "1"}}},
        {GOLD, 0, 3, {{0.3f, "1"}, {1.2f, "3"}}},
        {SILVER, 300, -500, {{0.5f, "300"}, {1.2f, "300"}}},   // a refused overdraft counts to the same value
    };
    for (const Case& c : cases) {
        Text* label = c.coin == SILVER ? gm->_silverText : gm->_goldText;
        ASSERT_NE(label, nullptr);
        if (c.coin == SILVER) record._silver = c.start;
        else record._gold = c.start;
        c.coin == SILVER ? gm->ShowSilver(c.add, 1.0f) : gm->ShowGold(c.add, 1.0f);
        float at = 0;
        for (const auto& [seconds, text] : c.seen) {
            game.RunSeconds(seconds - at);
            at = seconds;
            EXPECT_EQ(label->text, text) << c.start << " + " << c.add << " at " << seconds << " s";
        }
    }
}
