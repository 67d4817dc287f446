// Photo mode: the watermark's place and blend, the viewfinder kept on the screen, and the whole
// round headless: a tap takes the framed block into the photo file, sharing keeps it in the
// pictures folder with its path copied, a drag moves the frame and takes nothing, a capture or a
// share that fails puts the screen back and says so; and the review request from the star letter.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "app/startup/HeadlessGame.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Clipboard.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/camera/CameraState.h"
#include "game/core/GameManager.h"
#include "game/progress/PlayerData.h"
#include "game/ui/DialogKit.h"
#include "game/ui/PhotoDialogs.h"
#include "game/ui/PhotoFinder.h"
#include "game/ui/PhotoWatermark.h"
#include "game/ui/Toast.h"
#include "game/ui/UIManager.h"
#include "tests/scenario/ScenarioSupport.h"

namespace fs = std::filesystem;

namespace {
// ------------------------------------------------------------------------------ pictures

Bitmap Filled(int w, int h, glm::u8vec4 c) {
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = b.Pixel(x, y);
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    return b;
}

glm::u8vec4 At(const Bitmap& b, int x, int y) {
    const uint8_t* p = b.Pixel(x, y);
    return {p[0], p[1], p[2], p[3]};
}
}   // namespace

TEST(PhotoWatermarkTest, TheLogoSitsOnTheBottomEdgeCentredAndClippedToTheBlock) {
    struct Case {
        glm::ivec2 block, logo;
        glm::ivec4 rect;
    };
    for (Case c : {Case{{537, 396}, {200, 60}, {168, 336, 200, 60}},   // the half pixel is dropped
                   Case{{806, 594}, {330, 90}, {238, 504, 330, 90}},   // canvas scale 1.5
                   Case{{100, 40}, {220, 60}, {0, 0, 100, 40}},        // larger than the block
                   Case{{0, 0}, {220, 60}, {0, 0, 0, 0}}}) {
        SCOPED_TRACE(std::to_string(c.block.x) + "x" + std::to_string(c.block.y));
        EXPECT_EQ(PhotoWatermark::LogoRect(c.block, c.logo), c.rect);
    }
}

TEST(PhotoWatermarkTest, CaptureRectanglesAreClampedToTheScreen) {
    struct Case {
        glm::vec4 rect;
        glm::ivec4 clamped;
    };
    for (Case c : {Case{{91.5f, 442.0f, 537.0f, 396.0f}, {91, 442, 537, 396}},
                   Case{{-40, -30, 537, 396}, {0, 0, 497, 366}},         // over the top left corner
                   Case{{400, 1100, 537, 396}, {400, 1100, 320, 180}},   // over the bottom right
                   Case{{800, 200, 100, 100}, {720, 200, 0, 0}}}) {      // off the screen
        SCOPED_TRACE(std::to_string(c.rect.x) + "," + std::to_string(c.rect.y));
        EXPECT_EQ(PhotoWatermark::ClampToScreen(c.rect, 720, 1280), c.clamped);
    }
    // A crop never reads outside the captured screen.
    const Bitmap screen = Filled(720, 1280, {10, 20, 30, 255});
    const Bitmap block = PhotoWatermark::Crop(screen, {600, 1200, 537, 396});
    EXPECT_EQ(block.width, 120);
    EXPECT_EQ(block.height, 80);
    EXPECT_TRUE(PhotoWatermark::Crop(screen, {900, 0, 10, 10}).Empty());
}

TEST(PhotoWatermarkTest, StampBlendsByTheLogosAlphaAndLeavesTheRestAlone) {
    Bitmap block = Filled(10, 6, {100, 100, 100, 255});
    Bitmap logo = Filled(4, 2, {200, 0, 50, 255});
    logo.Pixel(1, 0)[3] = 0;     // clear: the block shows through
    logo.Pixel(2, 1)[3] = 128;   // half
    PhotoWatermark::Stamp(block, logo);
    // The logo covers x 3..6 of the bottom two rows (y 4 and 5).
    EXPECT_EQ(At(block, 3, 4), glm::u8vec4(200, 0, 50, 255));
    EXPECT_EQ(At(block, 4, 4), glm::u8vec4(100, 100, 100, 255));
    EXPECT_EQ(At(block, 5, 5), glm::u8vec4(150, 50, 75, 255));
    EXPECT_EQ(At(block, 2, 5), glm::u8vec4(100, 100, 100, 255));
    EXPECT_EQ(At(block, 3, 3), glm::u8vec4(100, 100, 100, 255));
}

TEST(PhotoWatermarkTest, TheLogoIsPaintedAtTheCanvasScale) {
    for (float s : {0.5f, 1.0f, 1.5f}) {
        const Bitmap logo = PhotoWatermark::PaintLogo(s, "Hop Isle");
        EXPECT_EQ(logo.width, int(PhotoWatermark::LOGO_SIZE.x * s));
        EXPECT_EQ(logo.height, int(PhotoWatermark::LOGO_SIZE.y * s));
        // Opaque in its middle, clear in its corners.
        EXPECT_GT(At(logo, logo.width / 2, logo.height / 2).a, 200);
        EXPECT_EQ(At(logo, 0, 0).a, 0);
    }
}

TEST(PhotoFinderTest, TheViewfinderStaysWholeOnTheScreenAtAnyCanvasScale) {
    for (float s : {0.75f, 1.0f, 1.5f}) {
        SCOPED_TRACE(s);
        const glm::vec2 screen = glm::vec2(720, 1280) * s;   // the canvas is 720 wide at least
        const glm::vec2 frame = glm::vec2(Finder::WIDTH, Finder::HEIGHT) * s;
        for (glm::vec2 wanted : {glm::vec2(-500, -500), glm::vec2(5000, 5000), glm::vec2(0, 640), glm::vec2(360, 640)}) {
            const glm::vec2 c = Finder::ClampCentre(wanted, frame, screen);
            EXPECT_GE(c.x - frame.x * 0.5f, -0.001f);
            EXPECT_GE(c.y - frame.y * 0.5f, -0.001f);
            EXPECT_LE(c.x + frame.x * 0.5f, screen.x + 0.001f);
            EXPECT_LE(c.y + frame.y * 0.5f, screen.y + 0.001f);
        }
    }
    // A frame wider than the screen sits in its middle.
    EXPECT_EQ(Finder::ClampCentre({0, 0}, {1000, 100}, {720, 1280}).x, 360.0f);
}

// ------------------------------------------------------------------------------ the round, headless

namespace {
constexpr const char* CLOCK = "2026-12-25T10:00:00+09:00";

// Sets an environment variable for the test's length, then puts the old value back.
class EnvVar {
public:
    EnvVar(const char* name, const std::string& value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~EnvVar() {
        if (_old) ::setenv(_name, _old->c_str(), 1);
        else ::unsetenv(_name);
    }

private:
    const char* _name;
    std::optional<std::string> _old;
};

class PhotoScenario : public ScenarioTest {
protected:
    // The pictures folder the desktop names, inside the test's folder.
    fs::path config = data.Path() / "config";
    fs::path pictures = data.Path() / "Pictures";
    EnvVar xdg{"XDG_CONFIG_HOME", config.string()};

    void SetPicturesFolder(const fs::path& folder) {
        fs::create_directories(config);
        std::ofstream(config / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"" << folder.string() << "\"\n";
    }

    static void Start(HeadlessGame& game, int lv = 30) {
        game.SetClock(CLOCK);
        OpeningSeen();
        PlayerData::Instance()->_tutorialState = 150;
        PlayerData::Instance()->_lv = lv;
        game.RunSeconds(6);
        ASSERT_TRUE(GameManager::Instance()->IsDoneLoading());
    }
    static bool Shown(const char* name) {
        SceneObject* o = SceneObject::Find(name);
        return o && o->ActiveInHierarchy();
    }
    static std::string ToastText() {
        SceneObject* toast = GameManager::Instance()->_toast;
        if (!toast || !toast->ActiveSelf()) return "";
        Text* text = toast->GetComponentInChildren<Text>(true);
        return text ? text->text : "";
    }
    static ShareModal* Share() { return DialogKit::Find<ShareModal>(ShareModal::NAME); }
    // Photo mode on, the finder's tap taken; the capture's second played.
    static void TakePhoto(HeadlessGame& game) {
        ASSERT_EQ(PlayScript(game, "tap screenShotButton\n"), "");
        ASSERT_TRUE(Finder::Instance()->IsOpen());
        ASSERT_EQ(PlayScript(game, "tap Finder\nwait 1.5\n"), "");
    }
};
}   // namespace

TEST_F(PhotoScenario, ATapTakesTheFramedBlockAndSharingKeepsItInThePicturesFolder) {
    SetPicturesFolder(pictures);
    HeadlessGame game(dataDir);
    Start(game);
    ASSERT_EQ(PlayScript(game, "tap screenShotButton\n"), "");
    EXPECT_FALSE(Shown("screenShotButton")) << "photo mode hides the buttons";
    EXPECT_FALSE(Shown("coinBg"));
    EXPECT_TRUE(Shown("Finder"));
    Log::StartCapture();
    ASSERT_EQ(PlayScript(game, "tap Finder\nwait 1.5\n"), "");
    Log::StopCapture();
    EXPECT_TRUE(Log::CapturedContains("ss.png 537x396")) << "the frame's block at canvas scale 1";
    EXPECT_FALSE(Finder::Instance()->IsOpen());
    ASSERT_TRUE(Share()->IsShown());
    EXPECT_EQ(GameManager::Instance()->cameraState, CameraState::ROTATE);
    const fs::path photo = Finder::GetScreenShotName();
    ASSERT_TRUE(fs::exists(photo));
    EXPECT_EQ(photo.filename(), "ss.png");

    ASSERT_EQ(PlayScript(game, "tap PhotoShareButton\nwait 0.5\n"), "");
    EXPECT_FALSE(Share()->IsShown());
    EXPECT_TRUE(Shown("screenShotButton")) << "the buttons come back";
    EXPECT_TRUE(Shown("coinBg"));
    const fs::path kept = Share()->SharedPath();
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(kept.parent_path(), pictures);
    EXPECT_TRUE(fs::exists(kept));
    EXPECT_EQ(Clipboard::Last(), kept.string()) << "the path is ready to paste";
    EXPECT_NE(ToastText().find(kept.string()), std::string::npos);
    EXPECT_GT(RectTransform::Of(GameManager::Instance()->_toast)->sizeDelta.y, 88.0f) << "the toast grows to hold the path";
    EXPECT_EQ(PlayerData::Instance()->_shareNum, 0) << "off a phone no share is counted";

    // The next photo writes over the photo file.
    const auto first = fs::last_write_time(photo);
    game.RunSeconds(1.2f);
    TakePhoto(game);
    EXPECT_TRUE(Share()->IsShown());
    EXPECT_GE(fs::last_write_time(photo), first);
}

TEST_F(PhotoScenario, ADragMovesTheFrameKeepsTheCameraStillAndTakesNoPhoto) {
    HeadlessGame game(dataDir);
    Start(game);
    ASSERT_EQ(PlayScript(game, "tap screenShotButton\n"), "");
    Finder* finder = Finder::Instance();
    const glm::vec2 from = finder->Position();
    Input::InjectTouch(0, TouchPhase::Began, from);
    game.RunFrames(1);
    glm::vec2 at = from;
    for (int i = 0; i < 30; ++i) {
        at += glm::vec2(0, -40);   // far past the top edge
        Input::InjectTouch(0, TouchPhase::Moved, at);
        game.RunFrames(1);
        EXPECT_EQ(GameManager::Instance()->cameraState, CameraState::FINDER) << "the camera holds still under the drag";
    }
    Input::InjectTouch(0, TouchPhase::Ended, at);
    game.RunSeconds(1.5f);
    EXPECT_EQ(GameManager::Instance()->cameraState, CameraState::ROTATE);
    EXPECT_TRUE(finder->IsOpen()) << "a drag takes no photo";
    EXPECT_FALSE(Share()->IsShown());
    EXPECT_FALSE(fs::exists(Finder::GetScreenShotName()));
    const RectTransform* rt = RectTransform::Of(finder->_finder);
    EXPECT_LT(finder->Position().y, from.y);
    EXPECT_NEAR(rt->GetScreenRect().y, 0.0f, 1.0f) << "stopped at the top edge, whole";

    // Closing brings the buttons back and the frame to the middle.
    ASSERT_EQ(PlayScript(game, "tap finderCloseButton\n"), "");
    EXPECT_FALSE(finder->IsOpen());
    EXPECT_TRUE(Shown("screenShotButton"));
    // So does the back key, and the game plays on.
    ASSERT_EQ(PlayScript(game, "tap screenShotButton\nback\nwait 0.2\n"), "");
    EXPECT_FALSE(finder->IsOpen());
    EXPECT_TRUE(Shown("screenShotButton"));
    EXPECT_FALSE(game.QuitRequested());
}

TEST_F(PhotoScenario, AFailedCaptureOrShareGivesTheScreenBackAndSaysSo) {
    // The photo file cannot be written (a folder stands in its place): no share dialog, the
    // buttons and the camera mode back, the frame closed, and the word why.
    {
        HeadlessGame game(dataDir);
        Start(game);
        fs::create_directories(Finder::GetScreenShotName());
        TakePhoto(game);
        EXPECT_FALSE(Share()->IsShown());
        EXPECT_FALSE(Finder::Instance()->IsOpen());
        EXPECT_TRUE(Shown("screenShotButton"));
        EXPECT_TRUE(Shown("coinBg"));
        EXPECT_EQ(GameManager::Instance()->cameraState, CameraState::ROTATE);
        EXPECT_EQ(ToastText(), GameManager::GetString("share_failed"));
        // Photo mode works again afterwards, frame and close button shown.
        ASSERT_EQ(PlayScript(game, "tap screenShotButton\n"), "");
        EXPECT_TRUE(Shown("FinderFrame"));
        EXPECT_TRUE(Shown("finderCloseButton"));
        fs::remove_all(Finder::GetScreenShotName());
    }
    // The pictures folder cannot be made (a file is in the way): the share says so.
    std::ofstream(data.Path() / "blocked") << "x";
    SetPicturesFolder(data.Path() / "blocked" / "Pictures");
    HeadlessGame game(dataDir);
    Start(game);
    TakePhoto(game);
    ASSERT_TRUE(Share()->IsShown());
    ASSERT_EQ(PlayScript(game, "tap PhotoShareButton\nwait 0.5\n"), "");
    EXPECT_TRUE(Share()->SharedPath().empty());
    EXPECT_EQ(ToastText(), GameManager::GetString("share_failed"));
    EXPECT_TRUE(Shown("screenShotButton"));
}

TEST_F(PhotoScenario, TheStarLetterAsksForAReviewOnceFromLevelTen) {
    HeadlessGame game(dataDir);
    Start(game, 9);
    game.RunSeconds(1.5f);
    EXPECT_FALSE(Shown("starLetterButton")) << "not before level 10";
    PlayerData::Instance()->_lv = 10;
    game.RunSeconds(1.5f);
    ASSERT_TRUE(Shown("starLetterButton"));
    ASSERT_EQ(PlayScript(game, "tap starLetterButton\n"), "");
    auto* review = DialogKit::Find<ReviewModal>(ReviewModal::NAME);
    ASSERT_TRUE(review->IsShown());
    EXPECT_FALSE(PlayerData::Instance()->ReviewFlg()) << "asked once, whatever the answer";
    ASSERT_EQ(PlayScript(game, "tap ReviewCancelButton\n"), "");
    EXPECT_EQ(review->_text->text, GameManager::GetString("review_1"));
    EXPECT_FALSE(Shown("ReviewOkButton"));
    review->Close(false);
    game.RunSeconds(1.5f);
    EXPECT_FALSE(Shown("starLetterButton")) << "the letter goes at the next poll";
}
