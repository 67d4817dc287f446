// The "while you were away" card in the running game: after a returning player's start, after
// the focus comes back more than an hour later, and never over another dialog.
#include <string>

#include "app/startup/HeadlessGame.h"
#include "engine/platform/DeviceClock.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/Localize.h"
#include "game/progress/PlayerData.h"
#include "game/ui/AwayModal.h"
#include "game/ui/DailyBonusModal.h"
#include "game/ui/DialogKit.h"
#include "tests/scenario/ScenarioSupport.h"

namespace {
constexpr const char* CLOCK = "2026-12-23T12:30:00+09:00";   // 03:30 UTC

class AwayCardScenario : public ScenarioTest {
protected:
    static AwayModal* Card() { return DialogKit::Find<AwayModal>(AwayModal::NAME); }
    static std::string FirstLine() { return Card()->_rowTexts[0]->text; }
    // A returning player: tutorial over, today's login bonus taken, the language English.
    static PlayerData* Returning(HeadlessGame& game) {
        game.SetClock(CLOCK);
        OpeningSeen();
        PlayerData* record = PlayerData::Instance();
        record->_tutorialState = 150;
        record->_lv = 30;
        record->_receiveLvUpBonus = 30;
        record->_loginBonusDate = 20261223;
        record->_lang = Localize::LANG_ENGLISH;
        return record;
    }
    // The record saved as a quit leaves it, `hoursAgo` before the clock.
    void SaveLeftAt(const std::string& dir, int hoursAgo, int kind) {
        HeadlessGame game(dir);
        PlayerData* record = Returning(game);
        if (kind >= 0) {
            // A visitor was on its way, to stay its hour and leave thirty gold.
            const int32_t now = int32_t(DeviceClock::NowUtcMs() / 1000);
            record->_foodTime[0] = now - hoursAgo * 3600 - 60;
            record->_spawnTime = 120;
            record->_nextSpawnType[0] = kind;
            record->_receivedGift[0] = -1;
            record->_giftPrice[0] = -1;
            record->_huntFoodType[0] = 0;
            record->_huntFoodNum[0] = 1;
        }
        record->_leaveTime = int32_t(DeviceClock::NowUtcMs() / 1000) - hoursAgo * 3600;
        ASSERT_TRUE(record->Save());
    }
};
}   // namespace

// At the start: a visitor came and left while the player was away; after a short absence, or
// with nothing new, no card.
TEST_F(AwayCardScenario, AReturningPlayerHearsOfTheVisitorThatCameAndLeft) {
    struct Case {
        int hoursAgo;
        int visitor;
        bool card;
    };
    for (Case c : {Case{3, 2, true}, Case{3, -1, false}, Case{0, 2, false}}) {
        SCOPED_TRACE(std::to_string(c.hoursAgo) + " h, visitor " + std::to_string(c.visitor));
        const std::string dir = dataDir + "/" + std::to_string(c.hoursAgo) + "_" + std::to_string(c.visitor);
        SaveLeftAt(dir, c.hoursAgo, c.visitor);
        HeadlessGame game(dir);
        game.SetClock(CLOCK);
        game.RunSeconds(3);
        EXPECT_FALSE(Card()->IsShown()) << "not over the loading screen";
        game.RunSeconds(3);
        ASSERT_TRUE(GameManager::Instance()->IsDoneLoading());
        EXPECT_EQ(Card()->IsShown(), c.card);
        if (c.card) {
            EXPECT_EQ(FirstLine(), "A visitor came by and left you 30 gold!");
            EXPECT_TRUE(PlayerData::Instance()->CanReceiveGift(0)) << "and the gift waits at the pig";
            ASSERT_EQ(PlayScript(game, "tap AwayOkButton\n"), "");
            EXPECT_FALSE(Card()->IsShown());
        }
    }
}

// Back to the front after two hours with the login card open: the away card waits for it to
// close, then tells of the new UTC day's bonus. Half an hour away tells nothing.
TEST_F(AwayCardScenario, BackAfterHoursTheCardFollowsTheLoginCard) {
    HeadlessGame game(dataDir);
    PlayerData* record = Returning(game);
    // 22:30 UTC: the next UTC day, and its login bonus, begin while the player is away.
    game.SetClock("2026-12-24T07:30:00+09:00");
    game.RunSeconds(6);
    ASSERT_TRUE(GameManager::Instance()->IsDoneLoading());
    ASSERT_FALSE(Card()->IsShown());

    ASSERT_EQ(PlayScript(game, "focus lost\nclock +1800\nfocus gained\nwait 1\n"), "");
    EXPECT_FALSE(Card()->IsShown()) << "half an hour is no absence";

    auto* login = DialogKit::Find<DailyBonusModal>(DailyBonusModal::NAME);
    login->Open();   // as from the box, were there one: the bonus is still taken
    ASSERT_EQ(PlayScript(game, "focus lost\nclock +7200\nfocus gained\nwait 1\n"), "");
    ASSERT_TRUE(record->CanReceiveLoginBonus());
    EXPECT_FALSE(Card()->IsShown()) << "never over another dialog";
    login->Close(false);
    game.RunFrames(2);
    ASSERT_TRUE(Card()->IsShown()) << "then right after it";
    EXPECT_EQ(FirstLine(), "Today's daily bonus is waiting!");
}
