/*
 * Drives the island camera with injected touches, mouse moves and wheel turns, and checks the
 * pose, field of view, mode and sky that come out. Input is injected inside the callback given to
 * Frame, so one frame handles it and the result can be read straight after. Two shared switches
 * steer what a gesture does: gm->cameraState picks the mode, and the static
 * CameraManager::touchControls picks fingers or desktop mouse, so a test sets them before it
 * injects anything. The expected numbers rest on a frame of 1/30 s. The small helpers at the top
 * compare vectors, angles and whole poses within a tolerance.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/render/Bloom.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/Color.h"
#include "engine/render/Light.h"
#include "engine/render/SkyGradient.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/camera/CameraMoveButton.h"
#include "game/camera/CameraRotateButton.h"
#include "game/camera/CenteringButton.h"
#include "game/camera/PlayerMoveButton.h"
#include "game/camera/ZoomSlider.h"
#include "game/core/Config.h"
#include "game/farm/TileManager.h"
#include "game/ui/MainScreenLayout.h"
#include "game/ui/UIManager.h"
#include "tests/camera/CameraTestSupport.h"

namespace {
// The tolerance holds for each component on its own, not for the distance between the points.
bool Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) { return glm::all(glm::epsilonEqual(a, b, eps)); }
bool Near(const glm::vec4& a, const glm::vec4& b, float eps = 1e-3f) { return glm::all(glm::epsilonEqual(a, b, eps)); }
// Euler angles in degrees, equal up to whole turns.
bool SameAngles(const glm::vec3& a, const glm::vec3& b) {
    // Brings the difference into -180 to 180 before it is measured: 356 against -4 gives 360, plus
    // 180 is 540, mod 360 is 180, less 180 is 0. glm::mod rounds down, so negative differences
    // work as well. The axes are compared one by one, so the same rotation written with other
    // Euler angles does not match.
    glm::vec3 d = glm::mod(a - b + glm::vec3(180.0f), glm::vec3(360.0f)) - glm::vec3(180.0f);
    return glm::all(glm::lessThan(glm::abs(d), glm::vec3(0.01f)));
}

struct Pose {
    glm::vec3 position;
    glm::quat rotation;
    float fov;
};
// Copies the values, so a pose taken before a gesture stays as it was while the camera moves on.
Pose PoseOf(const Camera* camera) {
    return {camera->GetSceneObject()->GetPosition(), camera->GetSceneObject()->GetRotation(), camera->fieldOfView};
}
bool Same(const Pose& a, const Pose& b) {
    // A quaternion and its negative are the same rotation, hence the absolute value. A dot product
    // of 0.999999 allows about 0.16 degrees of turn. The field of view must match exactly, so even
    // a tiny zoom shows.
    return Near(a.position, b.position) && std::abs(glm::dot(a.rotation, b.rotation)) > 0.999999f && a.fov == b.fov;
}
}   // namespace

TEST_F(IslandCameraTest, RigStandsAtTheOverviewWithSkySunAndNightFire) {
    EXPECT_EQ(Camera::main(), camera);
    EXPECT_TRUE(Near(cameraObject->GetPosition(), {29.0f, 17.8f, 19.2f}));
    EXPECT_TRUE(SameAngles(cameraObject->GetEulerAngles(), {58.7f, -4.0f, -0.8f}));
    EXPECT_EQ(camera->fieldOfView, 55.0f) << "under 60, so the bunnies' names and wishes show";
    ASSERT_NE(cameraObject->GetComponent<SkyGradient>(), nullptr);
    EXPECT_TRUE(cameraObject->GetComponent<SkyGradient>()->invertDirection) << "sky colour at the top";
    EXPECT_NE(cameraObject->GetComponent<CameraBrain>(), nullptr);
    ASSERT_NE(cameraObject->GetComponent<Bloom>(), nullptr);
    EXPECT_FALSE(cameraObject->GetComponent<Bloom>()->IsEnabled()) << "dialogs switch the glow on";
    ASSERT_NE(manager->_light, nullptr);
    EXPECT_EQ(manager->_light->type, Light::Type::Directional);
    ASSERT_NE(manager->_fire, nullptr);
    EXPECT_FALSE(manager->_fire->ActiveSelf()) << "10:00 is day";
    EXPECT_TRUE(CentreOnIsland()) << "the overview looks at the island";
    // The island bound needs a good position to go back to before the first pan, so this one must
    // start at the overview and not at zero.
    EXPECT_TRUE(Near(manager->PrevMovePos(), CameraManager::START_POSITION));
}

TEST_F(IslandCameraTest, OrbitKeepsThePitchWithinItsBoundsAroundTheCentre) {
    // The pitch bounds are relative to this angle: 40 above and 26 below 58.7 is about 98.7 and
    // 32.7. The upper one lies past straight down, at 90.
    const float start = manager->StartAngleV();
    EXPECT_NEAR(start, 58.7f, 0.1f);
    // The island was built after the camera started: the first touch finds its centre.
    Drag(0, {360, 640}, {360, 640}, 1);
    const glm::vec3 centre = manager->targetPos;
    EXPECT_TRUE(centre.x > 15.0f && centre.x < 39.0f && centre.z > 15.0f && centre.z < 39.0f);
    EXPECT_NEAR(centre.y, 0.0f, 0.01f) << "on the floor's top";
    const float radius = glm::distance(cameraObject->GetPosition(), centre);
    // Both values are captured by reference and carry over from swipe to swipe, so the check of 40
    // after the upward swipes still covers the whole run.
    float highest = -1e9f, lowest = 1e9f;
    // Swipes in twenty moves and measures after each one, so a pitch that overshot for a single
    // frame and was then pulled back would be caught. It starts at x 360, and toX gives the
    // sideways part.
    auto swipe = [&](float fromY, float toY, float toX) {
        Frame([&] { Input::InjectTouch(0, TouchPhase::Began, {360.0f, fromY}); });
        for (int i = 1; i <= 20; ++i) {
            float t = float(i) / 20.0f;
            Frame([&] { Input::InjectTouch(0, TouchPhase::Moved, {glm::mix(360.0f, toX, t), glm::mix(fromY, toY, t)}); });
            float rel = CameraManager::PitchOf(cameraObject) - start;
            highest = std::max(highest, rel), lowest = std::min(lowest, rel);
            EXPECT_NEAR(glm::distance(cameraObject->GetPosition(), centre), radius, 1e-2f) << "orbits the centre";
        }
        Frame([&] { Input::InjectTouch(0, TouchPhase::Ended, {toX, toY}); });
    };
    // 1100 pixels in 20 moves is 55 a frame. At 10 degrees for 30 pixels that asks for some 18
    // degrees each frame, far more in total than the bound allows.
    swipe(100, 1200, 360);   // down the screen: tips down
    EXPECT_NEAR(highest, 40.0f, 0.01f);
    swipe(1200, 100, 360);   // up the screen: tips up
    // Pushes on against the lower bound, which must hold there too.
    swipe(1200, 100, 360);
    EXPECT_NEAR(lowest, -26.0f, 0.01f);
    EXPECT_NEAR(highest, 40.0f, 0.01f);

    const glm::vec3 forward = cameraObject->Forward();
    swipe(640, 640, 960);   // sideways: turns about the vertical through the centre
    const glm::vec3 turned = cameraObject->Forward();
    EXPECT_NEAR(turned.y, forward.y, 1e-3f) << "the pitch stays";
    // The y of the forward vector depends on the pitch alone, while x and z carry the heading, so
    // the two checks tell a turn from a tilt.
    EXPECT_GT(glm::length(glm::vec2(turned.x, turned.z) - glm::vec2(forward.x, forward.z)), 0.1f);
}

TEST_F(IslandCameraTest, DesktopMouseOrbitsAndTheWheelZooms) {
    CameraManager::touchControls = false;
    const float start = CameraManager::PitchOf(cameraObject);
    // Puts the pointer at the press point first, so the press itself brings no mouse movement with
    // it.
    Frame([] { Input::InjectMouseMove({360, 400}); });
    Frame([] { Input::InjectMouseButton(0, true, {360, 400}); });
    Frame([] { Input::InjectMouseMove({360, 430}); });
    // 30 pixels down: 3 axis units × 1/30 s × 200 = 20 degrees down.
    EXPECT_NEAR(CameraManager::PitchOf(cameraObject) - start, 20.0f, 0.05f);
    Frame([] { Input::InjectMouseButton(0, false, {360, 430}); });
    // 170 pixels with the button up. The 20 degrees from the drag must stay, and the finger below
    // adds 10 to make 30.
    Frame([] { Input::InjectMouseMove({360, 600}); });
    EXPECT_NEAR(CameraManager::PitchOf(cameraObject) - start, 20.0f, 0.05f) << "no button, no turn";
    // A finger on a desktop's touch screen turns it as on a phone: 30 px × 1/30 s × 10.
    Frame([] { Input::InjectTouch(0, TouchPhase::Began, {360, 400}); });
    Frame([] { Input::InjectTouch(0, TouchPhase::Moved, {360, 430}); });
    Frame([] { Input::InjectTouch(0, TouchPhase::Ended, {360, 430}); });
    EXPECT_NEAR(CameraManager::PitchOf(cameraObject) - start, 30.0f, 0.05f);

    struct Case {
        float notches, fov;
    } cases[] = {{1, 50}, {2, 40}, {-1, 45}, {10, 20}, {-30, 90}};
    // The cases build on each other, so their order matters. From 55 at 5 degrees a notch: 1 gives
    // 50, 2 more give 40, -1 gives 45, 10 would give -5 and stops at 20, -30 would give 170 and
    // stops at 90.
    for (const Case& c : cases) {
        Frame([&] { Input::InjectWheel(c.notches); });
        EXPECT_EQ(camera->fieldOfView, c.fov) << c.notches;
    }
}

TEST_F(IslandCameraTest, PanFollowsTheFingerAndIsUndoneInTheFrameItLeavesTheIsland) {
    gm->cameraState = CameraState::MOVE;
    const glm::vec3 before = cameraObject->GetPosition();
    const glm::quat rotation = cameraObject->GetRotation();
    Drag(0, {360, 640}, {260, 560}, 4);   // 100 px left, 80 px up: the camera 2.5 right, 2 "down"
    glm::vec3 expected = before + rotation * glm::vec3(2.5f, -2.0f, 0.0f);
    // The pan is turned by the camera's rotation, which tilts it out of the horizontal; the height
    // is then kept, so just x and z change.
    expected.y = before.y;
    EXPECT_TRUE(Near(cameraObject->GetPosition(), expected, 1e-3f));
    EXPECT_TRUE(Near(glm::vec3(cameraObject->GetRotation() * glm::vec3(0, 0, 1)), rotation * glm::vec3(0, 0, 1)));

    // Far to the right, 10 units a frame: every frame ends with the centre on the island.
    Frame([] { Input::InjectTouch(0, TouchPhase::Began, {360, 640}); });
    glm::vec3 last = cameraObject->GetPosition();
    bool stopped = false;
    for (int i = 1; i <= 12; ++i) {
        // 400 pixels a frame at 40 pixels to the unit is 10 units. Twelve frames ask for 120, far
        // beyond the island.
        Frame([&] { Input::InjectTouch(0, TouchPhase::Moved, {360.0f - 400.0f * float(i), 640.0f}); });
        EXPECT_TRUE(CentreOnIsland()) << "frame " << i;
        // Exact equality is meant: a move that is undone ends on the very position of the frame
        // before.
        if (cameraObject->GetPosition() == last) stopped = true;
        last = cameraObject->GetPosition();
    }
    EXPECT_TRUE(stopped) << "the bound held the camera";
    EXPECT_LT(cameraObject->GetPosition().x, 40.0f);
    EXPECT_EQ(cameraObject->GetPosition().y, before.y);
}

TEST_F(IslandCameraTest, PressingAgainInMoveStartsTheDragWhereThePressIs) {
    gm->cameraState = CameraState::MOVE;
    const glm::quat rotation = cameraObject->GetRotation();
    // The expected pan for a drag to the left, with the height dropped as the camera does. 20
    // pixels make 0.5 units.
    auto right = [&](float units) {
        glm::vec3 v = rotation * glm::vec3(units, 0.0f, 0.0f);
        v.y = 0.0f;
        return v;
    };
    struct Input3 {
        const char* what;
        bool mouse;
    } inputs[] = {{"finger", false}, {"mouse", true}};
    for (const Input3& in : inputs) {
        // The same steps run for finger and mouse, and this switch has to match the input that is
        // injected.
        CameraManager::touchControls = !in.mouse;
        auto press = [&](glm::vec2 p) {
            Frame([&] { in.mouse ? Input::InjectMouseButton(0, true, p) : Input::InjectTouch(0, TouchPhase::Began, p); });
        };
        auto move = [&](glm::vec2 p) {
            Frame([&] { in.mouse ? Input::InjectMouseMove(p) : Input::InjectTouch(0, TouchPhase::Moved, p); });
        };
        auto release = [&](glm::vec2 p) {
            Frame([&] { in.mouse ? Input::InjectMouseButton(0, false, p) : Input::InjectTouch(0, TouchPhase::Ended, p); });
        };
        press({360, 640});
        move({320, 640});
        release({320, 640});
        const glm::vec3 afterFirst = cameraObject->GetPosition();
        Frame();
        // The new press is 280 pixels right of the last release. Measured from the old point, it
        // would throw the camera 7 units sideways at once.
        press({600, 900});
        EXPECT_TRUE(Near(cameraObject->GetPosition(), afterFirst)) << in.what << ": no jump on the press";
        move({580, 900});
        EXPECT_TRUE(Near(cameraObject->GetPosition(), afterFirst + right(0.5f))) << in.what;
        release({580, 900});
    }

    // A second finger joins, a slow pinch, the first lifts: the one left goes on from where it is.
    CameraManager::touchControls = true;
    Frame([] { Input::InjectTouch(0, TouchPhase::Began, {200, 640}); });
    Frame([] { Input::InjectTouch(0, TouchPhase::Moved, {180, 640}); });
    Frame([] { Input::InjectTouch(1, TouchPhase::Began, {500, 640}); });
    // The gap grows from 320 to 324 pixels, below the 10 pixels a frame that a zoom needs, so the
    // view is not changed by the pinch.
    Frame([] {
        Input::InjectTouch(0, TouchPhase::Moved, {178, 640});
        Input::InjectTouch(1, TouchPhase::Moved, {502, 640});
    });
    // The remaining finger is 324 pixels from the one that lifts. Unless the drag starts afresh
    // from its own position, the camera would jump about 8 units.
    Frame([] { Input::InjectTouch(0, TouchPhase::Ended, {178, 640}); });
    const glm::vec3 handedOver = cameraObject->GetPosition();
    Frame();
    EXPECT_TRUE(Near(cameraObject->GetPosition(), handedOver)) << "no jump to the other finger";
    Frame([] { Input::InjectTouch(1, TouchPhase::Moved, {482, 640}); });
    EXPECT_TRUE(Near(cameraObject->GetPosition(), handedOver + right(0.5f)));
}

TEST_F(IslandCameraTest, PinchZoomsOnlyForStepsAboveOneAndStaysWithin20And90) {
    // The step is the change of the gap divided by 10, and it must be greater than 1 to zoom. 11
    // pixels make 1.1, five frames take off 5.5, and 60 becomes 54.5; 10 pixels make exactly 1 and
    // do nothing.
    struct Case {
        const char* what;
        float perFrame;   // change of the finger gap each frame, pixels
        int frames;
        float fov;
    } cases[] = {
        {"slow pinch: no zoom", 8, 10, 60},       {"exactly 10 px a frame: still no zoom", 10, 5, 60},
        {"11 px a frame zooms in", 11, 5, 54.5f}, {"pinch out zooms in", 30, 5, 45},
        {"pinch in zooms out", -30, 5, 75},       {"never below 20", 100, 10, 20},
        {"never above 90", -100, 10, 90},
    };
    for (const Case& c : cases) {
        camera->fieldOfView = 60.0f;
        // A gap of 1000 leaves room for the last case, ten frames of -100, which ends at 0 and not
        // below it.
        PinchDown(1000);
        float gap = 1000;
        // PinchTo takes the new gap, not the change, so the running gap is raised inside the call.
        for (int i = 0; i < c.frames; ++i) PinchTo(gap += c.perFrame);
        PinchUp(gap);
        EXPECT_NEAR(camera->fieldOfView, c.fov, 1e-3f) << c.what;
        // The step is recorded even when it is too small to zoom, and it outlasts the lifting of
        // the fingers: 8 pixels leave 0.8.
        EXPECT_NEAR(manager->LastPinchStep(), c.perFrame / 10.0f, 1e-4f) << c.what;
    }
}

TEST_F(IslandCameraTest, FeverCountsEveryFingerThatTouchesDownAndNeverZooms) {
    record->StartFeverTime();
    ASSERT_TRUE(record->IsFeverTime());
    manager->ResetFeverTapNum();
    const Pose before = PoseOf(camera);
    PinchDown(200);
    EXPECT_EQ(manager->GetFeverTapNum(), 2) << "two fingers, two taps";
    PinchTo(400);
    PinchTo(600);
    PinchUp(600);
    // Taps are counted when a finger goes down, so moving and lifting the two leave the count at
    // 2. The one-finger drag below makes it 3.
    EXPECT_EQ(manager->GetFeverTapNum(), 2);
    EXPECT_TRUE(Same(PoseOf(camera), before)) << "no zoom, no orbit";
    Drag(0, {100, 100}, {300, 700}, 3);
    EXPECT_EQ(manager->GetFeverTapNum(), 3);
    EXPECT_TRUE(Same(PoseOf(camera), before));
    SceneObject* canvas = SceneObject::Find("FeverTapCanvas");
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->ChildCount(), 3) << "a tap picture each";
    // One second at 1/30 s a frame. The pictures go, but the tap count stays until it is reset.
    Frames(30);
    EXPECT_EQ(canvas->ChildCount(), 0) << "they fade away";
    manager->ResetFeverTapNum();
    EXPECT_EQ(manager->GetFeverTapNum(), 0);
}

TEST_F(IslandCameraTest, ModesThatIgnoreOneFingerStillPinch) {
    SceneObject* bunny = SceneObject::Create("Bunny");
    bunny->SetPosition({27, 0, 31});
    // STROKING falls back to ROTATE when there is no target, which would break the check that the
    // state is unchanged.
    gm->_cameraTarget = bunny->GetHandle();
    struct Case {
        CameraState state;
        bool pinchZooms;
    } cases[] = {{CameraState::HUNT, true}, {CameraState::PLAYER_MOVE, true}, {CameraState::ANIMATION, true},
                 {CameraState::NONE, true}, {CameraState::FINDER, false},     {CameraState::STROKING, false}};
    for (const Case& c : cases) {
        gm->cameraState = c.state;
        camera->fieldOfView = 60.0f;
        const Pose before = PoseOf(camera);
        Drag(0, {360, 300}, {500, 1000}, 5);
        EXPECT_TRUE(Same(PoseOf(camera), before)) << int(c.state) << ": one finger does nothing";
        PinchDown(300);
        // 50 pixels are a step of 5, well above the limit, so a view that stays at 60 means the
        // mode holds the pinch back.
        PinchTo(350);
        PinchUp(350);
        EXPECT_EQ(camera->fieldOfView != 60.0f, c.pinchZooms) << int(c.state);
        EXPECT_EQ(gm->cameraState, c.state);
    }

    // An open dialog holds every gesture back.
    gm->cameraState = CameraState::ROTATE;
    // ROTATE would take both gestures, so a pose that does not change is the work of the dialog
    // flag.
    manager->SetIsShowModal(true);
    const Pose before = PoseOf(camera);
    Drag(0, {360, 300}, {500, 1000}, 5);
    PinchDown(300);
    PinchTo(350);
    PinchUp(350);
    EXPECT_TRUE(Same(PoseOf(camera), before));
}

TEST_F(IslandCameraTest, FollowingTurnsToTheTargetAndFallsBackToRotateWhenItIsGone) {
    SceneObject* bunny = SceneObject::Create("Bunny");
    bunny->SetPosition({27, 0, 31});
    gm->_cameraTarget = bunny->GetHandle();

    // The centring button while following, mid-turn: the overview, orbiting.
    gm->cameraState = CameraState::TARGET;
    // One frame starts the turn to the bunny, so the button has to break off a turn that is still
    // under way.
    Frame();
    SceneObject* button = SceneObject::Create("centeringButton");
    button->AddComponent<CenteringButton>()->OnClick();
    Frames(12);
    EXPECT_EQ(gm->cameraState, CameraState::ROTATE);
    EXPECT_TRUE(Near(cameraObject->GetPosition(), CameraManager::START_POSITION));
    EXPECT_TRUE(SameAngles(cameraObject->GetEulerAngles(), CameraManager::START_EULER));
    Drag(0, {360, 640}, {360, 640}, 1);   // a touch in ROTATE

    gm->cameraState = CameraState::TARGET;
    Frame();
    EXPECT_EQ(manager->PrevCameraState(), CameraState::TARGET);
    EXPECT_TRUE(Near(manager->Offset(), cameraObject->GetPosition() - bunny->GetPosition()));
    // Twelve frames, 0.4 s, are enough for the turn to finish.
    Frames(12);
    const glm::vec3 look = glm::normalize(glm::vec3(27, 2, 31) - cameraObject->GetPosition());
    EXPECT_TRUE(Near(cameraObject->Forward(), look)) << "looks at the bunny, 2 above its feet";

    // Orbiting around the bunny keeps the offset up to date.
    Drag(0, {360, 640}, {560, 640}, 4);
    EXPECT_TRUE(Near(manager->targetPos, bunny->GetPosition()));
    EXPECT_TRUE(Near(manager->Offset(), cameraObject->GetPosition() - bunny->GetPosition()));
    // Neither the turn to the bunny nor the orbit may change the distance, so it is still that
    // from the overview to the bunny, about 21.4.
    EXPECT_NEAR(glm::length(manager->Offset()), glm::distance(CameraManager::START_POSITION, bunny->GetPosition()), 1e-2f);

    for (CameraState state : {CameraState::TARGET, CameraState::STROKING}) {
        gm->cameraState = state;
        // The target is cleared while the state still asks for one; a single frame must bring the
        // camera back to ROTATE.
        gm->_cameraTarget = nullptr;
        Frame();
        EXPECT_EQ(gm->cameraState, CameraState::ROTATE) << int(state);
    }
}

TEST_F(IslandCameraTest, CameraButtonsSetTheModeAndAnswerTheirButtons) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; each gives its
        // own component back as the base type.
        CameraButton* (*make)(SceneObject*);
        CameraState state;
    } cases[] = {
        {"cameraMoveButton", [](SceneObject* o) -> CameraButton* { return o->AddComponent<CameraMoveButton>(); },
         CameraState::MOVE},
        {"playerMoveButton", [](SceneObject* o) -> CameraButton* { return o->AddComponent<PlayerMoveButton>(); },
         CameraState::PLAYER_MOVE},
        {"cameraRotateButton", [](SceneObject* o) -> CameraButton* { return o->AddComponent<CameraRotateButton>(); },
         CameraState::ROTATE},
    };
    for (const Case& c : cases) {
        // HUNT is none of the expected states, so a button that did nothing would fail.
        gm->cameraState = CameraState::HUNT;
        SceneObject* o = SceneObject::Create(c.name);
        Button* button = o->AddComponent<Button>();
        c.make(o);
        // The click goes through the Button and not straight to the mode component, so the link
        // between the two is covered as well.
        button->Click();
        EXPECT_EQ(gm->cameraState, c.state) << c.name;
    }

    SceneObject* slider = SceneObject::Create("zoomSlider");
    ZoomSlider* zoom = slider->AddComponent<ZoomSlider>();
    // Values outside 20 to 90 are cut to the nearer end: 5 gives 20 and 120 gives 90.
    for (auto [value, fov] : {std::pair{35.0f, 35.0f}, {5.0f, 20.0f}, {120.0f, 90.0f}}) {
        zoom->OnChange(value);
        EXPECT_EQ(camera->fieldOfView, fov) << value;
    }
    Frame();
    EXPECT_FALSE(slider->ActiveSelf()) << "hidden where fingers zoom";
}

TEST_F(IslandCameraTest, SkyByTheHourWithLampsAtNightAndTheDaySkyDuringTheTutorial) {
    SceneObject* island = SceneObject::Create("TileManager");
    // The object stays inactive until _pointLight is set, so TileManager does not become active
    // without its lamp.
    island->SetActive(false);
    TileManager* tiles = island->AddComponent<TileManager>();
    SceneObject* lamp = SceneObject::Create("PointLight", island);
    lamp->SetActive(false);
    tiles->_pointLight = lamp;
    island->SetActive(true);

    // The values index the colors table below, so both must keep the same order.
    enum Part { DAY, EVENING, NIGHT };
    struct Colors {
        glm::vec4 top, bottom, sun;
    };
    const Colors colors[] = {
        {Rgb(94, 212, 246, 0), Rgb(255, 244, 217), Rgb(255, 244, 214)},
        {Rgb(241, 149, 17, 0), Rgb(255, 227, 159), Rgb(224, 143, 28)},
        {Rgb(80, 144, 184, 0), Rgb(105, 69, 150), {0.3882f, 0.2821f, 0.6235f, 1.0f}},
    };
    // The hours stand on both sides of each change: day from 5 to 15, evening from 16 to 18, night
    // from 19 to 4. During the tutorial it is day even at 17 and 23.
    struct Case {
        int hour;
        bool tutorialOver;
        Part part;
    } cases[] = {{0, true, NIGHT},    {4, true, NIGHT},  {5, true, DAY},    {15, true, DAY},  {16, true, EVENING},
                 {18, true, EVENING}, {19, true, NIGHT}, {23, true, NIGHT}, {23, false, DAY}, {17, false, DAY}};
    SkyGradient* sky = cameraObject->GetComponent<SkyGradient>();
    for (const Case& c : cases) {
        SetHour(c.hour, 30);
        record->_tutorialState = c.tutorialOver ? 150 : 20;
        // Set to a wrong value first, so the 1.0 expected below shows that ChangeSky writes the
        // brightness too.
        manager->_light->intensity = 0.2f;
        manager->ChangeSky();
        const Colors& want = colors[c.part];
        EXPECT_TRUE(Near(sky->colorKeys[0].color, want.top)) << c.hour;
        EXPECT_EQ(sky->colorKeys[0].time, 0.0f);
        EXPECT_TRUE(Near(sky->colorKeys[1].color, want.bottom)) << c.hour;
        EXPECT_EQ(sky->colorKeys[1].time, 0.4f);
        EXPECT_TRUE(Near(manager->_light->color, want.sun)) << c.hour;
        EXPECT_EQ(manager->_light->intensity, 1.0f);
        EXPECT_EQ(lamp->ActiveSelf(), c.part == NIGHT) << c.hour << " lamps";
        EXPECT_EQ(manager->_fire->ActiveSelf(), c.part == NIGHT) << c.hour << " fire";
    }

    // Fever: a warm, bright sun; the sky and the lamps stay as they are.
    record->_tutorialState = 150;
    SetHour(20);
    manager->ChangeSky();
    // Taken before the fever starts, to show that the fever changes the sun and leaves the sky
    // alone.
    const glm::vec4 nightTop = sky->colorKeys[0].color;
    record->StartFeverTime();
    manager->ChangeSky();
    EXPECT_TRUE(Near(manager->_light->color, Rgb(255, 168, 168)));
    EXPECT_EQ(manager->_light->intensity, 1.7f);
    EXPECT_TRUE(Near(sky->colorKeys[0].color, nightTop));
    EXPECT_TRUE(lamp->ActiveSelf());
}

TEST_F(IslandCameraTest, TheEveningSkyComesOnTheFirstFrameAtFour) {
    // One second before the change. ChangeSky is not called here: the frame itself has to notice
    // that the hour is a new one.
    SetHour(15, 59, 59);
    Frame();
    SkyGradient* sky = cameraObject->GetComponent<SkyGradient>();
    EXPECT_TRUE(Near(sky->colorKeys[0].color, Rgb(94, 212, 246, 0)));
    SetHour(16);
    Frame();
    EXPECT_EQ(manager->PrevHour(), 16);
    EXPECT_TRUE(Near(sky->colorKeys[0].color, Rgb(241, 149, 17, 0)));
}

// ------------------------------------------------------------------------------ mends

TEST_F(IslandCameraTest, IslandBoundFallsBackToTheStartingPoseNotTheOrigin) {
    gm->cameraState = CameraState::MOVE;
    cameraObject->SetPosition({200.0f, 17.8f, 200.0f});   // looking at the sea before any pan
    // No finger is down, so the bound must work in MOVE without a drag.
    Frame();
    EXPECT_TRUE(Near(cameraObject->GetPosition(), CameraManager::START_POSITION));
    EXPECT_TRUE(CentreOnIsland());
}

TEST_F(IslandCameraTest, PinchReferenceIsTakenOnTheFirstTwoFingerFrameHandled) {
    struct Case {
        const char* what;
        std::function<void()> holdBack, release;
    } cases[] = {
        {"a dialog was open", [this] { manager->SetIsShowModal(true); }, [this] { manager->SetIsShowModal(false); }},
        {"a fever time was on", [this] { record->StartFeverTime(); },
         [] { DeviceClock::Advance(int64_t(Config::FEVER_TIME) * 1000); }},
    };
    for (const Case& c : cases) {
        camera->fieldOfView = 60.0f;
        c.holdBack();
        PinchDown(400);   // touch 1 begins while gestures are held back
        PinchTo(402);
        c.release();
        // The reference has to be the 402 of the frame before. Measured from zero, a gap of 404
        // would be a step of about 40 and would send the view to 20.
        PinchTo(404);   // 2 px: a slow pinch, whatever came before
        EXPECT_EQ(camera->fieldOfView, 60.0f) << c.what;
        PinchTo(454);   // 50 px: a step of 5
        EXPECT_NEAR(camera->fieldOfView, 55.0f, 1e-3f) << c.what;
        PinchUp(454);
    }
}

TEST_F(IslandCameraTest, DesktopZoomSliderOnTheMainScreenZoomsWithoutTurningTheCamera) {
    CameraManager::touchControls = false;
    SceneObject* root = MainScreenLayout::Build(*gm);
    root->SetActive(true);
    Frames(2);
    UIManager* ui = root->GetComponent<UIManager>();
    ASSERT_NE(ui->_zoomSlider, nullptr);
    SceneObject* zoom = ui->_zoomSlider;
    ASSERT_TRUE(zoom->ActiveInHierarchy()) << "shown on the desktop";
    Slider* slider = zoom->GetComponent<Slider>();
    ASSERT_NE(slider, nullptr);
    EXPECT_FLOAT_EQ(slider->GetValue(), camera->fieldOfView) << "it shows the present view";
    // x and y are the corner, z the width and w the height.
    const glm::vec4 r = RectTransform::Of(zoom)->GetScreenRect();
    ASSERT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.z <= 720 && r.y + r.w <= 1280) << "on the screen";

    // The mouse drags the knob from the close end to the wide end; the camera stays put.
    const glm::vec2 closeEnd{r.x + r.z - 1, r.y + r.w * 0.5f}, wideEnd{r.x + 1, r.y + r.w * 0.5f};
    const glm::vec3 position = cameraObject->GetPosition();
    const glm::quat rotation = cameraObject->GetRotation();
    // The press alone already moves the knob to the pointer, before any drag.
    Frame([&] { Input::InjectMouseButton(0, true, closeEnd); });
    EXPECT_NEAR(camera->fieldOfView, CameraManager::MIN_FOV, 0.5f);
    for (int i = 1; i <= 6; ++i) Frame([&] { Input::InjectMouseMove(glm::mix(closeEnd, wideEnd, float(i) / 6.0f)); });
    EXPECT_NEAR(camera->fieldOfView, CameraManager::MAX_FOV, 0.5f);
    EXPECT_TRUE(Near(cameraObject->GetPosition(), position)) << "dragging the slider does not turn the camera";
    EXPECT_NEAR(glm::abs(glm::dot(cameraObject->GetRotation(), rotation)), 1.0f, 1e-5f);
    Frame([&] { Input::InjectMouseButton(0, false, wideEnd); });

    // The wheel still zooms, and the slider shows where it left the view.
    const float wide = camera->fieldOfView;
    Frame([&] { Input::InjectWheel(2); });
    // The slider takes over the camera's value in a frame of its own after the wheel has zoomed.
    Frame();
    EXPECT_NEAR(camera->fieldOfView, wide - 2 * CameraManager::WHEEL_FOV_STEP, 1e-3f);
    EXPECT_FLOAT_EQ(slider->GetValue(), camera->fieldOfView);

    // It goes with the base buttons.
    ui->UIButtonOffManual();
    EXPECT_FALSE(zoom->ActiveSelf());
    ui->UIButtonOnManual();
    EXPECT_TRUE(zoom->ActiveSelf());
    CameraManager::touchControls = true;
    // The slider was just shown and no frame runs in between, so this call itself has to hide it
    // when fingers zoom.
    ui->UIButtonOnManual();
    EXPECT_FALSE(zoom->ActiveSelf()) << "never where the fingers zoom";
}
