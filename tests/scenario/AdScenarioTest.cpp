// Rewarded ads played headless on the ads' recording twin: what a showing pays and when, loads
// that fail and come back, the play badge's pause after an ad, the ad offer dialog's gold, and
// the level-up bonus from the level letter, paid once across a restart.
#include <string>

#include "app/startup/HeadlessGame.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/RecordingRewardedAds.h"
#include "engine/ui/Text.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/core/ScenarioScript.h"
#include "game/progress/PlayerData.h"
#include "game/services/AdFollowUIController.h"
#include "game/services/AdManager.h"
#include "game/services/AdModal.h"
#include "game/ui/DialogKit.h"
#include "game/ui/LvUpBonusModal.h"
#include "game/ui/UIManager.h"
#include "tests/scenario/ScenarioSupport.h"

namespace {
constexpr const char* CLOCK = "2026-12-23T12:30:00+09:00";

class AdScenario : public ScenarioTest {
protected:
    // A player past the tutorial; the first ad loads as the island does.
    static void Start(HeadlessGame& game, int lv = 30, int bonusTaken = 30) {
        game.SetClock(CLOCK);
        OpeningSeen();
        PlayerData* record = PlayerData::Instance();
        record->_tutorialState = 150;
        record->_lv = lv;
        record->_receiveLvUpBonus = bonusTaken;
        record->_movieTime = 0;   // no ad was watched lately
        game.RunSeconds(6);
        ASSERT_TRUE(GameManager::Instance()->IsDoneLoading());
    }
    static RecordingRewardedAds& Ads() { return *RewardedAds::Recording(); }
    static AdModal* Offer() { return DialogKit::Find<AdModal>(AdModal::NAME); }
    static AdFollowUIController* Badge() {
        SceneObject* node = SceneObject::Find("adFollowUi");
        return node ? node->GetComponent<AdFollowUIController>() : nullptr;
    }
    static std::string Play(HeadlessGame& game, const std::string& text) {
        ScenarioScript script;
        std::string error;
        if (!ScenarioScript::Parse(text, script, error)) return error;
        script.Run(game.Loop(), error);
        return error;
    }
};
}   // namespace

// The offer dialog pays its 100 gold only when the ad says it was watched to the end, once
// however often the reward is reported, and never into the background.
TEST_F(AdScenario, TheOfferPaysItsGoldOnceAndOnlyForAWatchedAd) {
    struct Case {
        const char* ending;
        bool reportTwice;
        int64_t gold;
    };
    for (Case c : {Case{"watch", false, 100}, Case{"watch", true, 100}, Case{"close", false, 0}}) {
        SCOPED_TRACE(std::string(c.ending) + (c.reportTwice ? " reported twice" : ""));
        HeadlessGame game(dataDir);
        Start(game);
        PlayerData* record = PlayerData::Instance();
        ASSERT_TRUE(AdManager::IsLoaded());
        ASSERT_TRUE(Badge()->Offered());
        ASSERT_EQ(Play(game, "tap adFollowUi\n"), "") << "the badge over the puppy opens the offer";
        ASSERT_TRUE(Offer()->IsShown());
        const int64_t gold = record->GetGold();
        const int ads = record->_showAdNum;
        ASSERT_EQ(Play(game, "tap AdOkButton\n"), "");
        EXPECT_FALSE(Offer()->IsShown());
        ASSERT_TRUE(Ads().IsShowing());
        if (c.reportTwice) {
            // The reward comes while the ad still covers the game: nothing until the game is back.
            Ads().Report({RewardedAdEvent::Type::Rewarded, "", 1, "reward"});
            game.RunSeconds(1);
            EXPECT_EQ(record->GetGold(), gold) << "nothing is paid in the background";
        }
        ASSERT_EQ(Play(game, std::string("ad ") + c.ending + "\n"), "");   // one frame back: paid
        EXPECT_EQ(record->GetGold() - gold, c.gold);
        EXPECT_EQ(Offer()->IsShown(), c.gold > 0) << "the thanks come with the gold";
        EXPECT_EQ(record->_showAdNum - ads, c.gold > 0 ? 1 : 0);
        game.RunSeconds(2);
        EXPECT_EQ(record->GetGold() - gold, c.gold) << "and no more";
        EXPECT_TRUE(AdManager::IsLoaded()) << "the next ad loads after the closing";
        EXPECT_EQ(Ads().LastUnitId(), std::string(Config::REWARD_AD_ID));
    }
}

TEST_F(AdScenario, AFailedLoadIsTriedAgainLaterAndAtFocusAndAFailedShowReloads) {
    HeadlessGame game(dataDir);
    Start(game);
    // The show fails: nothing is paid, a new ad loads.
    bool paid = false;
    Ads().FailNext();
    AdManager::Show([&] { paid = true; });
    game.RunFrames(2);
    EXPECT_FALSE(paid);
    EXPECT_TRUE(AdManager::IsLoaded());

    EXPECT_EQ(Play(game, "ad watch\n"), "line 1: no ad is playing (tap a button that offers one first)");

    // The closing's reload fails: no ad until the retry, which waits longer each time.
    AdManager::Show([&] { paid = true; });
    ASSERT_EQ(Play(game, "ad fail\nad close\n"), "");
    EXPECT_FALSE(AdManager::IsLoaded());
    const int loads = Ads().LoadCount();
    game.RunSeconds(AdManager::RETRY_FIRST_SECONDS - 1.0f);
    EXPECT_FALSE(AdManager::IsLoaded());
    Ads().FailNext();
    game.RunSeconds(2.0f);
    EXPECT_EQ(Ads().LoadCount(), loads + 1);
    EXPECT_FALSE(AdManager::IsLoaded());
    EXPECT_EQ(AdManager::Instance()->RetryDelay(), 4 * AdManager::RETRY_FIRST_SECONDS);
    // Back from the background it tries at once, and ads are back.
    ASSERT_EQ(Play(game, "focus lost\nfocus gained\n"), "");
    EXPECT_TRUE(AdManager::IsLoaded());
    EXPECT_FALSE(paid);
}

// After any ad the badge stays hidden (and the puppy unlit) for 300 s, and a tap does nothing.
TEST_F(AdScenario, AfterAnyAdTheBadgeWaitsFiveMinutes) {
    HeadlessGame game(dataDir);
    Start(game);
    AdFollowUIController* badge = Badge();
    game.RunFrames(1);
    ASSERT_TRUE(badge->_playImage->GetSceneObject()->ActiveSelf()) << "the puppy is in the first view";
    AdManager::Show([] {});
    ASSERT_EQ(Play(game, "ad watch\n"), "");
    for (auto [seconds, shown] : {std::pair{299, false}, std::pair{2, true}}) {
        if (!shown) {
            badge->OnClick();
            EXPECT_FALSE(Offer()->IsShown()) << "a hidden badge opens nothing";
        }
        ASSERT_EQ(Play(game, "clock +" + std::to_string(seconds) + "\nwait 0.1\n"), "");
        EXPECT_EQ(badge->_playImage->GetSceneObject()->ActiveSelf(), shown) << seconds;
    }
}

// At level 5 with bonuses taken up to level 3: the letter pays level 4 and the record keeps it
// at once (the next run starts without a normal quit), the letter comes back for level 5, then
// stays away and a late press pays nothing.
TEST_F(AdScenario, TheLevelLetterPaysEachLevelOnceAcrossARestart) {
    int64_t silver = 0, gold = 0;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        HeadlessGame game(dataDir);
        game.SetClock(CLOCK);
        PlayerData* record = PlayerData::Instance();
        if (run == 0) {
            OpeningSeen();
            record->_tutorialState = 150;
            record->_lv = 5;
            record->_receiveLvUpBonus = 3;
        }
        game.RunSeconds(7);
        ASSERT_TRUE(GameManager::Instance()->IsDoneLoading());
        EXPECT_EQ(record->_receiveLvUpBonus, 3 + run);
        if (run == 1) {
            EXPECT_EQ(record->GetSilver(), silver) << "what the first run paid is on disk";
            EXPECT_EQ(record->GetGold(), gold);
        }
        silver = record->GetSilver(), gold = record->GetGold();
        ASSERT_EQ(Play(game, "tap lvLetterButton\n"), "");
        const int lv = 4 + run;
        EXPECT_EQ(record->GetSilver() - silver, 100 * lv);
        EXPECT_EQ(record->GetGold() - gold, 100);
        auto* modal = DialogKit::Find<LvUpBonusModal>(LvUpBonusModal::NAME);
        ASSERT_TRUE(modal->IsShown());
        EXPECT_EQ(modal->_lvText->text, "Lv " + std::to_string(lv));
        EXPECT_EQ(modal->_silverText->text, std::to_string(100 * lv));
        ASSERT_EQ(Play(game, "tap LvUpOkButton\nwait 1.5\n"), "");
        EXPECT_FALSE(modal->IsShown());
        silver = record->GetSilver(), gold = record->GetGold();
        if (run == 1) {
            EXPECT_FALSE(UIManager::Instance()->_lvLetterButton->ActiveSelf()) << "every level is paid";
            modal->Init();   // a press that comes late
            EXPECT_EQ(record->GetSilver(), silver);
            EXPECT_FALSE(modal->IsShown());
        }
    }
}
