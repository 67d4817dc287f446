/*
 * Checks which boxes the main camera sees and how points convert between the world and the screen.
 * Tests place cameras and boxes in a scene, then ask the renderer for its visibility or the camera
 * for a conversion. Which camera counts as main is looked up from the scene, so adding or tagging
 * one changes the answer for renderers that already exist. Screen results assume the 720 by 1280
 * screen whose centre the tests expect at 360, 640.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/render/MeshRenderer.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace {
// Compares each component on its own, so the allowed error is per axis and not a distance.
bool Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) { return glm::all(glm::epsilonEqual(a, b, eps)); }

// Sets up an object with a renderer at the given place. Several boxes may share one mesh, and a
// test reaches the object itself through the returned renderer.
MeshRenderer* Box(glm::vec3 at, std::shared_ptr<const Mesh> mesh) {
    SceneObject* o = SceneObject::Create("Box");
    o->SetPosition(at);
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = std::move(mesh);
    return r;
}
}   // namespace

using CameraTest = RenderTest;

TEST_F(CameraTest, VisibilityFollowsTheMainCamerasView) {
    MakeCamera({0, 0, 0}, {0, 0, 10})->GetSceneObject()->SetTag("MainCamera");
    struct Case {
        const char* what;
        glm::vec3 at;
        bool visible;
    } cases[] = {
        {"straight ahead", {0, 0, 10}, true},          {"behind the camera", {0, 0, -10}, false},
        {"far off to the side", {40, 0, 10}, false},   {"just inside the right edge", {3.8f, 0, 10}, true},
        {"beyond the far plane", {0, 0, 1200}, false}, {"straddling the near plane", {0, 0, 0.2f}, true},
    };
    auto cube = Cube();
    for (const Case& c : cases) EXPECT_EQ(Box(c.at, cube)->IsVisible(), c.visible) << c.what;

    // This box and the two after it stand where the "straight ahead" case was visible, so only the
    // changed setting can explain why they are not seen.
    MeshRenderer* hidden = Box({0, 0, 10}, cube);
    hidden->SetEnabled(false);
    EXPECT_FALSE(hidden->IsVisible()) << "a switched-off renderer is never visible";
    MeshRenderer* inactive = Box({0, 0, 10}, cube);
    inactive->GetSceneObject()->SetActive(false);
    EXPECT_FALSE(inactive->IsVisible());
    MeshRenderer* otherLayer = Box({0, 0, 10}, cube);
    otherLayer->GetSceneObject()->SetLayer(5);
    // Clears bit 5 and leaves the other bits set, so the camera drops just layer 5. It comes last
    // because it changes the camera for whatever is checked after it.
    Camera::main()->cullingMask = ~(1u << 5);
    EXPECT_FALSE(otherLayer->IsVisible()) << "a layer the camera leaves out is not seen";
}

TEST_F(CameraTest, VisibilityNeedsAMainCameraAndPrefersTheTaggedOne) {
    MeshRenderer* r = Box({0, 0, 10}, Cube());
    // No camera exists yet, so there is no view to be visible in.
    EXPECT_FALSE(r->IsVisible());
    Camera* away = MakeCamera({0, 0, 0}, {0, 0, -10}, "Away");
    EXPECT_EQ(Camera::main(), away) << "without a tagged camera the first one drawing to the screen is main";
    EXPECT_FALSE(r->IsVisible());
    Camera* tagged = MakeCamera({0, 0, 0}, {0, 0, 10});
    tagged->GetSceneObject()->SetTag("MainCamera");
    // The tagged camera wins although it was made later, and the same box becomes visible without
    // being touched.
    EXPECT_EQ(Camera::main(), tagged);
    EXPECT_TRUE(r->IsVisible());
}

TEST_F(CameraTest, WorldAndScreenPointsRoundTrip) {
    Camera* cam = MakeCamera({3, 12, -8}, {10, 0, 10});
    cam->fieldOfView = 42.0f;
    for (glm::vec3 p : {glm::vec3(10, 0, 10), glm::vec3(4, 1, 2), glm::vec3(18, 3, 25), glm::vec3(-2, 0, 15)}) {
        glm::vec3 s = cam->WorldToScreenPoint(p);
        EXPECT_GT(s.z, 0.0f);
        // The screen point carries its depth in z, which is what makes the way back to a single
        // world point possible.
        EXPECT_TRUE(Near(cam->ScreenToWorldPoint(s), p)) << p.x << "," << p.y << "," << p.z;
        Ray ray = cam->ScreenPointToRay(glm::vec2(s));
        glm::vec3 toPoint = glm::normalize(p - ray.origin);
        // Going through the pixel alone loses the depth, so only the direction can be compared.
        // Two unit vectors have a dot product of 1 when they point the same way.
        EXPECT_NEAR(glm::dot(toPoint, ray.direction), 1.0f, 1e-5f) << "the ray through a point's pixel meets it";
    }
    // The camera looks straight at this point, so it must land in the middle of the screen
    // whatever the field of view.
    glm::vec3 centre = cam->WorldToScreenPoint({10, 0, 10});
    EXPECT_NEAR(centre.x, 360.0f, 0.01f);
    EXPECT_NEAR(centre.y, 640.0f, 0.01f);
}

TEST_F(CameraTest, ScreenPointsRunFromTheTopLeft) {
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 10});
    glm::vec3 upRight = cam->WorldToScreenPoint({2, 2, 10});
    EXPECT_GT(upRight.x, 360.0f) << "+x is to the right";
    EXPECT_LT(upRight.y, 640.0f) << "up in the world is up the screen, smaller y";
    // Depth is measured along the view direction: it is 10 here, while the straight distance to
    // the point would be about 10.4.
    EXPECT_NEAR(upRight.z, 10.0f, 1e-4f) << "z is the distance in front";
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -5}).z, 0.0f) << "behind the camera";
}

// Width divided by height would be 0 / 0 here, which is not a number and would spread through the
// projection into points and rays.
TEST_F(CameraTest, ZeroSizedScreenGivesFinitePoints) {
    Screen::SetSize(0, 0);
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 10});
    glm::vec3 s = cam->WorldToScreenPoint({1, 1, 10});
    EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y));
    Ray r = cam->ScreenPointToRay({0, 0});
    EXPECT_TRUE(std::isfinite(r.direction.x) && std::isfinite(r.direction.y) && std::isfinite(r.direction.z));
}
