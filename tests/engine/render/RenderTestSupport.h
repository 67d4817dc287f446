#pragma once
// A world with a screen, the headless renderer recording each frame, and a camera helper.
#include <glm/glm.hpp>
#include <memory>

#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/RecordingRenderDevice.h"
#include "engine/render/Renderer.h"
#include "tests/engine/EngineTestSupport.h"

class RenderTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        _quality = Screen::qualityLevel;
        Screen::SetSize(720, 1280);
        Renderer::Install();
    }
    void TearDown() override {
        Renderer::Uninstall();
        Renderer::SetDevice(nullptr);   // a fresh twin for the next test
        Renderer::SetUiSource({});
        EngineTest::TearDown();
        Renderer::Reset();
        Screen::SetSize(0, 0);
        Screen::qualityLevel = _quality;
    }

    // A camera at a place, looking at a point.
    static Camera* MakeCamera(glm::vec3 position, glm::vec3 target, const char* name = "Main Camera") {
        SceneObject* o = SceneObject::Create(name);
        o->SetPosition(position);
        o->LookAt(target);
        return o->AddComponent<Camera>();
    }

    // A unit cube around the origin.
    static std::shared_ptr<const Mesh> Cube() {
        auto m = std::make_shared<Mesh>();
        for (int i = 0; i < 8; ++i)
            m->vertices.push_back({{(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f}});
        m->indices = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                      2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
        m->ComputeBounds();
        return m;
    }

    // The renderer's own twin, fresh for each test.
    RecordingRenderDevice& device = FreshTwin();

private:
    static RecordingRenderDevice& FreshTwin() {
        Renderer::SetDevice(nullptr);
        return *Renderer::Recording();
    }
    int _quality = 0;
};
