// The tutorial played headless from a new record with real touches where its spotlight shows:
// the pause before the first page, the credits paid once, checkpoints across restarts, the jump
// to the end, and the spotlight's hole letting only its own touches through.
#include <string>

#include "app/startup/HeadlessGame.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/render/RecordingRenderDevice.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Spotlight.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/core/ScenarioScript.h"
#include "game/core/TutorialCharaFollowUIController.h"
#include "game/core/TutorialManager.h"
#include "game/core/TutorialSteps.h"
#include "game/progress/PlayerData.h"
#include "game/ui/DialogKit.h"
#include "game/ui/TutorialModal.h"
#include "game/ui/UIManager.h"
#include "game/visitors/HuntCharaFollowUIController.h"
#include "game/visitors/PlayerHunt.h"
#include "tests/scenario/ScenarioSupport.h"

namespace {
constexpr const char* CLOCK = "2026-12-23T12:30:00+09:00";

PlayerData& Record() { return *PlayerData::Instance(); }
int Step() { return Record().GetTutorialState(); }
TutorialManager& Tutorial() { return *TutorialManager::Instance(); }
TutorialModal* Page() { return DialogKit::Find<TutorialModal>(TutorialModal::NAME); }
bool Shown(const char* name) {
    Modal* m = DialogKit::Find(name);
    return m && m->IsShown();
}

class TutorialScenario : public ScenarioTest {
protected:
    void Start() {
        Random::Seed(11);
        game = std::make_unique<HeadlessGame>(dataDir);
        ASSERT_TRUE(game->SetClock(CLOCK));
        OpeningSeen();
        ASSERT_TRUE(game->RunUntil([] { return TutorialManager::InstanceOrNull() && Tutorial().HasBegun(); }, 10));
    }
    void Restart() {
        game->Quit();
        game.reset();
        PlayerData::ResetInstanceForTests();
        Start();
    }
    bool RunTo(int step, float seconds = 10) {
        return game->RunUntil([step] { return Step() == step; }, seconds);
    }
    void TapAt(glm::vec2 p, float hold = 0) {
        Input::InjectTouch(0, TouchPhase::Began, p);
        game->RunFrames(1);
        if (hold > 0) game->RunSeconds(hold);
        Input::InjectTouch(0, TouchPhase::Ended, p);
        game->RunFrames(2);
    }
    // A touch where the tutorial says its spotlight is, once it shows there.
    void TapSpotlight(float hold = 0) {
        ASSERT_TRUE(game->RunUntil([] { return Tutorial().IsSpotlightShown(); }, 5)) << "step " << Step();
        game->RunFrames(3);   // let a moving target settle under the hole
        TapAt(Tutorial().SpotlightScreenCenter(), hold);
    }
    // The OK of the tutorial page n, pressed.
    void Ok(int n) {
        ASSERT_TRUE(game->RunUntil([] { return Page()->IsShown(); }, 5)) << "page " << n << " at step " << Step();
        EXPECT_EQ(Page()->Page(), n);
        game->RunFrames(1);
        TapAt(RectTransform::Of(Page()->gameObject()->FindChild("Frame/OkButton"))->GetScreenCenter());
    }
    std::unique_ptr<HeadlessGame> game;
};
}   // namespace

TEST_F(TutorialScenario, TheFirstPageWaitsForThePauseAndTheTapOnTheTutorialBunny) {
    Start();
    EXPECT_EQ(Step(), 1) << "step 0 ran with the first frame after loading";
    ASSERT_NE(Tutorial().TutorialBunny(), nullptr);
    EXPECT_EQ(Tutorial().TutorialBunny()->GetTag(), "Hunt_0");
    game->RunSeconds(0.9f);
    EXPECT_EQ(Step(), 1) << "the pause of one second";
    EXPECT_FALSE(Tutorial().IsSpotlightShown());
    ASSERT_TRUE(RunTo(3, 0.3f));
    EXPECT_FALSE(Page()->IsShown());
    game->RunSeconds(2.5f);   // the camera settles on the bunny
    EXPECT_EQ(Step(), 3) << "waiting for the tap";

    // The lower edge of the bunny's tap area lies outside the hole: the sheet takes that touch.
    RectTransform* overlay = RectTransform::Of(SceneObject::Find(TutorialCharaFollowUIController::NAME));
    const glm::vec4 area = overlay->GetScreenRect();
    const glm::vec2 edge{area.x + area.z * 0.5f, area.y + area.w - 4};
    ASSERT_TRUE(overlay->ContainsScreenPoint(edge));
    ASSERT_FALSE(Tutorial()._filterImage->InHole(edge));
    TapAt(edge);
    EXPECT_EQ(Step(), 3) << "swallowed outside the hole";
    TapSpotlight();
    ASSERT_TRUE(RunTo(5, 1));
    EXPECT_TRUE(Page()->IsShown());
    EXPECT_EQ(Page()->Page(), 0);
    EXPECT_FALSE(Tutorial().IsSpotlightShown());
}

// A new player's first part of the tutorial with touches where the spotlight shows: the pages,
// the credit, the first farm, the clearing, the harvest, the visitor stand and its visitor, the
// second harvest, the food set out for the bunnies, the stroke, and the end reward.
TEST_F(TutorialScenario, PlaysThroughTheTableWithTouchesInTheSpotlight) {
    Start();
    ASSERT_TRUE(RunTo(3));
    game->RunSeconds(2.5f);
    TapSpotlight();
    for (int page : {0, 1, 2}) Ok(page);
    ASSERT_TRUE(RunTo(11));
    ASSERT_TRUE(Tutorial().IsSpotlightShown());
    SceneObject* hunt = SceneObject::Find("huntButton");
    ASSERT_NE(hunt, nullptr) << "the stand's way back";
    EXPECT_TRUE(RectTransform::Of(hunt)->ContainsScreenPoint(Tutorial().SpotlightScreenCenter()));
    // The hunt button leaves the stand: the island's camera mode and buttons; the tutorial's
    // cameras go 2 s later.
    TapSpotlight();
    EXPECT_EQ(GameManager::Instance()->cameraState, CameraState::ROTATE);
    game->RunSeconds(2.2f);
    EXPECT_EQ(VirtualCamera::Live(), nullptr) << "the island's own camera again";
    ASSERT_TRUE(RunTo(16, 4));
    EXPECT_EQ(Tutorial().TutorialBunny(), nullptr) << "the tutorial bunny has gone";
    Ok(3);
    Ok(4);
    const int64_t silver = Record().GetSilver(), gold = Record().GetGold();
    Ok(5);
    ASSERT_TRUE(RunTo(26, 3)) << Step();
    EXPECT_EQ(Record().GetSilver(), silver + 1500);
    EXPECT_EQ(Record().GetGold(), gold + 100);

    TapSpotlight();   // the farm actions unfold
    ASSERT_TRUE(RunTo(28, 1)) << Step();
    TapSpotlight();   // the clearing button asks for the development dialog
    ASSERT_TRUE(RunTo(30, 1)) << Step();
    Ok(6);
    ASSERT_TRUE(RunTo(33, 1)) << Step();
    EXPECT_TRUE(Shown("DevelopSelectModal"));
    TapSpotlight();   // "farm"
    ASSERT_TRUE(RunTo(35, 1)) << Step();
    TapSpotlight();   // the marker on the tutorial's tile
    ASSERT_TRUE(RunTo(37, 1)) << Step();
    TapSpotlight();   // the food list's choice makes the farm
    ASSERT_TRUE(RunTo(42, 4)) << Step();
    Ok(7);
    ASSERT_TRUE(RunTo(44, 1)) << Step();
    TapSpotlight();   // the clearing button
    ASSERT_TRUE(RunTo(46, 1)) << Step();
    TapSpotlight();   // "clearing"
    ASSERT_TRUE(RunTo(48, 1)) << Step();
    EXPECT_TRUE(Tutorial().IsLongTapShown());
    TapSpotlight(1.0f);   // held on the tile
    ASSERT_TRUE(RunTo(50, 1)) << Step();
    TapSpotlight();   // the clearing's OK
    ASSERT_TRUE(RunTo(52, 2)) << Step();
    TapSpotlight();   // the close button
    ASSERT_TRUE(RunTo(54, 1)) << Step();
    Ok(8);
    ASSERT_TRUE(RunTo(56, 1)) << Step();
    TapSpotlight();   // the harvest
    ASSERT_TRUE(RunTo(60, 3)) << Step();
    Ok(9);
    Ok(10);
    ASSERT_TRUE(RunTo(64, 1)) << Step();
    ASSERT_TRUE(Tutorial().IsSpotlightShown());
    hunt = SceneObject::Find("huntButton");
    ASSERT_NE(hunt, nullptr);
    EXPECT_TRUE(RectTransform::Of(hunt)->ContainsScreenPoint(Tutorial().SpotlightScreenCenter()))
        << "the spotlight stands on the hunt button";

    // The visitor stand: food set out, the wait shortened with gold, the visitor tapped.
    TapSpotlight();   // into the stand view
    Ok(11);
    ASSERT_TRUE(RunTo(70, 4)) << Step();
    game->RunSeconds(1);   // the stand view settles and its food button comes to the food spot
    TapSpotlight();        // the stand's food spot opens the food list
    ASSERT_TRUE(RunTo(72, 2)) << Step();
    Ok(12);
    ASSERT_TRUE(RunTo(74, 2)) << Step();
    TapSpotlight();   // one piece
    ASSERT_TRUE(RunTo(78, 3)) << Step();
    Ok(13);
    ASSERT_TRUE(RunTo(80, 2)) << Step();
    TapSpotlight();   // the time button
    ASSERT_TRUE(RunTo(82, 2)) << Step();
    TapSpotlight();   // 100 gold
    ASSERT_TRUE(RunTo(86, 14)) << Step();
    Ok(14);
    ASSERT_TRUE(RunTo(88, 5)) << Step();
    ASSERT_TRUE(game->RunUntil(
        [] {
            SceneObject* visitor = SceneObject::FindWithTag("Hunt_0");
            PlayerHunt* hunt = visitor ? visitor->GetComponent<PlayerHunt>() : nullptr;
            return hunt && hunt->_ui && hunt->_ui->IsHappy();
        },
        20))
        << "the visitor has eaten and waits for a tap";
    TapSpotlight();   // the visitor
    ASSERT_TRUE(RunTo(90, 2)) << Step();
    game->RunSeconds(4);   // the hearts fill the visitor's bar
    TapAt({360, 640});     // a touch anywhere goes on
    ASSERT_TRUE(RunTo(92, 10)) << Step();
    Ok(15);
    ASSERT_TRUE(RunTo(94, 2)) << Step();
    TapSpotlight();   // back to the island
    ASSERT_TRUE(RunTo(99, 5)) << Step();
    Ok(16);
    ASSERT_TRUE(RunTo(101, 2)) << Step();
    TapSpotlight();   // the harvest
    ASSERT_TRUE(RunTo(105, 3)) << Step();
    TapSpotlight();   // the farm actions unfold
    ASSERT_TRUE(RunTo(107, 2)) << Step();
    TapSpotlight();   // the food button drops food for the bunnies
    ASSERT_TRUE(RunTo(109, 3)) << Step();
    ASSERT_TRUE(RunTo(113, 30)) << "the bunny runs to the food and eats it, at step " << Step();
    Ok(17);
    ASSERT_TRUE(RunTo(115, 2)) << Step();
    TapSpotlight(1.0f);   // held on a bunny
    ASSERT_TRUE(RunTo(117, 2)) << Step();
    TapSpotlight();   // the stroking button
    ASSERT_TRUE(RunTo(121, 2)) << Step();
    game->RunSeconds(1);   // the camera closes in
    {
        // More than 60 strokes on the bunny, then the finger lifts.
        SceneObject* overlay = SceneObject::FindWithTag("CharaUI");
        ASSERT_NE(overlay, nullptr);
        const glm::vec2 at = RectTransform::Of(overlay)->GetScreenCenter();
        Input::InjectTouch(0, TouchPhase::Began, at);
        game->RunFrames(1);
        for (int drag = 0; drag < 62; ++drag) {
            Input::InjectTouch(0, TouchPhase::Moved, at + glm::vec2(drag % 2 ? 12.0f : -12.0f, 0.0f));
            game->RunFrames(1);
        }
        Input::InjectTouch(0, TouchPhase::Ended, at);
        game->RunFrames(2);
    }
    const int64_t silverBefore = Record().GetSilver(), goldBefore = Record().GetGold();
    ASSERT_TRUE(RunTo(125, 15)) << Step();
    Ok(18);
    ASSERT_TRUE(RunTo(127, 2)) << Step();
    SceneObject*
        endOk = DialogKit::Find<TutorialEndModal>(TutorialEndModal::NAME)->gameObject()->FindChild("Frame/OkButton");
    ASSERT_NE(endOk, nullptr);
    TapAt(RectTransform::Of(endOk)->GetScreenCenter());
    ASSERT_TRUE(RunTo(150, 3)) << Step();
    EXPECT_EQ(Record().GetSilver(), silverBefore + 5000);
    EXPECT_EQ(Record().GetGold(), goldBefore + 500);
}

namespace {
// A game whose record stands at `step` of the tutorial when it starts.
class TutorialAtStep : public TutorialScenario {
protected:
    void StartAt(int step) {
        Random::Seed(11);
        game = std::make_unique<HeadlessGame>(dataDir);
        ASSERT_TRUE(game->SetClock(CLOCK));
        Record()._tutorialState = step;
        Record()._showOpening = true;
        ASSERT_TRUE(game->RunUntil([] { return TutorialManager::InstanceOrNull() && Tutorial().HasBegun(); }, 10));
    }
    // The save on disk, read again.
    void Reload() {
        game->Quit();
        game.reset();
        PlayerData::ResetInstanceForTests();
    }
};
}   // namespace

TEST_F(TutorialAtStep, TheStartingCreditIsPaidOnceAlsoWithARestartBetween) {
    StartAt(19);
    const int64_t silver = Record().GetSilver(), gold = Record().GetGold();
    ASSERT_TRUE(RunTo(20, 1));
    Reload();   // at the reward preview: the checkpoint of step 19 is on disk
    game = std::make_unique<HeadlessGame>(dataDir);
    ASSERT_TRUE(game->SetClock(CLOCK));
    ASSERT_TRUE(RunTo(20, 10));
    EXPECT_EQ(Record().GetSilver(), silver);
    Ok(5);
    ASSERT_TRUE(RunTo(24, 1));
    EXPECT_EQ(Record().GetSilver(), silver + 1500);
    EXPECT_EQ(Record().GetGold(), gold + 100);
    Reload();   // past the credit: step 22's checkpoint holds it
    game = std::make_unique<HeadlessGame>(dataDir);
    ASSERT_TRUE(game->SetClock(CLOCK));
    ASSERT_TRUE(RunTo(26, 10));
    EXPECT_EQ(Record().GetSilver(), silver + 1500) << "not paid again";
    EXPECT_EQ(Record().GetGold(), gold + 100);
}

TEST_F(TutorialAtStep, TheEndRewardIsPaidOnceThen130JumpsTo150SavedAndTheNextStartShowsNoTutorial) {
    StartAt(126);
    ASSERT_TRUE(RunTo(127, 1));
    TutorialEndModal* end = DialogKit::Find<TutorialEndModal>(TutorialEndModal::NAME);
    ASSERT_TRUE(end && end->IsShown());
    const int64_t silver = Record().GetSilver(), gold = Record().GetGold();
    const glm::vec2 ok = RectTransform::Of(end->gameObject()->FindChild("Frame/OkButton"))->GetScreenCenter();
    end->OnClick();   // a double press: the handler twice before the dialog is gone
    end->OnClick();
    TapAt(ok);
    ASSERT_TRUE(RunTo(Config::TUTORIAL_END_NUM, 1)) << Step();
    EXPECT_EQ(Record().GetSilver(), silver + 5000);
    EXPECT_EQ(Record().GetGold(), gold + 500);
    end->Init();   // shown again by hand, pressed again: nothing more
    end->OnClick();
    EXPECT_EQ(Record().GetSilver(), silver + 5000);
    EXPECT_FALSE(Tutorial().IsRunning());
    game->RunFrames(2);

    Reload();   // step 150 went to disk with the jump
    game = std::make_unique<HeadlessGame>(dataDir);
    ASSERT_TRUE(game->SetClock(CLOCK));
    game->RunSeconds(6);
    EXPECT_EQ(Step(), Config::TUTORIAL_END_NUM);
    EXPECT_EQ(Record().GetSilver(), silver + 5000);
    EXPECT_FALSE(Tutorial().IsRunning());
    EXPECT_EQ(SceneObject::Find("TutorialCanvas"), nullptr) << "no tutorial overlay";
    EXPECT_EQ(SceneObject::FindWithTag("Hunt_0"), nullptr) << "no tutorial bunny";
    EXPECT_EQ(SceneObject::Find(TutorialCharaFollowUIController::NAME), nullptr);
    EXPECT_TRUE(SceneObject::Find("menuButton")) << "the menu is free";
}

TEST_F(TutorialAtStep, ARestartContinuesFromTheCheckpointOfTheSavedStep) {
    struct Case {
        int saved, resumed;
    };
    // A wait goes back to the action that set it up; a close with nothing left to close goes on.
    for (Case c : {Case{1, 0}, {28, 25}, {36, 29}, {52, 53}, {109, 104}, {127, 126}}) {
        StartAt(c.saved);
        EXPECT_EQ(Step(), c.resumed + 1) << c.saved << ": the checkpoint's action ran";
        Reload();
    }
}

TEST_F(TutorialAtStep, TheBackKeyAndTheBlockedButtonsWaitForTheEnd) {
    StartAt(6);
    ASSERT_TRUE(RunTo(7, 1));
    ASSERT_TRUE(Page()->IsShown());
    Input::InjectKey(Key::Escape, true);
    game->RunFrames(1);
    Input::InjectKey(Key::Escape, false);
    game->RunFrames(2);
    EXPECT_TRUE(Page()->IsShown()) << "the back key leaves the page";
    EXPECT_EQ(Step(), 7);
    EXPECT_FALSE(Engine::QuitRequested());
    UIManager::Instance()->UIButtonOn();   // another feature's "buttons on"
    for (const char* name : {"menuButton", "screenShotButton", "leaderboardButton"})
        EXPECT_EQ(SceneObject::Find(name), nullptr) << name << " stays hidden during the tutorial";
    EXPECT_NE(SceneObject::Find("openCharaButton"), nullptr);
}
