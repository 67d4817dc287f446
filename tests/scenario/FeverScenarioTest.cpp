// Fever time played headless: the taps counted on the island, the result paid once however
// the fever ended (on screen, in the background, across a restart), the wait until the next.
#include <string>

#include "app/startup/HeadlessGame.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/platform/DeviceClock.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/bunnies/FeverButton.h"
#include "game/bunnies/FeverResultModal.h"
#include "game/core/GameManager.h"
#include "game/core/ScenarioScript.h"
#include "game/core/UnixTime.h"
#include "game/progress/PlayerData.h"
#include "game/ui/DialogKit.h"
#include "tests/scenario/ScenarioSupport.h"

namespace {
constexpr const char* CLOCK = "2026-12-23T12:30:00+09:00";

class FeverScenario : public ScenarioTest {
protected:
    // A player past the tutorial, at a level the experience does not leave, owning `kinds`.
    void Start(HeadlessGame& game, int kinds) {
        game.SetClock(CLOCK);
        PlayerData* record = PlayerData::Instance();
        record->_tutorialState = 150;
        record->_lv = 30;
        record->_feverTime = 0;   // a fever may start
        for (int k = 0; k < kinds; ++k) record->_charaStatus[size_t(k)] = 2;
        game.RunSeconds(6);
        ASSERT_TRUE(GameManager::Instance()->IsDoneLoading());
        ASSERT_NE(Fever(), nullptr);
    }
    static FeverButton* Fever() {
        SceneObject* button = SceneObject::Find("feverButton");
        return button ? button->GetComponent<FeverButton>() : nullptr;
    }
    static FeverResultModal* Result() { return DialogKit::Find<FeverResultModal>(FeverResultModal::NAME); }
    static std::string Play(HeadlessGame& game, const std::string& text) {
        ScenarioScript script;
        std::string error;
        if (!ScenarioScript::Parse(text, script, error)) return error;
        script.Run(game.Loop(), error);
        return error;
    }
    // Fingers on the island, one after the other.
    static void Tap(HeadlessGame& game, int times) {
        const glm::vec2 at{float(Screen::width) * 0.5f, float(Screen::height) * 0.6f};
        for (int i = 0; i < times; ++i) {
            Input::InjectTouch(0, TouchPhase::Began, at);
            game.RunFrames(1);
            Input::InjectTouch(0, TouchPhase::Ended, at);
            game.RunFrames(1);
        }
    }
    // Starts a fever from the button and taps `taps` times in it.
    void FeverWithTaps(HeadlessGame& game, int taps) {
        ASSERT_EQ(Play(game, "tap feverButton\n"), "");
        ASSERT_TRUE(PlayerData::Instance()->IsFeverTime());
        Tap(game, taps);
    }
};
}   // namespace

TEST_F(FeverScenario, TheTapsPayByTheOwnedKindsOnceAndTheAdBonusTheSameAgain) {
    struct Case {
        int kinds, taps;
        int64_t silver;
        int exp;
    };
    for (Case c : {Case{3, 25, 75, 25}, Case{5, 40, 200, 40}}) {
        SCOPED_TRACE(c.taps);
        HeadlessGame game(dataDir);
        OpeningSeen();
        Start(game, c.kinds);
        PlayerData* record = PlayerData::Instance();
        const int64_t silver = record->GetSilver();
        const int exp = record->GetExp();
        FeverWithTaps(game, c.taps);
        EXPECT_FALSE(Result()->IsShown()) << "no result while the fever runs";
        game.RunSeconds(10);
        ASSERT_TRUE(Result()->IsShown());
        game.RunSeconds(2);
        EXPECT_EQ(record->GetSilver() - silver, c.silver);
        EXPECT_EQ(record->GetExp() - exp, c.exp);
        for (Text* t : {Result()->_textTapNum, Result()->_textCoin, Result()->_textHeart})
            EXPECT_EQ(t->text, std::to_string(c.taps));
        EXPECT_EQ(Result()->_textNum->text, std::to_string(c.kinds));
        EXPECT_EQ(Result()->_textTitle->text, GameManager::GetString("tap_result"));
        ASSERT_TRUE(Result()->_adButton->ActiveSelf()) << "an ad is loaded";

        Result()->AddBonus();
        EXPECT_EQ(record->GetSilver() - silver, c.silver) << "the bonus is the ad's only";
        ASSERT_EQ(Play(game, "tap AdButton\n"), "");
        EXPECT_FALSE(Result()->IsShown()) << "the ad button closes the dialog";
        ASSERT_EQ(Play(game, "ad watch\nwait 2\n"), "");
        EXPECT_EQ(record->GetSilver() - silver, 2 * c.silver);
        EXPECT_EQ(record->GetExp() - exp, 2 * c.exp);
        Result()->AddBonus();
        game.RunSeconds(1);
        EXPECT_EQ(record->GetSilver() - silver, 2 * c.silver) << "the bonus pays once";
        EXPECT_TRUE(SceneObject::Find("coinBg")->ActiveSelf()) << "the screen is back";
    }
}

TEST_F(FeverScenario, ANewFeverWaitsAnHourAfterTheLastAndShowsTheWait) {
    HeadlessGame game(dataDir);
    OpeningSeen();
    Start(game, 1);
    PlayerData* record = PlayerData::Instance();
    FeverButton* fever = Fever();

    record->_feverTime = UnixTime::Now() - 95;
    game.RunFrames(1);
    EXPECT_EQ(fever->_waitMinText->text, "58");
    EXPECT_EQ(fever->_waitSecText->text, ":35");
    EXPECT_FALSE(fever->_feverTextImage->ActiveSelf());

    for (auto [since, starts] : {std::pair{3610, false}, std::pair{3611, true}}) {
        record->_feverTime = UnixTime::Now() - since;
        game.RunFrames(1);
        const int before = record->_feverStartNum;
        EXPECT_EQ(fever->_feverTextImage->ActiveSelf(), starts) << since;
        EXPECT_EQ(fever->_waitSecText->text, starts ? "" : ":00") << since;
        fever->OnClick();
        EXPECT_EQ(record->_feverStartNum - before, starts ? 1 : 0) << since;
        EXPECT_EQ(record->IsFeverTime(), starts) << since;
    }
}

// The countdown follows the clock: a fever the button did not see start (a restart came
// between) counts down from the seconds really left, down to 0 and never below.
TEST_F(FeverScenario, TheCountdownFollowsTheClockAndNeverGoesBelowZero) {
    HeadlessGame game(dataDir);
    OpeningSeen();
    Start(game, 1);
    PlayerData* record = PlayerData::Instance();
    FeverButton* fever = Fever();
    record->StartFeverTime();
    record->_feverTime -= 2;
    game.RunFrames(1);
    EXPECT_EQ(fever->_secText->text, "8");
    int frames = 0;
    while (record->IsFeverTime() && frames++ < 400) {
        EXPECT_GE(std::stoi(fever->_secText->text), 0);
        EXPECT_GE(fever->_timerImage->fillAmount, 0.0f);
        EXPECT_LE(std::stoi(fever->_secText->text), 10 - record->GetFeverTime());
        game.RunFrames(1);
    }
    EXPECT_TRUE(Result()->IsShown());
}

// Away over the fever's end: no frame runs while it ends, yet the result comes on the first
// frame back and pays once; a restart afterwards owes nothing.
TEST_F(FeverScenario, AFeverThatEndedInTheBackgroundPaysOnceAndNotAgainAfterARestart) {
    int64_t paid = 0;
    {
        HeadlessGame game(dataDir);
        OpeningSeen();
        Start(game, 3);
        PlayerData* record = PlayerData::Instance();
        const int64_t silver = record->GetSilver();
        FeverWithTaps(game, 6);
        game.LoseFocus();
        DeviceClock::Advance(30'000);
        game.GainFocus();
        EXPECT_FALSE(Result()->IsShown());
        game.RunFrames(1);
        EXPECT_TRUE(Result()->IsShown());
        game.RunSeconds(3);
        paid = record->GetSilver() - silver;
        EXPECT_EQ(paid, 18);
        Result()->Close(false);
        game.RunSeconds(1);
        EXPECT_FALSE(Result()->IsShown()) << "shown once";
        game.Quit();
    }
    HeadlessGame game(dataDir);
    OpeningSeen();
    game.SetClock("2026-12-23T12:35:00+09:00");
    game.RunSeconds(6);
    EXPECT_FALSE(Result()->IsShown());
    EXPECT_EQ(PlayerData::Instance()->GetExp(), 6) << "paid in the first run only";
}

// Closed in the middle of a fever (the record was saved when the game went to the background):
// the next start still pays the taps counted before.
TEST_F(FeverScenario, ARestartDuringAFeverStillPaysItsTapsOnce) {
    {
        HeadlessGame game(dataDir);
        OpeningSeen();
        Start(game, 2);
        FeverWithTaps(game, 7);
        game.LoseFocus();
    }
    HeadlessGame game(dataDir);
    OpeningSeen();
    game.SetClock("2026-12-23T12:31:00+09:00");
    game.RunSeconds(7);
    ASSERT_TRUE(Result()->IsShown());
    EXPECT_EQ(Result()->_textTapNum->text, "7");
    EXPECT_EQ(PlayerData::Instance()->GetExp(), 7);
    Result()->Close(false);
    game.RunSeconds(1);
    EXPECT_FALSE(Result()->IsShown());
    EXPECT_EQ(PlayerData::Instance()->GetExp(), 7);
}
