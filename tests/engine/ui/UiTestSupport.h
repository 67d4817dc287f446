#pragma once
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/EngineTestSupport.h"

// A fresh world with a 1080 × 1920 screen (1.5 pixels per canvas unit on the 720 × 1280
// reference) and no touches; everything is put back afterwards.
class UiTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Input::Reset();
        UiSystem::Reset();
        Screen::SetSize(1080, 1920);
    }
    void TearDown() override {
        EngineTest::TearDown();
        Input::Reset();
        UiSystem::Reset();
        Screen::SetSize(0, 0);
    }
    static void Frame() { Engine::Tick(1.0f / 60.0f); }
    // A control of the given size at a point of its parent (anchors and pivot there).
    static RectTransform* Box(const char* name, SceneObject* parent, glm::vec2 size, glm::vec2 at = {0.5f, 0.5f},
                              glm::vec2 position = {0, 0}) {
        RectTransform* rt = RectTransform::Create(name, parent);
        rt->Place(at, size, position);
        return rt;
    }
    // A finger down on one frame and up on the next, at screen points.
    static void Tap(glm::vec2 down, glm::vec2 up) {
        Input::InjectTouch(0, TouchPhase::Began, down);
        Frame();
        if (up != down) Input::InjectTouch(0, TouchPhase::Moved, up);
        Input::InjectTouch(0, TouchPhase::Ended, up);
        Frame();
    }
    static void Tap(glm::vec2 at) { Tap(at, at); }
    static glm::vec2 Center(SceneObject* o) { return o->GetComponent<RectTransform>()->GetScreenCenter(); }
};
