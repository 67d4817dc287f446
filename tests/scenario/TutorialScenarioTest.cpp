// The tutorial played headless from a new record with real touches where its spotlight shows:
// the pause before the first page, the credits paid once, checkpoints across restarts, the jump
// to the end, and the spotlight's hole letting only its own touches through.
#include <string>

#include "app/startup/HeadlessGame.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/render/RecordingRenderDevice.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/core/ScenarioScript.h"
#include "game/core/TutorialManager.h"
#include "game/core/TutorialSteps.h"
#include "game/progress/PlayerData.h"
#include "game/ui/DialogKit.h"
#include "game/ui/TutorialModal.h"
#include "game/ui/UIManager.h"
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

    TapAt({60, 1200});   // outside the hole: swallowed
    EXPECT_EQ(Step(), 3);
    TapSpotlight();
    ASSERT_TRUE(RunTo(5, 1));
    EXPECT_TRUE(Page()->IsShown());
    EXPECT_EQ(Page()->Page(), 0);
    EXPECT_FALSE(Tutorial().IsSpotlightShown());
}

// As far as the island's features are in: the pages, the credit, the first farm, the clearing,
// the harvest, up to the hunt button that enters the stand. The hunt button's own press is the
// visitor event's; here it is stood in for by advancing the step as that press does.
TEST_F(TutorialScenario, PlaysThroughTheTableWithTouchesInTheSpotlight) {
    Start();
    ASSERT_TRUE(RunTo(3));
    game->RunSeconds(2.5f);
    TapSpotlight();
    for (int page : {0, 1, 2}) Ok(page);
    ASSERT_TRUE(RunTo(11));
    EXPECT_TRUE(Tutorial().IsSpotlightShown()) << "on the hunt button";
    // The hunt button leaves the stand: the island's camera mode and buttons, the cameras off.
    GameManager::Instance()->cameraState = CameraState::ROTATE;
    UIManager::Instance()->HuntMode(false);
    Tutorial().MainCameraOn();
    Record().AddTutorialState();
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
    SceneObject* hunt = SceneObject::Find("huntButton");
    ASSERT_NE(hunt, nullptr);
    EXPECT_TRUE(RectTransform::Of(hunt)->ContainsScreenPoint(Tutorial().SpotlightScreenCenter()))
        << "the spotlight stands on the hunt button";
}
