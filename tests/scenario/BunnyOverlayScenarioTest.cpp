// A bunny's overlay played headless through the script steps and real pointer events: taps,
// the long press, strokes, presents and talks, what each pays, and the screen they leave.
#include <string>

#include "app/startup/HeadlessGame.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/ScrollList.h"
#include "game/bunnies/CharaFollowUIController.h"
#include "game/bunnies/Player.h"
#include "game/bunnies/PresentModal.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/core/ScenarioScript.h"
#include "game/farm/TileManager.h"
#include "game/ui/DialogKit.h"
#include "game/ui/UIManager.h"
#include "tests/persistence/SaveTestEnv.h"

namespace {
// Plays one bunny's touch interactions in a headless game and checks what they add to the player's
// record and how they leave the screen. A test first writes a save, then builds the game on the
// same folder, and Start loads it and fills in the bunny and overlay pointers the later steps use.
// Play feeds script text to the game loop, while Now takes a snapshot of the counters before and
// after, so payments are judged as differences. Where an interaction changes the view, the camera
// position noted beforehand is handed to ExpectScreenBack at the end.
constexpr const char* CLOCK = "2026-12-23T12:30:00+09:00";
constexpr int32_t CLOCK_S = 1'798'000'200;
// The scripts below write the bunny as a literal 0, so changing this value alone would leave them
// pointing at another one.
constexpr int KIND = 0;
// Heart level 3 and a good mood: every interaction pays GetPlusNum = 4 over its own amount.
constexpr int HEART_LV = 3, MOOD = 80, PLUS = 4;

// Two of these are subtracted field by field, so a test doesn't depend on the totals the save
// starts with.
struct Counts {
    int heart, mood, exp, mission4, mission5, mission6;
};
}   // namespace

// The order is WriteSave, then the HeadlessGame, then Start, then Play. The two pointers at the
// bottom belong to the running game and are found anew by each Start.
class BunnyOverlayScenario : public SaveTestEnv {
protected:
    // The balloon value picks the want the bunny shows: 0 is none, 1 is answered by a stroke and 2
    // by a talk, as the cases below use them.
    void WriteSave(int balloon) {
        PlayerData r;
        r.Init();
        r._lang = 10;
        r._tutorialState = Config::TUTORIAL_END_NUM;
        r._showOpening = true;
        r._lv = 30;
        // The whole map is cleared ground, so no tile is left in another state.
        for (int x = 0; x < Config::MAX_TILE_X; ++x)
            for (int z = 0; z < Config::MAX_TILE_Z; ++z) {
                MapData tile;
                tile.objx = tile.objz = -1.5f;
                tile.floorType = 1;
                tile.type = MapData::TYPE_CLEARED;
                r.SetMapData(x, z, tile);
            }
        // -1 marks an empty grazing slot. Emptying the list before filling slot 0 leaves this kind
        // as the only one let out, which Start counts on when it looks for the bunny.
        std::fill(r._grazingTypes.begin(), r._grazingTypes.end(), -1);
        r._grazingTypes[0] = KIND;
        r._charaStatus[KIND] = 2;
        r._hungryNum[KIND] = 100;
        r._hungryTime[KIND] = CLOCK_S + 10;
        r._moodNum[KIND] = MOOD;
        r._moodTime[KIND] = CLOCK_S + 10;
        r._heartLevel[KIND] = HEART_LV;
        r._balloonTypes[KIND] = balloon;
        r._balloonTime = CLOCK_S + 3000;   // no other want comes up during a test
        // Whichever food the bunny turns out to like, there are 30 of it to give.
        std::fill(r._foodNum.begin(), r._foodNum.end(), 30);
        WriteBytes(SaveFile(), DataBank::EncodeFile(r.ToJsonText()));
    }

    // Loads the island and puts the bunny where the camera looks, close enough for its overlay.
    void Start(HeadlessGame& game) {
        // Seeded before the load, so random draws made during loading and play start from the same
        // sequence on each run.
        Random::Seed(7);
        game.SetClock(CLOCK);
        game.RunSeconds(5.5f);
        ASSERT_TRUE(GameManager::Instance()->IsDoneLoading());
        Camera* camera = Camera::main();
        camera->fieldOfView = 40.0f;
        // Read only after loading has finished, since the bunny is placed from the camera's
        // position at this moment.
        const glm::vec3 eye = camera->GetSceneObject()->GetPosition(), ahead = camera->GetSceneObject()->Forward();
        bunny = nullptr;
        // Keeps the last match, which is enough because the save lets out a single bunny.
        for (SceneObject* o : SceneObject::FindGameObjectsWithTag("Player")) bunny = o->GetComponent<Player>();
        ASSERT_NE(bunny, nullptr);
        // Follows the view ray down to the ground plane y = 0. With the eye at height 20 and a
        // forward y of -0.5 the factor is 40, and 20 + 40 * -0.5 = 0. The camera has to look
        // downwards: a level view would divide by zero.
        bunny->GetSceneObject()->SetPosition(eye + ahead * (-eye.y / ahead.y));
        bunny->_maxRandomWalkCount = 1 << 30;   // it stays put
        // The bunny has just been moved, so the overlay gets two frames to follow before it is
        // used.
        game.RunFrames(2);
        overlay = bunny->_ui;
        ASSERT_NE(overlay, nullptr);
    }

    // Parse and run errors both fail with the script's own message. The ASSERT macros need a
    // function returning void, and a failure returns from this helper only, not from the test that
    // called it.
    void Play(HeadlessGame& game, const std::string& script) {
        ScenarioScript s;
        std::string error;
        ASSERT_TRUE(ScenarioScript::Parse(script, s, error)) << error;
        ASSERT_TRUE(s.Run(game.Loop(), error)) << error;
    }

    Counts Now() const {
        PlayerData* r = PlayerData::Instance();
        // The braces fill Counts by position, so this order must match the order of its fields.
        // Swapping two mission values would still compile and would check the wrong mission.
        return {r->GetHeart(KIND),          r->GetMoodNum(KIND),        r->GetExp(),
                r->GetDailyMissionValue(4), r->GetDailyMissionValue(5), r->GetDailyMissionValue(6)};
    }

    // The island as the player left it: buttons and overlays back, no close-up, no talk shot.
    void ExpectScreenBack(glm::vec3 cameraAt) const {
        GameManager* gm = GameManager::Instance();
        UIManager* ui = UIManager::Instance();
        EXPECT_EQ(gm->cameraState, CameraState::ROTATE);
        EXPECT_EQ(bunny->_status, Player::Status::IDLE);
        EXPECT_TRUE(ui->IsShowUIButton());
        EXPECT_TRUE(ui->_menuButton->ActiveInHierarchy());
        EXPECT_TRUE(ui->_charaUICanvas->ActiveSelf());
        EXPECT_EQ(overlay->gameObject()->GetParent(), ui->_charaUICanvas) << "the overlay is back with the others";
        EXPECT_FALSE(gm->_mainVCamera->GetSceneObject()->ActiveSelf());
        EXPECT_FALSE(gm->_oneShotVCamera->GetSceneObject()->ActiveSelf());
        // Compared with a small tolerance, because a camera that has moved away and back need not
        // land on identical floats.
        EXPECT_LT(glm::distance(Camera::main()->GetSceneObject()->GetPosition(), cameraAt), 0.01f)
            << "the view is where it was";
    }

    Player* bunny = nullptr;
    CharaFollowUIController* overlay = nullptr;
};

TEST_F(BunnyOverlayScenario, AShortTapPaysOneOfEachALongPressOpensTheButtonsForNothing) {
    WriteSave(0);
    HeadlessGame game(_dir.string());
    Start(game);
    Counts before = Now();
    Play(game, "tap-bunny 0");
    Counts after = Now();
    // A plain tap pays exactly 1, without the PLUS that the stroke, present and talk tests add.
    EXPECT_EQ(after.heart - before.heart, 1);
    EXPECT_EQ(after.mood - before.mood, 1);
    EXPECT_EQ(after.exp - before.exp, 1);
    EXPECT_FALSE(overlay->IsButtonsOpen());

    // The tap's result becomes the new baseline, so the checks below see only what the long press
    // changes.
    before = after;
    Play(game, "longpress-bunny 0 0.8");
    EXPECT_TRUE(overlay->IsButtonsOpen());
    after = Now();
    EXPECT_EQ(after.heart, before.heart) << "the long press is no tap";
    EXPECT_EQ(after.exp, before.exp);
    // Waits the full opening time counted from after the press, by which point the buttons must
    // have closed.
    game.RunSeconds(CharaFollowUIController::BUTTONS_OPEN);
    EXPECT_FALSE(overlay->IsButtonsOpen()) << "the buttons close by themselves";
}

TEST_F(BunnyOverlayScenario, AStrokeOfMoreThanSixtyDragsPaysItsHeartsAndCountsTheMission) {
    struct Case {
        int balloon, drags, hearts;
        bool done;
    };
    // The limit lies between 60 and 61 drags: 61 pays 4 + 1 = 5 hearts, 60 pays nothing. With the
    // stroke balloon showing, the same 61 drags pay 4 + 20 = 24.
    for (Case c : {Case{0, 61, PLUS + 1, true}, Case{0, 60, 0, false}, Case{1, 61, PLUS + 20, true}}) {
        SCOPED_TRACE(std::to_string(c.balloon) + " / " + std::to_string(c.drags));
        WriteSave(c.balloon);
        // The record is a singleton that outlives a pass of the loop. Resetting it after the save
        // is written and before the game is built makes the new game work from this case's save.
        PlayerData::ResetInstanceForTests();
        HeadlessGame game(_dir.string());
        Start(game);
        const glm::vec3 cameraAt = Camera::main()->GetSceneObject()->GetPosition();
        const Counts before = Now();
        Play(game, "stroke-bunny 0 " + std::to_string(c.drags));
        // Gives a finished stroke time to play its ending and hand the view back before the
        // counters and the screen are checked.
        game.RunSeconds(6);
        const Counts after = Now();
        EXPECT_EQ(after.heart - before.heart, c.hearts);
        EXPECT_EQ(after.mission5 - before.mission5, c.done ? 1 : 0);
        if (!c.done) {
            // An unfinished stroke keeps its close-up, so the checks that the screen is back would
            // not hold for this case and are skipped.
            EXPECT_EQ(GameManager::Instance()->cameraState, CameraState::STROKING) << "stroking waits for more";
            continue;
        }
        // A stroke pays as much experience as hearts, 5 or 24 here.
        EXPECT_EQ(after.exp - before.exp, c.hearts);
        EXPECT_EQ(PlayerData::Instance()->GetBalloonType(KIND), 0);
        ExpectScreenBack(cameraAt);
    }
}

TEST_F(BunnyOverlayScenario, ALikedPresentPaysFourOverPlusAndAPresentDialogClosedEmptyLetsTheBunnyGo) {
    WriteSave(0);
    HeadlessGame game(_dir.string());
    Start(game);
    const glm::vec3 cameraAt = Camera::main()->GetSceneObject()->GetPosition();
    auto* modal = DialogKit::Find<PresentModal>(PresentModal::NAME);
    ASSERT_NE(modal, nullptr);
    // Taken from the game's own table, so the test follows if the bunny's tastes change.
    const int liked = GameManager::GetLikeFood(KIND).at(0);
    const int stock = PlayerData::Instance()->GetFoodNum(liked);

    const Counts before = Now();
    Play(game, "longpress-bunny 0 0.8\ntap presentButton");
    ASSERT_TRUE(modal->IsShown());
    EXPECT_EQ(bunny->_status, Player::Status::PRE_STROKE);
    // The list is moved by item index and then asked for its food; the check after the half second
    // confirms that the two numbers agree before anything is given away.
    modal->_loopListView->MovePanelToItemIndex(liked);
    game.RunSeconds(0.5f);
    ASSERT_EQ(modal->CurrentFood(), liked);
    Play(game, "tap ChoiceButton\nwait 6");
    const Counts after = Now();
    EXPECT_FALSE(modal->IsShown());
    // 4 + 4 = 8 hearts for a food the bunny likes.
    EXPECT_EQ(after.heart - before.heart, PLUS + 4);
    EXPECT_EQ(after.mission6 - before.mission6, 1);
    EXPECT_EQ(PlayerData::Instance()->GetFoodNum(liked), stock - 1);
    ExpectScreenBack(cameraAt);

    // Opened again and closed without a present: nothing is paid, the bunny and the others are let go.
    Play(game, "longpress-bunny 0 0.8\ntap presentButton");
    ASSERT_TRUE(modal->IsShown());
    EXPECT_FALSE(modal->_execFlg) << "a new showing starts with nothing given";
    Play(game, "back\nwait 1");
    EXPECT_FALSE(modal->IsShown());
    // Compared with the count after the first present, so a repeated payment on closing would show
    // up here.
    EXPECT_EQ(Now().heart, after.heart);
    EXPECT_EQ(bunny->_status, Player::Status::IDLE);
    EXPECT_TRUE(UIManager::Instance()->_charaUICanvas->ActiveSelf());
}

TEST_F(BunnyOverlayScenario, ATalkPaysOnceCountsTheMissionAndGivesTheScreenBack) {
    struct Case {
        bool balloon;
        int hearts;
    };
    // The button pays 4 + 1 = 5 hearts. Answering the talk balloon pays 4 + 10 = 14.
    for (Case c : {Case{false, PLUS + 1}, Case{true, PLUS + 10}}) {
        SCOPED_TRACE(c.balloon ? "talk balloon" : "talk button");
        WriteSave(c.balloon ? 2 : 0);
        PlayerData::ResetInstanceForTests();
        HeadlessGame game(_dir.string());
        Start(game);
        const glm::vec3 cameraAt = Camera::main()->GetSceneObject()->GetPosition();
        const Counts before = Now();
        const int wants = PlayerData::Instance()->_rabitHopeTotalNum;
        if (c.balloon) Play(game, "tap-bunny 0");   // the talk balloon answers the tap
        else Play(game, "longpress-bunny 0 0.8\ntap speakButton");
        ASSERT_TRUE(overlay->_talkFlg);
        EXPECT_EQ(bunny->_status, Player::Status::STOP);
        EXPECT_FALSE(UIManager::Instance()->IsShowUIButton());
        Play(game, "tap-bunny 0");   // a second press during the talk starts nothing and pays nothing
        // The speech balloon appears some time after the talk has begun, so this polls for up to
        // three seconds instead of counting frames.
        game.RunUntil([&] { return overlay->_talkBalloon->ActiveSelf(); }, 3.0f);
        ASSERT_TRUE(overlay->_talkBalloon->ActiveSelf());
        // Not every talk asks a question. The answer is tapped only when its button is showing,
        // since the script step would otherwise have nothing to tap.
        if (overlay->_selectButton1->ActiveSelf()) Play(game, "tap SelectButton1");
        Play(game, "press 360 900 0");   // a touch moves the talk on
        // The talk flag dropping marks the end of the talk. Reading the counters earlier could
        // miss the payment or find the screen still changed.
        game.RunUntil([&] { return !overlay->_talkFlg; }, 12.0f);
        const Counts after = Now();
        EXPECT_EQ(after.heart - before.heart, c.hearts);
        EXPECT_EQ(after.mood - before.mood, c.hearts);
        EXPECT_EQ(after.mission4 - before.mission4, 1);
        // The total of answered wants goes up only in the balloon case. The talk opened by the
        // button answers no want.
        EXPECT_EQ(PlayerData::Instance()->_rabitHopeTotalNum - wants, c.balloon ? 1 : 0) << "the want is answered once";
        EXPECT_EQ(PlayerData::Instance()->GetBalloonType(KIND), 0);
        ExpectScreenBack(cameraAt);
    }
}

TEST_F(BunnyOverlayScenario, TheBunnyStepsRefuseABunnyThatIsNotThereOrOffScreen) {
    WriteSave(0);
    HeadlessGame game(_dir.string());
    Start(game);
    ScenarioScript s;
    std::string error;
    // The text is valid and parses; only running it can tell that this bunny is not out.
    ASSERT_TRUE(ScenarioScript::Parse("tap-bunny 5", s, error)) << error;
    EXPECT_FALSE(s.Run(game.Loop(), error));
    EXPECT_NE(error.find("bunny 5 is not on the island"), std::string::npos) << error;
    Camera::main()->fieldOfView = 70.0f;   // too wide for the bunny overlays
    // The overlay needs a frame to react to the wider view before the stroke looks for it.
    game.RunFrames(1);
    ASSERT_TRUE(ScenarioScript::Parse("stroke-bunny 0 61", s, error)) << error;
    EXPECT_FALSE(s.Run(game.Loop(), error));
    EXPECT_NE(error.find("not on screen"), std::string::npos) << error;
    // These two fail already at parsing: 20 is not accepted as a bunny number and x is not a
    // duration. No game state is involved.
    EXPECT_FALSE(ScenarioScript::Parse("stroke-bunny 20 61", s, error));
    EXPECT_FALSE(ScenarioScript::Parse("longpress-bunny 0 x", s, error));
}
