/*
 * Takes one FollowingCamera through a single running story: at rest on its look-at point, wheeled
 * away, turned by a drag, then carried along by its target. Each step starts from the distance,
 * angles and pointer position the step before left behind, so the steps can't be reordered.
 * Positions and view directions are checked against a direction worked out separately from the
 * camera's own angles.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/epsilon.hpp>

#include "engine/input/Input.h"
#include "game/camera/FollowingCamera.h"
#include "tests/engine/EngineTestSupport.h"

namespace {
class FollowingCameraTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Input::Reset();
        bunny = SceneObject::Create("Bunny");
        bunny->SetPosition({10, 0, 10});
        SceneObject* o = SceneObject::Create("FollowCamera");
        o->SetPosition({10, 1, 10});   // offset (0, 1, 0): looks at the bunny's head
        follow = o->AddComponent<FollowingCamera>();
        follow->target = bunny->GetHandle();
    }
    void TearDown() override {
        // The test ends with button 0 still held, so the input must be cleared before another test
        // runs.
        Input::Reset();
        EngineTest::TearDown();
    }
    static void Frame(const std::function<void()>& inject = {}) {
        Input::BeginFrame();
        if (inject) inject();
        Engine::Tick(1.0f / 30.0f);
    }
    // Unit vector from the look-at point to the camera. The polar angle is measured down from +y,
    // the azimuth from +x towards +z: polar 90, azimuth 0 gives (1, 0, 0).
    glm::vec3 Outward() const {
        float p = glm::radians(follow->polarAngle), a = glm::radians(follow->azimuthalAngle);
        return {std::sin(p) * std::cos(a), std::cos(p), std::sin(p) * std::sin(a)};
    }
    static bool Near(glm::vec3 a, glm::vec3 b) { return glm::all(glm::epsilonEqual(a, b, 1e-3f)); }

    SceneObject* bunny = nullptr;
    FollowingCamera* follow = nullptr;
};
}   // namespace

TEST_F(FollowingCameraTest, ZeroDistanceStillLooksAlongTheAngles) {
    Frame();
    EXPECT_TRUE(Near(follow->offset, {0, 1, 0}));
    SceneObject* self = follow->GetSceneObject();
    EXPECT_TRUE(Near(self->GetPosition(), {10, 1, 10})) << "distance 0: on the look-at point";
    const glm::vec3 forward = self->Forward();
    EXPECT_FALSE(std::isnan(forward.x) || std::isnan(forward.y) || std::isnan(forward.z));
    EXPECT_TRUE(Near(forward, -Outward())) << "down towards the target, as from any distance";

    // Wheel towards the user: farther away, same direction, looking at the point.
    Frame([] { Input::InjectWheel(-4.0f); });   // 4 notches × 0.1 × 5 = 2 units
    EXPECT_FLOAT_EQ(follow->distance, 2.0f);
    EXPECT_TRUE(Near(self->GetPosition(), glm::vec3(10, 1, 10) + 2.0f * Outward()));
    EXPECT_TRUE(Near(self->Forward(), forward));
    // 100 notches ask for 50 more units; the distance stops at 7.
    Frame([] { Input::InjectWheel(-100.0f); });
    EXPECT_FLOAT_EQ(follow->distance, 7.0f) << "maxDistance";

    // Dragging with the button held turns it; the target moving carries it along.
    Frame([] { Input::InjectMouseMove({100, 100}); });
    // Pressed where the pointer already is, so the press itself adds no turn.
    Frame([] { Input::InjectMouseButton(0, true, {100, 100}); });
    Frame([] { Input::InjectMouseMove({140, 40}); });   // x +4 axis units, y +6 (up)
    // 4 axis units turn it by 20 degrees: 0.5 - 20 = -19.5, which wraps to 340.5.
    EXPECT_NEAR(follow->azimuthalAngle, 360.0f + 0.5f - 20.0f, 1e-3f) << "wrapped into 0..360";
    EXPECT_NEAR(follow->polarAngle, 68.0f, 1e-3f);
    Frame([] { Input::InjectMouseMove({140, -400}); });
    EXPECT_NEAR(follow->polarAngle, 75.0f, 1e-3f) << "maxPolarAngle";
    bunny->SetPosition({20, 0, 10});
    Frame();
    EXPECT_TRUE(Near(self->GetPosition(), glm::vec3(20, 1, 10) + 7.0f * Outward()));
    EXPECT_TRUE(Near(self->Forward(), -Outward()));
}
