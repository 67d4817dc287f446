#pragma once
// A small island for the camera: a block of floor pieces made after the camera's first frame (tag "Floor", a box collider each, laid
// out like the island's tiles), the main camera from CameraRig at its overview pose, and a game
// manager that has finished loading. The record is fresh, in a temp data directory, with the
// tutorial over; the clock stands still at 10:00 local time; the screen is 720 × 1280.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/CivilTime.h"
#include "engine/platform/DeviceClock.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiSystem.h"
#include "game/camera/CameraManager.h"
#include "game/camera/CameraRig.h"
#include "game/core/GameManager.h"
#include "game/progress/PlayerData.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/support/TempDataDir.h"

class IslandCameraTest : public EngineTest {
protected:
    static constexpr float STEP = 1.0f / 30.0f;
    // Tiles FIRST..LAST in x and z carry floor pieces: the ground from 15 to 39 in both.
    static constexpr int FIRST = 6, LAST = 13;
    static constexpr int64_t DAY_MS = 1'766'448'000'000;   // 2025-12-23T00:00:00Z

    void SetUp() override {
        EngineTest::SetUp();
        DeviceClock::SetUtcOffsetSeconds(0);
        SetHour(10);
        Log::StartCapture();
        _screenW = Screen::width, _screenH = Screen::height;
        Screen::SetSize(720, 1280);
        _touchControls = CameraManager::touchControls;
        CameraManager::touchControls = true;

        record = PlayerData::Instance();
        record->_tutorialState = 150;
        record->SetShowOpening(true);

        cameraObject = CameraRig::Build(SceneManager::GetActiveScene());
        camera = cameraObject->GetComponent<Camera>();
        manager = CameraRig::ManagerOf(cameraObject);
        SceneObject* g = SceneObject::Create("GameManager");
        gm = g->AddComponent<GameManager>();
        Frame();   // the camera starts before the island is built, as in the game
        for (int x = FIRST; x <= LAST; ++x)
            for (int z = FIRST; z <= LAST; ++z) {
                SceneObject* floor = SceneObject::Create("Floor");
                floor->SetTag("Floor");
                floor->SetPosition({3.0f * float(x), 0.0f, 3.0f * float(z)});
                floor->AddComponent<BoxCollider>(glm::vec3(-1.5f, -0.25f, -1.5f), glm::vec3(3.0f, 0.5f, 3.0f));
            }

        for (int i = 0; i < 400 && !gm->IsDoneLoading(); ++i) Frame();
        ASSERT_TRUE(gm->IsDoneLoading());
        ASSERT_EQ(gm->cameraState, CameraState::ROTATE);
    }

    // The input, the pointers, the record, the tables and the clock go back through the data
    // folder's global reset.
    void TearDown() override {
        CameraManager::touchControls = _touchControls;
        EngineTest::TearDown();
        Screen::SetSize(_screenW, _screenH);
        Log::StopCapture();
    }

    // One frame; the events injected by `inject` are what the frame sees.
    static void Frame(const std::function<void()>& inject = {}) {
        Input::BeginFrame();
        if (inject) inject();
        Engine::Tick(STEP);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    // One finger: down at `from`, `steps` frames of even moves to `to`, then up there.
    static void Drag(int finger, glm::vec2 from, glm::vec2 to, int steps, bool release = true) {
        Frame([&] { Input::InjectTouch(finger, TouchPhase::Began, from); });
        for (int i = 1; i <= steps; ++i)
            Frame([&] { Input::InjectTouch(finger, TouchPhase::Moved, glm::mix(from, to, float(i) / float(steps))); });
        if (release) Frame([&] { Input::InjectTouch(finger, TouchPhase::Ended, to); });
    }

    // Two fingers on a horizontal line through the screen centre, `gap` pixels apart.
    static void PinchDown(float gap) {
        Frame([&] {
            Input::InjectTouch(0, TouchPhase::Began, {360.0f - gap * 0.5f, 640.0f});
            Input::InjectTouch(1, TouchPhase::Began, {360.0f + gap * 0.5f, 640.0f});
        });
    }
    static void PinchTo(float gap) {
        Frame([&] {
            Input::InjectTouch(0, TouchPhase::Moved, {360.0f - gap * 0.5f, 640.0f});
            Input::InjectTouch(1, TouchPhase::Moved, {360.0f + gap * 0.5f, 640.0f});
        });
    }
    static void PinchUp(float gap) {
        Frame([&] {
            Input::InjectTouch(0, TouchPhase::Ended, {360.0f - gap * 0.5f, 640.0f});
            Input::InjectTouch(1, TouchPhase::Ended, {360.0f + gap * 0.5f, 640.0f});
        });
    }

    static void SetHour(int hour, int minute = 0, int second = 0) {
        DeviceClock::SetNow(DAY_MS + ((int64_t(hour) * 60 + minute) * 60 + second) * 1000);
    }

    // Whether the screen centre looks at a floor piece.
    bool CentreOnIsland() const { return manager->resetCenter(); }

    PlayerData* record = nullptr;
    SceneObject* cameraObject = nullptr;
    Camera* camera = nullptr;
    CameraManager* manager = nullptr;
    GameManager* gm = nullptr;

private:
    TempDataDir _data{"camera"};
    int _screenW = 0, _screenH = 0;
    bool _touchControls = false;
};
