/*
 * Builds the main screen over a prepared player record and a sleeping game manager, then checks
 * where its buttons sit, which of them show and which pictures they carry. The fixture starts from
 * a player with nothing to collect, so a test changes the record fields or the camera mode it is
 * about and then calls a UIManager method or presses a button. Glides and polls need time, so Run
 * advances fixed frames before their results are read. The clock, the screen and the asset
 * registry are shared state, which SetUp puts into a known condition.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/app/MainLoop.h"
#include "engine/content/AssetRegistry.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/DeviceClock.h"
#include "engine/platform/Screen.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/NumberFormat.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/core/GameManager.h"
#include "game/progress/PlayerData.h"
#include "game/ui/MainScreenLayout.h"
#include "game/ui/UIManager.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/support/TempDataDir.h"

namespace {
// 2026-12-23 11:30 UTC.
constexpr int64_t NOW_MS = 1798025400000;

// A tiny stand-in for the screen atlas: every sprite the main screen switches between.
SpriteAtlas TestAtlas() {
    SpriteAtlas atlas;
    atlas.name = UIManager::ATLAS;
    // Each sprite below covers this same 4 by 4 page, since the tests compare sprite names and not
    // pixels.
    atlas.page = std::make_shared<Bitmap>(4, 4);
    for (const char* n : {"icon_hunt", "icon_hunt_back", "icon_ui_on", "icon_ui_off", "icon_move", "icon_move_gray",
                          "icon_rotate", "icon_rotate_gray", "icon_player_move", "icon_player_move_gray",
                          "icon_screen_rotate", "icon_screen_rotate_x", "icon_leaderboard"})
        atlas.sprites[n] = {n, 0, 0, 4, 4};
    return atlas;
}

class MainScreenTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        DeviceClock::SetNow(NOW_MS);
        AssetRegistry::Clear();
        // The atlas is registered as a function that builds it, and before the layout below is
        // made, whose images take their sprites from it.
        AssetRegistry::RegisterAtlas(UIManager::ATLAS, TestAtlas);
        // Kept as x for portrait, y for landscape left and z for landscape right, and given back
        // in TearDown.
        _rotation = {Screen::autorotateToPortrait, Screen::autorotateToLandscapeLeft, Screen::autorotateToLandscapeRight};
        Screen::autorotateToPortrait = true;
        Screen::autorotateToLandscapeLeft = true;
        Screen::autorotateToLandscapeRight = true;

        // A player past the tutorial with nothing to collect.
        record = PlayerData::Instance();
        record->_tutorialState = 150;
        // Read as year, month and day, this lies far ahead, so no daily bonus is waiting; a test
        // that wants one writes 0.
        record->_loginBonusDate = 99991231;
        record->_receivedGift[0] = 1;
        record->_reviewFlg = 1;
        record->_lv = 5;
        // Equal to the level, so no level letter waits. A value below the level, such as 1 at
        // level 40, brings that letter in.
        record->_receiveLvUpBonus = 5;
        record->_huntCustom = {1, 1};
        // With zero here no visitor is due, so the time button stays away until VisitorIn writes a
        // real time.
        record->_foodTime[0] = 0;
        // Taken by reference so that the record itself changes. Stage 5 is the last one, so no
        // achievement lights the mission badge.
        for (auto& lv : record->_achivementLvs) lv = 5;

        // The game manager lends its header references and its camera mode; it never wakes.
        SceneObject* managerObject = SceneObject::Create("GameManager");
        // Switched off before the component is added, so adding it does not wake the manager.
        managerObject->SetActive(false);
        gm = managerObject->AddComponent<GameManager>();
        // Build also writes the header references back into the manager, so the manager must exist
        // first.
        root = MainScreenLayout::Build(*gm);
        ui = root->GetComponent<UIManager>();
        root->SetActive(true);
        Run(0.05f);   // the first frame folds the groups away
    }
    // The screen values are static and several tests leave them changed, so they go back before
    // the base class tears the engine down.
    void TearDown() override {
        Screen::reportedOrientation = ScreenOrientation::Unknown;
        Screen::SetSize(0, 0);
        Screen::autorotateToPortrait = _rotation.x;
        Screen::autorotateToLandscapeLeft = _rotation.y;
        Screen::autorotateToLandscapeRight = _rotation.z;
        AssetRegistry::Clear();
        EngineTest::TearDown();   // the rest goes back through the data folder's global reset
    }

    // Each call makes a fresh loop, but the scene lives outside it, so the times of successive
    // calls add up. At 1/60 s a frame, Run(0.3f) is 18 frames.
    static void Run(float seconds) { MainLoop(MainLoop::Step::Fixed(1.0f / 60.0f)).RunSeconds(seconds); }
    static glm::vec2 At(SceneObject* o) { return RectTransform::Of(o)->anchoredPosition; }
    static std::string SpriteOf(SceneObject* o) { return o->GetComponent<Image>()->SpriteName(); }
    // Where the k-th button counted from the left belongs: with an anchor at x = -570, slot 1 is
    // at -470 and slot 3 at -270. The row keeps the anchor's height.
    glm::vec2 Slot(int k) const { return {ui->InfoPos().x + 100.0f * float(k), ui->InfoPos().y}; }
    // Makes the review letter claimable (level 10, review not given).
    void AllowReview() {
        // The level bonus is raised together with the level, so the level letter does not come in
        // beside the star letter. Callers that want another level must set it afterwards.
        record->_lv = 10;
        record->_receiveLvUpBonus = 10;
        record->_reviewFlg = 0;
    }
    // A visitor due in `seconds`.
    void VisitorIn(int seconds) {
        // The due time is kept as two numbers: the second at which the wait began and the length
        // of the wait. Whole seconds since 1970 still fit an int at the fixture's date.
        record->_foodTime[0] = int(DeviceClock::NowUtcMs() / 1000);
        record->_spawnTime = seconds;
    }

    PlayerData* record = nullptr;
    GameManager* gm = nullptr;
    SceneObject* root = nullptr;
    UIManager* ui = nullptr;

private:
    // A member of the fixture, so the folder is there before SetUp and goes after TearDown.
    TempDataDir _data{"main-screen"};
    glm::bvec3 _rotation{true, false, false};
};

TEST_F(MainScreenTest, BuildsNamedControlsAndFoldsTheGroupsOnTheFirstFrame) {
    EXPECT_EQ(gm->_uiManager, root);
    for (const void* ref : {(const void*)gm->_silverText, (const void*)gm->_goldText, (const void*)gm->_moonCoinText,
                            (const void*)gm->_foodNumText, (const void*)gm->_silverMark, (const void*)gm->_goldMark,
                            (const void*)gm->_moonCoinMark, (const void*)gm->_expText, (const void*)gm->_lv,
                            (const void*)gm->_bar, (const void*)gm->_lvupImage, (const void*)gm->_toast,
                            (const void*)gm->_warningToast, (const void*)gm->_toastCoin, (const void*)gm->_touchScreenImage})
        EXPECT_NE(ref, nullptr);
    EXPECT_EQ(gm->_bar->type, Image::Type::Filled);
    EXPECT_FALSE(gm->_lvupImage->ActiveSelf());

    // Scripts find every control by its field name.
    const std::vector<std::pair<std::string, SceneObject*>> buttons = {{"uiOnOffButton", ui->_uiOnOffButton},
                                                                       {"menuButton", ui->_menuButton},
                                                                       {"rotateButton", ui->_rotateButton},
                                                                       {"missionButton", ui->_missionButton},
                                                                       {"leaderboardButton", ui->_leaderboardButton},
                                                                       {"screenShotButton", ui->_screenShotButton},
                                                                       {"feverButton", ui->_feverButton},
                                                                       {"iapCoinButton", ui->_iapCoinButton},
                                                                       {"iapGoldButton", ui->_iapGoldButton},
                                                                       {"openMoveButton", ui->_openMoveButton},
                                                                       {"closeMoveButton", ui->_closeMoveButton},
                                                                       {"cameraMoveButton", ui->_cameraMoveButton},
                                                                       {"cameraRotateButton", ui->_cameraRotateButton},
                                                                       {"centeringButton", ui->_centeringButton},
                                                                       {"playerMoveButton", ui->_playerMoveButton},
                                                                       {"openCharaButton", ui->_openCharaButton},
                                                                       {"closeCharaButton", ui->_closeCharaButton},
                                                                       {"clearingButton", ui->_clearingButton},
                                                                       {"huntButton", ui->_huntButton},
                                                                       {"tapButton", ui->_tapButton},
                                                                       {"charaListButton", ui->_charaListButton},
                                                                       {"shopButton", ui->_shopButton},
                                                                       {"selectFoodButton", ui->_selectFoodButton},
                                                                       {"huntFoodButton", ui->_huntFoodButton},
                                                                       {"boxButton", ui->_boxButton},
                                                                       {"letterButton", ui->_letterButton},
                                                                       {"lvLetterButton", ui->_lvLetterButton},
                                                                       {"starLetterButton", ui->_starLetterButton},
                                                                       {"pigButton", ui->_pigButton},
                                                                       {"timeButton", ui->_timeButton},
                                                                       {"huntCustomButton", ui->_huntCustomButton}};
    for (auto& [name, field] : buttons) {
        ASSERT_NE(field, nullptr) << name;
        EXPECT_EQ(field->GetName(), name);
        EXPECT_NE(field->GetComponent<Button>(), nullptr) << name;
    }

    // Folded: every member sits hidden on its group's toggle, the info buttons on the row's anchor.
    glm::vec2 closeMove = At(ui->_closeMoveButton), closeChara = At(ui->_closeCharaButton);
    EXPECT_FALSE(ui->_closeMoveButton->ActiveSelf());
    EXPECT_TRUE(ui->_openMoveButton->ActiveSelf());
    for (SceneObject* m : {ui->_cameraMoveButton, ui->_cameraRotateButton, ui->_centeringButton, ui->_playerMoveButton}) {
        EXPECT_FALSE(m->ActiveSelf()) << m->GetName();
        EXPECT_EQ(At(m), closeMove) << m->GetName();
    }
    for (SceneObject* m : {ui->_clearingButton, ui->_huntButton, ui->_tapButton, ui->_charaListButton, ui->_shopButton,
                           ui->_selectFoodButton}) {
        EXPECT_FALSE(m->ActiveSelf()) << m->GetName();
        EXPECT_EQ(At(m), closeChara) << m->GetName();
    }
    EXPECT_FALSE(ui->_huntFoodButton->ActiveSelf());
    for (SceneObject* info : {ui->_boxButton, ui->_pigButton, ui->_timeButton, ui->_letterButton}) {
        EXPECT_FALSE(info->ActiveSelf());
        EXPECT_EQ(At(info), glm::vec2(-570, 420));
    }
    EXPECT_EQ(SpriteOf(ui->_leaderboardButton), ui->_leaderBoardAndroid);
    EXPECT_NE(ui->GetHuntButtonPos(), glm::vec3(closeChara, 0.0f));   // its own place, recorded
}

TEST_F(MainScreenTest, NewInfoButtonsComeInOnTheLeftAndRemovalsCloseTheGap) {
    record->_loginBonusDate = 0;    // the daily bonus is waiting
    record->_receivedGift[0] = 0;   // and a gift
    ui->ShowInfoButton();
    // A later step calls 0.1 s half of the glide, so 0.3 s lets it end and exact places can be
    // compared.
    Run(0.3f);
    // The row lists the buttons in the order they came in, while the newest takes the leftmost
    // slot. With n buttons the one at index i stands in slot n - i: here the box is in slot 2 - 0
    // = 2 and the pig in slot 2 - 1 = 1.
    ASSERT_EQ(ui->InfoButtons(), (std::vector<SceneObject*>{ui->_boxButton, ui->_pigButton}));
    EXPECT_EQ(At(ui->_pigButton), Slot(1));
    EXPECT_EQ(At(ui->_boxButton), Slot(2));

    AllowReview();
    ui->ShowInfoButton();
    ui->ShowInfoButton();   // a button already shown is never added twice
    Run(0.1f);              // half way through the glide
    // The box is on its way from slot 2 to slot 3, so it must still be left of its goal. A jump
    // straight to the new slot would fail here.
    EXPECT_LT(At(ui->_boxButton).x, Slot(3).x);
    Run(0.2f);
    ASSERT_EQ(ui->InfoButtons().size(), 3u);
    EXPECT_EQ(At(ui->_starLetterButton), Slot(1));
    EXPECT_EQ(At(ui->_pigButton), Slot(2));
    EXPECT_EQ(At(ui->_boxButton), Slot(3));

    ui->DeleteInfoButton(ui->_pigButton);
    EXPECT_FALSE(ui->_pigButton->ActiveSelf());
    // No frame has run since the call: the removed button goes back at once, and only the
    // remaining ones glide.
    EXPECT_EQ(At(ui->_pigButton), glm::vec2(-570, 420));
    Run(0.3f);
    EXPECT_EQ(At(ui->_starLetterButton), Slot(1));
    EXPECT_EQ(At(ui->_boxButton), Slot(2));

    // A button that is not in the row still goes back to the anchor, hidden.
    RectTransform::Of(ui->_letterButton)->anchoredPosition = {0, 0};
    ui->_letterButton->SetActive(true);
    // The button was moved and shown by hand above, so the call has something to undo although the
    // row does not hold it.
    ui->DeleteInfoButton(ui->_letterButton);
    EXPECT_FALSE(ui->_letterButton->ActiveSelf());
    EXPECT_EQ(At(ui->_letterButton), glm::vec2(-570, 420));
    EXPECT_EQ(ui->InfoButtons().size(), 2u);

    // A letter's own press reads it: it leaves the row.
    ui->_letterButton->SetActive(true);
    ui->_letterButton->GetComponent<Button>()->Click();
    EXPECT_FALSE(ui->_letterButton->ActiveSelf());
}

TEST_F(MainScreenTest, StarLetterFromLevelTenWhileTheReviewIsNotGiven) {
    struct Case {
        int lv;
        int reviewFlg;
        bool shown;
    };
    // Levels 9 and 10 stand on either side of the limit, and the last case meets the level but has
    // the review flag set.
    for (Case c : {Case{9, 0, false}, Case{10, 0, true}, Case{25, 0, true}, Case{10, 1, false}}) {
        record->_lv = c.lv;
        record->_receiveLvUpBonus = c.lv;
        record->_reviewFlg = c.reviewFlg;
        ui->ShowInfoButton();
        EXPECT_EQ(ui->_starLetterButton->ActiveSelf(), c.shown) << "level " << c.lv << ", review " << c.reviewFlg;
        ui->DeleteInfoButton(ui->_starLetterButton);
    }
    AllowReview();
    ui->ShowInfoButton();
    ASSERT_TRUE(ui->_starLetterButton->ActiveSelf());
    record->SetReviewFlg();
    // ShowInfoButton works in both directions: it also takes out a button whose reason has gone.
    ui->ShowInfoButton();
    EXPECT_FALSE(ui->_starLetterButton->ActiveSelf());
    EXPECT_TRUE(ui->InfoButtons().empty());
}

TEST_F(MainScreenTest, TimeButtonWhileTheVisitorIsMoreThanAMinuteAway) {
    VisitorIn(300);
    ui->ShowInfoButton();
    ASSERT_TRUE(ui->_timeButton->ActiveSelf());

    DeviceClock::Advance(239 * 1000);   // 61 s to go
    ui->ShowInfoButton();
    EXPECT_TRUE(ui->_timeButton->ActiveSelf());
    DeviceClock::Advance(1000);   // 60 s to go
    // At exactly 60 s the button goes, so the wait has to be longer than a minute and not just as
    // long.
    ui->ShowInfoButton();
    EXPECT_FALSE(ui->_timeButton->ActiveSelf());

    VisitorIn(300);
    ui->ShowInfoButton();
    ASSERT_TRUE(ui->_timeButton->ActiveSelf());
    record->ResetFoodTime(0);   // the food place is empty
    ui->ShowInfoButton();
    EXPECT_FALSE(ui->_timeButton->ActiveSelf());
}

TEST_F(MainScreenTest, DuringTheTutorialOnlyTheTimeButtonAndOnlyAfterStep75) {
    record->_loginBonusDate = 0;
    record->_receivedGift[0] = 0;
    AllowReview();
    // This and the level below must follow AllowReview, which sets both to 10. A bonus of 1 under
    // level 40 makes the level letter wait too, so the empty row comes from the tutorial state and
    // not from a lack of reasons.
    record->_receiveLvUpBonus = 1;
    record->_huntCustom = {0, 0};
    record->_lv = 40;
    VisitorIn(300);
    // 75 is the last step without the time button and 76 the first with it.
    for (int state : {0, 75}) {
        record->_tutorialState = state;
        ui->ShowInfoButton();
        EXPECT_TRUE(ui->InfoButtons().empty()) << state;
    }
    record->_tutorialState = 76;
    ui->ShowInfoButton();
    EXPECT_EQ(ui->InfoButtons(), std::vector<SceneObject*>{ui->_timeButton});
    for (SceneObject* other :
         {ui->_boxButton, ui->_pigButton, ui->_starLetterButton, ui->_lvLetterButton, ui->_huntCustomButton})
        EXPECT_FALSE(other->ActiveSelf()) << other->GetName();
    record->ResetFoodTime(0);
    ui->ShowInfoButton();
    EXPECT_FALSE(ui->_timeButton->ActiveSelf());
}

TEST_F(MainScreenTest, MissionBadgeByAnAchievementAlonePolledOnceASecond) {
    // With polls a second apart, this passes the first one. The 0.05 s of SetUp, this wait and the
    // next 0.5 s come to 1.75 s, still before the second poll; 0.6 s more pass it.
    Run(1.2f);
    ASSERT_FALSE(ui->_missionMark->ActiveSelf());

    const int loginAchievement = 10;   // counts the login bonuses collected
    // Stage 0 with a very high count leaves something to claim. The other achievements stay at
    // stage 5, so the badge comes from this one.
    record->_achivementLvs[loginAchievement] = 0;
    record->_loginbonusReceveNum = 100000;
    Run(0.5f);
    EXPECT_FALSE(ui->_missionMark->ActiveSelf()) << "not before the next poll";
    Run(0.6f);
    EXPECT_TRUE(ui->_missionMark->ActiveSelf());

    record->_achivementLvs[loginAchievement] = 5;   // the last stage claimed
    Run(1.1f);
    EXPECT_FALSE(ui->_missionMark->ActiveSelf());
}

TEST_F(MainScreenTest, CameraGroupOpenPressedTwiceQuicklyFoldsAgain) {
    Button* open = ui->_openMoveButton->GetComponent<Button>();
    open->Click();
    EXPECT_TRUE(ui->IsOpenMoved());
    EXPECT_TRUE(ui->_cameraMoveButton->ActiveSelf());
    EXPECT_FALSE(ui->_openMoveButton->ActiveSelf());
    Run(0.05f);
    // Only three frames have run, so the members are still gliding out. The call goes by what is
    // visible and not by a finished glide, and it must turn the running motion round.
    ui->ClickOpenMove();   // the members are visible, so this folds
    EXPECT_FALSE(ui->IsOpenMoved());
    EXPECT_TRUE(ui->_openMoveButton->ActiveSelf());
    EXPECT_FALSE(ui->_closeMoveButton->ActiveSelf());
    Run(0.2f);
    glm::vec2 toggle = At(ui->_closeMoveButton);
    for (SceneObject* m : {ui->_cameraMoveButton, ui->_cameraRotateButton, ui->_centeringButton, ui->_playerMoveButton}) {
        EXPECT_FALSE(m->ActiveSelf()) << m->GetName();
        EXPECT_EQ(At(m), toggle) << m->GetName();
    }

    // Unfolded once more, each member glides back to its own place.
    ui->ClickOpenMove();
    Run(0.2f);
    EXPECT_TRUE(ui->IsOpenMoved());
    EXPECT_TRUE(ui->_playerMoveButton->ActiveSelf());
    EXPECT_EQ(At(ui->_playerMoveButton), At(ui->_closeMoveButton) + glm::vec2(104, 104));
}

TEST_F(MainScreenTest, GroupTogglesWaitForTheEndOfTheTutorial) {
    // The refusal is written to the log, so capturing starts before the calls; the captured text
    // can still be read after the capture stops.
    Log::StartCapture();
    record->_tutorialState = 40;
    ui->ClickOpenMove();
    ui->ClickOpenChara();
    ui->UIButtonOnOffManual();
    Log::StopCapture();
    EXPECT_FALSE(ui->_cameraMoveButton->ActiveSelf());
    EXPECT_FALSE(ui->_huntButton->ActiveSelf());
    EXPECT_TRUE(ui->IsShowUIButton());
    EXPECT_TRUE(Log::CapturedContains("!!!!!!!!!IsTutorialEnd"));
    EXPECT_EQ(record->_tutorialState, 40);

    // A press at 26 leaves 27 and one at 105 leaves 106: these steps let the press through and
    // count it as done.
    for (int step : {26, 105}) {   // the tutorial's own steps open the action group
        record->_tutorialState = step;
        ui->ClickOpenChara();
        EXPECT_EQ(record->_tutorialState, step + 1);
        EXPECT_TRUE(ui->_huntButton->ActiveSelf()) << step;
        // Hides the member again so that the next round finds something to open.
        ui->_huntButton->SetActive(false);
    }
}

TEST_F(MainScreenTest, VisitorEventKeepsTheActionGroupFlagAndUIButtonOnRestoresIt) {
    ui->ClickOpenChara();
    ui->ClickOpenMove();
    Run(0.2f);
    ASSERT_TRUE(ui->IsOpenChara());

    // The mode stays HUNT for the rest of the event, as UIButtonOn below brings the buttons back
    // in the layout of the current mode.
    gm->cameraState = CameraState::HUNT;
    ui->HuntMode(true);
    // The flags say what the player had open, the visibility what shows now. The event hides the
    // groups but leaves both flags, which is what allows them to unfold afterwards.
    EXPECT_TRUE(ui->IsOpenChara());
    EXPECT_TRUE(ui->IsOpenMoved());
    EXPECT_TRUE(ui->_huntButton->ActiveSelf());
    EXPECT_EQ(SpriteOf(ui->_huntButton), ui->_huntBackImage);
    EXPECT_TRUE(ui->_huntFoodButton->ActiveSelf());
    for (SceneObject* o :
         {ui->_openCharaButton, ui->_closeCharaButton, ui->_clearingButton, ui->_tapButton, ui->_charaListButton,
          ui->_shopButton, ui->_selectFoodButton, ui->_openMoveButton, ui->_closeMoveButton, ui->_cameraMoveButton,
          ui->_cameraRotateButton, ui->_centeringButton, ui->_playerMoveButton})
        EXPECT_FALSE(o->ActiveSelf()) << o->GetName();

    // A talk during the event: the buttons go and come back in the HUNT layout.
    ui->UIButtonOff();
    EXPECT_FALSE(ui->_huntButton->ActiveSelf());
    ui->UIButtonOn();
    EXPECT_TRUE(ui->_huntButton->ActiveSelf());
    EXPECT_TRUE(ui->_huntFoodButton->ActiveSelf());
    EXPECT_TRUE(ui->_menuButton->ActiveSelf());
    for (SceneObject* o :
         {ui->_openCharaButton, ui->_closeCharaButton, ui->_openMoveButton, ui->_closeMoveButton, ui->_shopButton})
        EXPECT_FALSE(o->ActiveSelf()) << o->GetName();

    // Leaving the event: the groups unfold again from their flags.
    gm->cameraState = CameraState::ROTATE;
    ui->HuntMode(false);
    EXPECT_EQ(SpriteOf(ui->_huntButton), ui->_huntImage);
    EXPECT_FALSE(ui->_huntButton->ActiveSelf());
    EXPECT_TRUE(ui->_openCharaButton->ActiveSelf());
    // HuntMode(false) leaves the action group folded, with its open toggle showing, while its flag
    // still says open. UIButtonOn then lays the groups out from the flags and so swaps the
    // toggles.
    ui->UIButtonOn();
    EXPECT_FALSE(ui->_openCharaButton->ActiveSelf());
    EXPECT_TRUE(ui->_closeCharaButton->ActiveSelf());
    EXPECT_TRUE(ui->_shopButton->ActiveSelf());
    EXPECT_TRUE(ui->_huntButton->ActiveSelf());
    EXPECT_TRUE(ui->_cameraMoveButton->ActiveSelf());
    EXPECT_FALSE(ui->_huntFoodButton->ActiveSelf());

    // Early in the tutorial the visitor-food button stays hidden.
    record->_tutorialState = 13;
    ui->HuntMode(true);
    EXPECT_FALSE(ui->_huntFoodButton->ActiveSelf());
    record->_tutorialState = 14;
    ui->HuntMode(true);
    EXPECT_TRUE(ui->_huntFoodButton->ActiveSelf());
}

TEST_F(MainScreenTest, HideButtonsToggleKeepsTheLevelHeader) {
    ui->_uiOnOffButton->GetComponent<Button>()->Click();
    EXPECT_FALSE(ui->IsShowUIButton());
    EXPECT_EQ(SpriteOf(ui->_uiOnOffButton), ui->_uiOnOffR);
    EXPECT_TRUE(ui->_uiOnOffButton->ActiveSelf());
    EXPECT_TRUE(ui->_lvBg->ActiveSelf());
    for (SceneObject* o : {ui->_coinBg, ui->_feverButton, ui->_menuButton, ui->_openMoveButton, ui->_openCharaButton,
                           ui->_infoButtonGroup, ui->_iapCoinButton})
        EXPECT_FALSE(o->ActiveSelf()) << o->GetName();
    ui->UIButtonOnOffManual();
    EXPECT_TRUE(ui->IsShowUIButton());
    EXPECT_EQ(SpriteOf(ui->_uiOnOffButton), ui->_uiOnOff);
    for (SceneObject* o : {ui->_coinBg, ui->_feverButton, ui->_menuButton, ui->_openMoveButton, ui->_openCharaButton})
        EXPECT_TRUE(o->ActiveSelf()) << o->GetName();
    // Showing the buttons again follows the flags, and the camera group was not unfolded before,
    // so its members stay hidden.
    EXPECT_FALSE(ui->_cameraMoveButton->ActiveSelf());

    // Fever hides the header and the overlays, and brings both back.
    ui->UIButtonOffFever();
    EXPECT_FALSE(ui->_lvBg->ActiveSelf());
    EXPECT_FALSE(ui->_charaUICanvas->ActiveSelf());
    ui->HeaderOn();
    EXPECT_TRUE(ui->_lvBg->ActiveSelf());
    EXPECT_TRUE(ui->_coinBg->ActiveSelf());
    EXPECT_FALSE(ui->_menuButton->ActiveSelf());
    ui->UIButtonOnFever();
    EXPECT_TRUE(ui->_charaUICanvas->ActiveSelf());
    EXPECT_TRUE(ui->_feverButton->ActiveSelf());
}

TEST_F(MainScreenTest, CameraButtonImagesFollowTheCameraMode) {
    struct Case {
        CameraState state;
        bool moveGray, rotateGray, playerGray;
    };
    // The button of the current mode is the gray one; TARGET belongs to none of these three, so
    // none is gray.
    for (Case c : {Case{CameraState::ROTATE, false, true, false}, Case{CameraState::MOVE, true, false, false},
                   Case{CameraState::TARGET, false, false, false}, Case{CameraState::PLAYER_MOVE, false, false, true}}) {
        gm->cameraState = c.state;
        ui->ChangeCameraButtonImage();
        EXPECT_EQ(SpriteOf(ui->_cameraMoveButton), c.moveGray ? ui->_moveImageGray : ui->_moveImage) << int(c.state);
        EXPECT_EQ(SpriteOf(ui->_cameraRotateButton), c.rotateGray ? ui->_rotateImageGray : ui->_rotateImage) << int(c.state);
        EXPECT_EQ(SpriteOf(ui->_playerMoveButton), c.playerGray ? ui->_playerMoveImageGray : ui->_playerMoveImage)
            << int(c.state);
    }
    // Relies on the loop above ending with PLAYER_MOVE, which left the player button gray. These
    // modes must leave that picture as it is.
    for (CameraState other : {CameraState::STROKING, CameraState::HUNT, CameraState::FINDER}) {
        gm->cameraState = other;
        ui->ChangeCameraButtonImage();   // unchanged
        EXPECT_EQ(SpriteOf(ui->_playerMoveButton), ui->_playerMoveImageGray);
    }
}

TEST_F(MainScreenTest, RotationLockHoldsTheCurrentOrientationAndFreesAllThree) {
    using O = ScreenOrientation;
    struct Case {
        O orientation;
        bool portrait, left, right;
    };
    // A lock leaves only the flag of the current orientation on. Upside down portrait has no flag
    // among the three, so they stay on together.
    for (Case c : {Case{O::Portrait, true, false, false}, Case{O::LandscapeLeft, false, true, false},
                   Case{O::LandscapeRight, false, false, true}, Case{O::PortraitUpsideDown, true, true, true}}) {
        const bool tall = c.orientation == O::Portrait || c.orientation == O::PortraitUpsideDown;
        Screen::SetSize(tall ? 1080 : 1920, tall ? 1920 : 1080);
        Screen::reportedOrientation = c.orientation;
        ui->_rotateButton->GetComponent<Button>()->Click();
        EXPECT_EQ(Screen::autorotateToPortrait, c.portrait) << int(c.orientation);
        EXPECT_EQ(Screen::autorotateToLandscapeLeft, c.left) << int(c.orientation);
        EXPECT_EQ(Screen::autorotateToLandscapeRight, c.right) << int(c.orientation);
        EXPECT_EQ(SpriteOf(ui->_screenRotateButton), ui->_screenRotateXImage);
        if (c.portrait && c.left && c.right) continue;   // nothing was locked: the next press locks again
        ui->OnClickRotate();                             // free again
        EXPECT_TRUE(Screen::autorotateToPortrait && Screen::autorotateToLandscapeLeft && Screen::autorotateToLandscapeRight);
        EXPECT_EQ(SpriteOf(ui->_screenRotateButton), ui->_screenRotateImage);
    }
}
TEST_F(MainScreenTest, EveryButtonIsOnScreenAndClearOfTheOthersInEitherOrientation) {
    // Everything out at once: both groups unfolded and every info button waiting.
    record->_loginBonusDate = 0;
    record->_receivedGift[0] = 0;
    AllowReview();
    // Overrides the level 10 that AllowReview wrote, so the order of these lines matters.
    record->_lv = 40;   // the first stand decoration opens at 32
    record->_receiveLvUpBonus = 1;
    record->_huntCustom = {0, 0};
    VisitorIn(300);
    ui->ClickOpenMove();
    ui->ClickOpenChara();
    ui->ShowInfoButton();
    Run(0.3f);
    ASSERT_EQ(ui->InfoButtons().size(), 6u);

    for (glm::ivec2 screen :
         {glm::ivec2(1080, 1920), glm::ivec2(1080, 2340), glm::ivec2(1536, 2048), glm::ivec2(1920, 1080)}) {
        Screen::SetSize(screen.x, screen.y);
        Run(0.05f);
        // The rectangles below come from the layout, so it is recomputed after the size has
        // changed and a few frames have run.
        UiSystem::UpdateLayout();
        std::vector<SceneObject*> shown;
        std::vector<Button*> all;
        root->GetComponentsInChildren<Button>(all);
        for (Button* b : all)   // the ad badge follows the puppy on the island, off screen without it
            if (b->gameObject()->ActiveInHierarchy() && b->gameObject() != ui->_adFollowUi) shown.push_back(b->gameObject());
        // Guards against an empty or short list, with which the loops below would pass without
        // checking much.
        ASSERT_GE(shown.size(), 25u);
        // The slider and its lenses are compared like the buttons, so the lenses must lie beside
        // the slider's rectangle and not on it.
        if (ui->_zoomSlider->ActiveInHierarchy())   // the desktop's slider, with the lenses at its ends
            for (SceneObject* o :
                 {ui->_zoomSlider, ui->_zoomSlider->FindChild("ZoomOut"), ui->_zoomSlider->FindChild("ZoomIn")})
                shown.push_back(o);
        for (size_t i = 0; i < shown.size(); ++i) {
            glm::vec4 a = RectTransform::Of(shown[i])->GetScreenRect();
            EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.z <= float(screen.x) && a.y + a.w <= float(screen.y))
                << shown[i]->GetName() << " leaves the " << screen.x << "x" << screen.y << " screen";
            // Starts after i, so each pair is compared once: 25 controls give 300 pairs.
            for (size_t j = i + 1; j < shown.size(); ++j) {
                glm::vec4 b = RectTransform::Of(shown[j])->GetScreenRect();
                // Strict comparisons let edges touch: a rectangle from 0 to 100 and one starting
                // at 100 do not overlap.
                bool overlap = a.x < b.x + b.z && b.x < a.x + a.z && a.y < b.y + b.w && b.y < a.y + a.w;
                EXPECT_FALSE(overlap) << shown[i]->GetName() << " and " << shown[j]->GetName() << " overlap on " << screen.x
                                      << "x" << screen.y;
            }
        }
    }

    // A finger on a button reaches it, pictures laid on it included.
    Log::StartCapture();
    // The screen still has the last size of the loop, 1920 by 1080, and the touch points are taken
    // from that layout.
    for (SceneObject* target : {ui->_shopButton, ui->_missionButton}) {
        glm::vec2 at = RectTransform::Of(target)->GetScreenCenter();
        Input::InjectTouch(0, TouchPhase::Began, at);
        // The press and the release are put into separate frames, so each gets a frame of its own
        // to be handled.
        Run(1.0f / 60.0f);
        Input::InjectTouch(0, TouchPhase::Ended, at);
        Run(1.0f / 60.0f);
    }
    Log::StopCapture();
    EXPECT_TRUE(Log::CapturedContains("shopButton"));
    EXPECT_TRUE(Log::CapturedContains("missionButton"));
}

TEST_F(MainScreenTest, LongBalancesStayOnOneLineInsideTheirPillsOnEveryScreen) {
    // One header balance with the coin picture it must not run into; the mark is null where there
    // is none to compare with.
    struct Label {
        Text* text;
        SceneObject* mark;   // the picture on the pill's left end
        int64_t largest;     // balances are 64-bit, the food stock 32-bit
    };
    // The largest 64-bit value is written with 19 digits and 6 separators, 25 characters, the
    // longest text a balance of zero or more can give. The food stock ends at 2,147,483,647.
    const int64_t balance = std::numeric_limits<int64_t>::max(), stock = std::numeric_limits<int>::max();
    const Label labels[] = {{gm->_silverText, gm->_silverMark, balance},
                            {gm->_goldText, gm->_goldMark, balance},
                            {gm->_moonCoinText, gm->_moonCoinMark, balance},
                            {gm->_foodNumText, nullptr, stock}};
    for (glm::ivec2 screen : {glm::ivec2(720, 1280), glm::ivec2(1080, 1920), glm::ivec2(1080, 2340), glm::ivec2(1536, 2048),
                              glm::ivec2(1920, 1080)}) {
        Screen::SetSize(screen.x, screen.y);
        Run(0.05f);
        UiSystem::UpdateLayout();
        for (const Label& l : labels)
            for (int64_t value : {int64_t(123456789), l.largest}) {
                const std::string amount = FormatNumber("{0:#,0}", value);
                l.text->text = amount;
                RectTransform* rt = RectTransform::Of(l.text->gameObject());
                const std::string where = l.text->GetSceneObject()->GetParent()->GetName() + " " + amount + " on " +
                                          std::to_string(screen.x) + "x" + std::to_string(screen.y);
                EXPECT_EQ(l.text->LineCount(), 1) << where;
                // The text's preferred width is held against the label's own width; the 0.01 takes
                // up rounding.
                EXPECT_LE(l.text->GetPreferredSize().x, rt->GetRect().z + 0.01f) << where;
                // A long number may be shrunk to fit its pill, but not below a size of 8.
                EXPECT_GE(l.text->GetShownFontSize(), 8.0f) << where << ": still readable";
                if (!l.mark) continue;
                // Caret 0 stands at the left edge of the first character, in the label's own
                // coordinates. It is turned into screen coordinates because the mark's rectangle
                // is given in them.
                float start = rt->LocalToScreenPoint({l.text->GetCaret(0).x, 0}).x;
                glm::vec4 mark = RectTransform::Of(l.mark)->GetScreenRect();
                EXPECT_GE(start, mark.x + mark.z) << where << ": clear of the coin mark";
            }
    }
}
}   // namespace
