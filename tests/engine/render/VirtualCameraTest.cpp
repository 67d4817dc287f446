/*
 * Checks which virtual camera is live and how the brain moves the real camera to it: blending,
 * cutting, following a target or leaving it alone. Tests place shots with Shot, run fixed steps
 * with a loop of their own, then compare the camera object's pose with the shot's. Blend lengths
 * are in seconds, so the step size and the frame count together decide how far a blend has come.
 */
#include <gtest/gtest.h>

#include "engine/app/MainLoop.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/VirtualCamera.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace {
// The shot faces the origin. Adding the component activates it, so of two shots with equal
// priority the one made later wins.
VirtualCamera* Shot(const char* name, glm::vec3 at, int priority, float fov = 60.0f) {
    SceneObject* o = SceneObject::Create(name);
    o->SetPosition(at);
    o->LookAt({0, 0, 0});
    auto* v = o->AddComponent<VirtualCamera>();
    v->priority = priority;
    v->fieldOfView = fov;
    return v;
}
}   // namespace

class VirtualCameraTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        camera = MakeCamera({0, 10, -10}, {0, 0, 0});
        camera->GetSceneObject()->SetTag("MainCamera");
        brain = camera->GetSceneObject()->AddComponent<CameraBrain>();
        // A blend of one second, which tests that need another length replace before they run a
        // frame.
        brain->defaultBlend = 1.0f;
    }
    SceneObject* CameraObject() { return camera->GetSceneObject(); }
    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
};

TEST_F(VirtualCameraTest, BlendEndsExactlyOnTheTargetPose) {
    VirtualCamera* shot = Shot("Shot", {7.3f, 2.1f, -3.9f}, 10, 23.5f);
    MainLoop runner(MainLoop::Step::Fixed(1.0f / 60.0f));
    // Thirty steps of 1/60 s are half of the blend.
    runner.RunFrames(30);
    EXPECT_TRUE(brain->IsBlending());
    glm::vec3 halfway = CameraObject()->GetPosition();
    EXPECT_NE(halfway, shot->GetSceneObject()->GetPosition());
    // That makes 61 frames, one more than the blend needs, so rounding in the summed time cannot
    // leave it unfinished.
    runner.RunFrames(31);
    EXPECT_FALSE(brain->IsBlending());
    // Compared exactly, not nearly: the end of a blend has to give the shot's own pose, and uneven
    // numbers like 7.3 would show up any leftover of the mixing.
    EXPECT_EQ(CameraObject()->GetPosition(), shot->GetSceneObject()->GetPosition());
    EXPECT_EQ(CameraObject()->GetRotation(), shot->GetSceneObject()->GetRotation());
    EXPECT_EQ(camera->fieldOfView, 23.5f);
}

TEST_F(VirtualCameraTest, HighestPriorityIsLiveAndTheNewestWinsATie) {
    VirtualCamera* low = Shot("Low", {1, 1, 1}, 8);
    VirtualCamera* high = Shot("High", {2, 2, 2}, 11);
    // No frame is run in this test, so Live has to answer from the present priorities and
    // activation order.
    EXPECT_EQ(VirtualCamera::Live(), high);
    low->priority = 11;
    EXPECT_EQ(VirtualCamera::Live(), high) << "a tie goes to the one activated last, not the one raised last";
    VirtualCamera* newest = Shot("Newest", {3, 3, 3}, 11);
    EXPECT_EQ(VirtualCamera::Live(), newest);
    low->SetEnabled(false);
    low->SetEnabled(true);
    EXPECT_EQ(VirtualCamera::Live(), low) << "shown again, it is the newest";
    low->GetSceneObject()->SetActive(false);
    // High and Newest are left with 11 each, and Newest was activated later.
    EXPECT_EQ(VirtualCamera::Live(), newest);
}

TEST_F(VirtualCameraTest, ChangingTheLiveShotBlendsFromWhereTheCameraIs) {
    brain->defaultBlend = 0.5f;
    VirtualCamera* a = Shot("A", {5, 5, 5}, 10);
    MainLoop runner(MainLoop::Step::Fixed(0.1f));
    // Six steps of 0.1 s go past the blend of 0.5 s, so the camera rests on A before B appears.
    runner.RunFrames(6);
    EXPECT_EQ(CameraObject()->GetPosition(), a->GetSceneObject()->GetPosition());
    VirtualCamera* b = Shot("B", {-5, 3, 5}, 12);
    runner.RunFrames(2);
    EXPECT_TRUE(brain->IsBlending());
    a->priority = 20;   // back to A in mid-blend: no jump, then exactly A
    runner.RunFrames(1);
    glm::vec3 p = CameraObject()->GetPosition();
    EXPECT_NE(p, a->GetSceneObject()->GetPosition());
    EXPECT_NE(p, b->GetSceneObject()->GetPosition());
    // With the frame above this makes 0.6 s since the return to A, enough for a whole new blend of
    // 0.5 s.
    runner.RunFrames(5);
    EXPECT_EQ(CameraObject()->GetPosition(), a->GetSceneObject()->GetPosition());
}

TEST_F(VirtualCameraTest, ZeroBlendCutsAndNoShotLeavesTheCameraFree) {
    brain->defaultBlend = 0.0f;
    VirtualCamera* a = Shot("A", {5, 5, 5}, 10);
    MainLoop runner(MainLoop::Step::Fixed(0.1f));
    runner.RunFrames(1);
    EXPECT_EQ(CameraObject()->GetPosition(), a->GetSceneObject()->GetPosition());
    a->GetSceneObject()->SetActive(false);
    // One frame lets the brain see that no shot is left before the game moves the camera.
    runner.RunFrames(1);
    CameraObject()->SetPosition({1, 2, 3});   // the game's own camera control takes over
    runner.RunFrames(3);
    EXPECT_EQ(CameraObject()->GetPosition(), glm::vec3(1, 2, 3));
}

TEST_F(VirtualCameraTest, FollowAndLookAtTrackTheirTargets) {
    brain->defaultBlend = 0.0f;
    SceneObject* bunny = SceneObject::Create("Bunny");
    bunny->SetPosition({2, 0, 2});
    VirtualCamera* shot = Shot("Follow", {2, 3, -7}, 10);
    shot->SetFollow(bunny);
    shot->SetLookAt(bunny);
    MainLoop runner(MainLoop::Step::Fixed(0.1f));
    // This frame comes before the bunny moves, so the camera has already taken up its first place.
    runner.RunFrames(1);
    bunny->SetPosition({6, 0, 4});
    runner.RunFrames(1);
    // The offset is (2, 3, -7) - (2, 0, 2) = (0, 3, -9), and the bunny's new place (6, 0, 4) plus
    // that gives (6, 3, -5).
    EXPECT_EQ(CameraObject()->GetPosition(), glm::vec3(6, 3, -5)) << "the offset taken when following began is kept";
    glm::vec3 toBunny = glm::normalize(bunny->GetPosition() - CameraObject()->GetPosition());
    // Both vectors have length one, so a dot product of 1 means that the camera looks straight at
    // the bunny.
    EXPECT_NEAR(glm::dot(CameraObject()->Forward(), toBunny), 1.0f, 1e-5f);
    SceneObject::Destroy(bunny);
    runner.RunFrames(2);   // a target that is gone leaves the shot where it was
    EXPECT_EQ(CameraObject()->GetPosition(), glm::vec3(6, 3, -5));
}
