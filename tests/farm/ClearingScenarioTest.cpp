// Clearing land on a headless island: the banner's cubes, the long press, the checked purchase.
#include <string>
#include <utility>

#include "app/startup/HeadlessGame.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/nav/NavSurface.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/ScenarioScript.h"
#include "game/farm/ClearingModals.h"
#include "game/farm/SelectCube.h"
#include "game/farm/TileManager.h"
#include "game/progress/PlayerData.h"
#include "game/ui/DialogKit.h"
#include "game/ui/TextAnimation.h"
#include "tests/scenario/ScenarioSupport.h"

namespace {
// Plays the real game without a window. Presses come either from scenario scripts or from touches
// injected by hand, frames are run so that the game can react, and the outcome is read from the
// dialogs, the cubes, the tile map and the player's record.
class ClearingScenario : public ScenarioTest {
protected:
    // The seed is set before the game is built, so that random draws repeat from run to run. The
    // tutorial state is set before any frames run, and the tile manager is asked for only after
    // six seconds of play. The silver is far more than the first clearings cost, so a refusal in a
    // test has another reason unless the test lowers it.
    void SetUp() override {
        Random::Seed(3);
        game = std::make_unique<HeadlessGame>(dataDir);
        OpeningSeen();
        ASSERT_TRUE(game->SetClock("2026-12-23T12:30:00+09:00"));
        record()._tutorialState = 150;   // past the tutorial from the start
        game->RunSeconds(6);
        tiles = TileManager::InstanceOrNull();
        ASSERT_NE(tiles, nullptr);
        SetSilver(100000);
    }

    static PlayerData& record() { return *PlayerData::Instance(); }
    static void SetSilver(int64_t silver) { record()._silver = silver; }
    static Modal* Dialog(const char* name) { return DialogKit::Find(name); }
    // A dialog that cannot be found counts as not shown.
    static bool Shown(const char* name) { return Dialog(name) && Dialog(name)->IsShown(); }
    static ClearingConfirmModal* Confirm() { return DialogKit::Find<ClearingConfirmModal>(ClearingConfirmModal::NAME); }

    // Two frames pass after opening, so that the cubes have answered the banner before a test
    // reads them.
    void OpenSelect() {
        ASSERT_TRUE(DialogKit::Open(ClearingSelectModal::NAME));
        game->RunFrames(2);
    }

    // A script that fails to parse or run is reported with its message. The fatal assertion leaves
    // only this helper, so the calling test goes on to its next line.
    void Script(const std::string& text) {
        ScenarioScript script;
        std::string error;
        ASSERT_TRUE(ScenarioScript::Parse(text, script, error)) << error;
        ASSERT_TRUE(script.Run(game->Loop(), error)) << error;
    }

    // Where the cube over a tile shows on screen.
    static glm::vec2 CubeOnScreen(int x, int z) {
        // Aims three units above the centre of the tile, where the cube is, not at the ground.
        glm::vec3 p = Camera::main()->WorldToScreenPoint(TileManager::TileCenter(x, z) + glm::vec3(0, 3, 0));
        // The z of a screen point is its depth. Behind the camera it is not positive, and y
        // becomes -1, which lies off the screen.
        return {p.x, p.z > 0 ? p.y : -1.0f};
    }

    // The tag tells the state of a cube: "SelectCube" while it is offered, "Wall" while it is not.
    // Cubes already destroyed but still found by the search are skipped, or the counts after a
    // rebuild would be too high.
    static std::vector<SelectCube*> Cubes(const char* tag) {
        std::vector<SelectCube*> cubes;
        for (SceneObject* o : SceneObject::FindGameObjectsWithTag(tag))
            if (auto* c = o->GetComponent<SelectCube>(); c && !o->IsDestroyed()) cubes.push_back(c);
        return cubes;
    }
    // Looks under both tags, because a cube changes its tag as the banner opens and closes.
    static bool HasCube(int x, int z) {
        for (const char* tag : {"SelectCube", "Wall"})
            for (SelectCube* c : Cubes(tag))
                if (c->x == x && c->z == z) return true;
        return false;
    }
    // Needs the confirmation dialog to exist; tests read it after checking that it is shown.
    static std::string PriceText() { return Confirm()->_textPrice->text; }

    std::unique_ptr<HeadlessGame> game;
    TileManager* tiles = nullptr;
};
}   // namespace

TEST_F(ClearingScenario, TheBannerOffersTheTwentyCubesAroundTheHomeBlockAndTheCount) {
    OpenSelect();
    // The tests that follow rely on this number: twenty offered cubes mean that nothing has been
    // chosen.
    EXPECT_EQ(Cubes("SelectCube").size(), 20u);
    EXPECT_TRUE(Cubes("Wall").empty());
    for (SelectCube* c : Cubes("SelectCube")) EXPECT_TRUE(c->_isVisible);
    const std::string count = DialogKit::Find<ClearingSelectModal>(ClearingSelectModal::NAME)->_numText->text;
    // Only the end of the text is compared, so the words before the numbers may change. The text
    // must have at least four characters, or substr throws.
    EXPECT_EQ(count.substr(count.size() - 4), " 0/5") << count;

    // Closing the banner hides the cubes again.
    Dialog(ClearingSelectModal::NAME)->Close(false);
    game->RunFrames(2);
    EXPECT_TRUE(Cubes("SelectCube").empty());
    // The cubes are not removed but go back to being walls, the same twenty in number.
    EXPECT_EQ(Cubes("Wall").size(), 20u);
}

TEST_F(ClearingScenario, OnlyAHoldOfMoreThanHalfASecondChoosesTheCubeAndOnlyOnce) {
    struct Case {
        const char* seconds;
        bool chosen;
    };
    // 0.5 and 0.6 lie on either side of the limit, and exactly half a second is not enough. Three
    // seconds would leave time for a second choice if the hold were counted again.
    for (Case c : {Case{"0", false}, {"0.5", false}, {"0.6", true}, {"3", true}}) {
        SCOPED_TRACE(c.seconds);
        OpenSelect();
        Script(std::string("longpress-tile 9 13 ") + c.seconds);
        EXPECT_EQ(Shown(ClearingConfirmModal::NAME), c.chosen);
        // One of the two dialogs is shown, not both: the confirmation takes the place of the
        // banner.
        EXPECT_EQ(Shown(ClearingSelectModal::NAME), !c.chosen);
        std::vector<SelectCube*> offered = Cubes("SelectCube");
        if (c.chosen) {
            ASSERT_EQ(offered.size(), 1u) << "the others are set aside";
            EXPECT_EQ(std::pair(offered[0]->x, offered[0]->z), std::pair(9, 13));
            EXPECT_EQ(std::pair(Confirm()->TargetX(), Confirm()->TargetZ()), std::pair(9, 13));
            EXPECT_EQ(PriceText(), "1,000");
            // The cubes set aside carry the wall tag and are hidden, so the chosen one stands
            // alone.
            for (SelectCube* aside : Cubes("Wall")) EXPECT_FALSE(aside->_isVisible);
        } else {
            EXPECT_EQ(offered.size(), 20u);
        }
        // Chosen or not, no offered cube may be left at its pressed size once the script is over.
        for (SelectCube* cube : offered) EXPECT_EQ(cube->gameObject()->localScale, SelectCube::NORMAL_SCALE);
        // Closes whichever dialog this case left open, so that the next one opens the banner
        // afresh.
        if (Shown(ClearingConfirmModal::NAME)) Confirm()->Close(false);
        if (Shown(ClearingSelectModal::NAME)) Dialog(ClearingSelectModal::NAME)->Close(false);
        game->RunFrames(2);
    }
}

TEST_F(ClearingScenario, SlidingRestartsTheHoldAndACancelledTouchEndsThePress) {
    OpenSelect();
    // Worked out once and used for the later touches too, which is right only as long as the
    // camera does not move.
    const glm::vec2 at = CubeOnScreen(9, 13);
    Input::InjectTouch(0, TouchPhase::Began, at);
    game->RunFrames(1);
    for (SelectCube* cube : Cubes("SelectCube"))
        EXPECT_EQ(cube->gameObject()->localScale,
                  cube->x == 9 && cube->z == 13 ? SelectCube::PRESSED_SCALE : SelectCube::NORMAL_SCALE);
    game->RunSeconds(0.4f);
    // One pixel is enough to count as a slide, though the finger stays on the same cube.
    Input::InjectTouch(0, TouchPhase::Moved, at + glm::vec2(1, 0));
    game->RunFrames(1);
    game->RunSeconds(0.4f);
    EXPECT_TRUE(Shown(ClearingSelectModal::NAME)) << "0.8 s held, but only 0.4 s since the slide";
    // 0.4 s and 0.2 s make 0.6 s since the slide, past the half second.
    game->RunSeconds(0.2f);
    EXPECT_TRUE(Shown(ClearingConfirmModal::NAME));
    // The finger is still down when the confirmation appears, so it is lifted before the dialog is
    // cancelled.
    Input::InjectTouch(0, TouchPhase::Ended, at);
    game->RunFrames(2);
    Confirm()->Cancel();
    game->RunFrames(2);
    EXPECT_EQ(Cubes("SelectCube").size(), 20u) << "back to the banner with every cube offered";

    // Each touch is a press of its own: one that begins on the banner and slides onto the cube
    // pressed just before is no press on it (and the camera stays put for it).
    Script("longpress-tile 9 13 0.3");
    SceneObject* banner = Dialog(ClearingSelectModal::NAME)->gameObject()->FindChild("Frame");
    // The short hold just before chose nothing but made this cube the last one pressed. The new
    // touch begins on the banner's frame instead.
    Input::InjectTouch(0, TouchPhase::Began, RectTransform::Of(banner)->GetScreenCenter());
    game->RunFrames(1);
    Input::InjectTouch(0, TouchPhase::Moved, at);
    game->RunFrames(1);
    // If the view had turned, the point would no longer be on the cube and the check after the
    // wait would pass for the wrong reason.
    ASSERT_LT(glm::distance(CubeOnScreen(9, 13), at), 10.0f) << "the camera stays put";
    // Twice the time that a proper press needs.
    game->RunSeconds(1.0f);
    EXPECT_TRUE(Shown(ClearingSelectModal::NAME));
    Input::InjectTouch(0, TouchPhase::Ended, at);
    game->RunFrames(2);

    // A cancelled touch undoes the press feedback like a lifted one.
    Input::InjectTouch(0, TouchPhase::Began, at);
    game->RunFrames(1);
    Input::InjectTouch(0, TouchPhase::Canceled, at);
    game->RunFrames(2);
    for (SelectCube* cube : Cubes("SelectCube")) EXPECT_EQ(cube->gameObject()->localScale, SelectCube::NORMAL_SCALE);
}

TEST_F(ClearingScenario, NothingIsChosenAtTheLimitOnAScreenControlOrOutsideTheDialog) {
    // Outside the dialog the cubes are hidden walls and a hold does nothing.
    Script("longpress-tile 9 13 1");
    EXPECT_FALSE(Shown(ClearingConfirmModal::NAME));

    // A touch that starts on a screen control (here the banner, moved over the cube).
    OpenSelect();
    auto* banner = RectTransform::Of(Dialog(ClearingSelectModal::NAME)->gameObject()->FindChild("Frame"));
    const glm::vec2 home = banner->anchoredPosition;
    RectTransform* screen = RectTransform::Of(banner->gameObject()->GetParent());
    // Both points are turned into the parent's own units, and their difference is the way to go.
    // With the cube at (100, 300) and the banner's centre at (0, -400) the banner moves by (100,
    // 700).
    banner->anchoredPosition += screen->ScreenToLocalPoint(CubeOnScreen(9, 13)) -
                                screen->ScreenToLocalPoint(banner->GetScreenCenter());
    game->RunFrames(1);
    ASSERT_TRUE(banner->ContainsScreenPoint(CubeOnScreen(9, 13)));
    Script("longpress-tile 9 13 1");
    EXPECT_TRUE(Shown(ClearingSelectModal::NAME));
    EXPECT_FALSE(Shown(ClearingConfirmModal::NAME));
    // Put back before closing, or the banner would still cover the cube in the next part.
    banner->anchoredPosition = home;
    Dialog(ClearingSelectModal::NAME)->Close(false);

    // Five tiles cleared far off: the level-1 limit is reached.
    for (int z = 0; z < 5; ++z) tiles->GetMapData(0, z)->type = MapData::TYPE_CLEARED;
    ASSERT_EQ(tiles->GetClearingSize(), 5);
    OpenSelect();
    auto* count = DialogKit::Find<ClearingSelectModal>(ClearingSelectModal::NAME)->_numText;
    Script("longpress-tile 9 13 0.6");
    EXPECT_TRUE(Shown(ClearingSelectModal::NAME));
    EXPECT_EQ(Cubes("SelectCube").size(), 20u) << "nothing chosen";
    EXPECT_EQ(count->color, TextAnimation::ERROR_COLOR) << "the count shakes";
    // The purchase itself checks the limit too, so it refuses even when no dialog stands before
    // it.
    EXPECT_FALSE(tiles->BuyClearing(9, 13)) << "nor can it be bought";
    EXPECT_EQ(record().GetSilver(), 100000);
}

TEST_F(ClearingScenario, ClearingTheTutorialLogRebuildsTheCubesAndMakesTheTileWalkable) {
    // At this step of the tutorial a hold on (9, 13) is refused and one on (10, 13) is accepted,
    // which moves the state on to 49.
    record()._tutorialState = 48;
    OpenSelect();
    Script("longpress-tile 9 13 1");
    EXPECT_FALSE(Shown(ClearingConfirmModal::NAME)) << "the tutorial lets only its log be chosen";
    Script("longpress-tile 10 13 1");
    ASSERT_TRUE(Shown(ClearingConfirmModal::NAME));
    EXPECT_EQ(record().GetTutorialState(), 49);
    // Set by hand to the step at which buying the tile counts; the purchase then moves it on to
    // 51.
    record()._tutorialState = 50;
    NavMeshHit before;
    // The same point is sampled with the same reach of 0.3 after the purchase, so the difference
    // comes from the clearing alone.
    EXPECT_FALSE(NavSurface::SamplePosition(TileManager::TileCenter(10, 13), before, 0.3f));

    Script("tap ClearingOkButton");
    game->RunFrames(2);
    // 100,000 less the 1,000 for a first clearing.
    EXPECT_EQ(record().GetSilver(), 99000);
    EXPECT_EQ(record().GetTutorialState(), 51);
    EXPECT_EQ(tiles->GetMapData(10, 13)->type, MapData::TYPE_CLEARED);
    EXPECT_EQ(tiles->GetMapData(10, 13)->name, "");
    EXPECT_EQ(record().GetMapData(10, 13)->type, MapData::TYPE_CLEARED) << "saved in the record";
    EXPECT_EQ(record()._clearingTotalNum, 1);
    EXPECT_EQ(tiles->GetClearingSize(), 1);
    EXPECT_TRUE(Shown(ClearingContinueModal::NAME));
    EXPECT_FALSE(HasCube(10, 13));
    EXPECT_TRUE(HasCube(10, 14));
    EXPECT_TRUE(HasCube(9, 13));
    EXPECT_TRUE(HasCube(11, 13));
    // The cube on (10, 13) goes. Its neighbours (9, 13) and (11, 13) had cubes already, so only
    // (10, 14) is new: 20 - 1 + 1 = 20.
    EXPECT_EQ(Cubes("Wall").size(), 20u) << "one cube gone, one come";
    NavMeshHit after;
    EXPECT_TRUE(NavSurface::SamplePosition(TileManager::TileCenter(10, 13), after, 0.3f)) << "walkable";

    // Once more, after the tutorial: the banner comes back and the next tile costs 2,000.
    record()._tutorialState = 150;
    Script("tap ClearingMoreButton");
    EXPECT_TRUE(Shown(ClearingSelectModal::NAME));
    EXPECT_EQ(Cubes("SelectCube").size(), 20u);
    Script("longpress-tile 9 13 1");
    ASSERT_TRUE(Shown(ClearingConfirmModal::NAME));
    // The price rises with the clearings made: 1,000 for the first, 2,000 for the second.
    EXPECT_EQ(PriceText(), "2,000");
}

TEST_F(ClearingScenario, APurchaseThatCannotClearTakesNothing) {
    OpenSelect();
    Script("longpress-tile 9 13 1");
    ASSERT_TRUE(Shown(ClearingConfirmModal::NAME));

    // Short of silver: the price shakes, the dialog stays, nothing is taken or cleared.
    SetSilver(999);
    // 999 is one short of the price of 1,000, the closest amount that must be refused.
    Script("tap ClearingOkButton");
    EXPECT_EQ(record().GetSilver(), 999);
    EXPECT_EQ(tiles->GetMapData(9, 13)->type, MapData::TYPE_UNCLEARED);
    EXPECT_TRUE(Shown(ClearingConfirmModal::NAME));
    EXPECT_EQ(Confirm()->_textPrice->color, TextAnimation::ERROR_COLOR);

    // The tile was cleared meanwhile: the confirmation takes nothing and clears nothing more.
    SetSilver(5000);
    // Clears the tile behind the open dialog, without charge. There is silver enough this time, so
    // a refusal can only come from the state of the tile.
    tiles->ExecuteClearing(9, 13);
    game->RunFrames(2);
    ASSERT_EQ(record()._clearingTotalNum, 1);
    Script("tap ClearingOkButton");
    EXPECT_EQ(record().GetSilver(), 5000);
    EXPECT_EQ(record()._clearingTotalNum, 1);
    EXPECT_EQ(tiles->GetClearingSize(), 1);
    // Unlike the shortage of silver, this leaves nothing to retry, so the dialog closes.
    EXPECT_FALSE(Shown(ClearingConfirmModal::NAME));

    // Nor can a tile away from the usable land, or the home block, be bought.
    for (auto [x, z] : {std::pair{0, 0}, {10, 10}, {9, 13}}) EXPECT_FALSE(tiles->BuyClearing(x, z)) << x << "," << z;
    // Each of the three refusals has its own reason: (0, 0) is out of reach, (10, 10) belongs to
    // the home block and (9, 13) has just been cleared.
    EXPECT_EQ(record().GetSilver(), 5000);
}
