/*
 * Steps four small scene components, the billboard, the spinner, the blink and the frame rate
 * display, through the engine by hand and compares them with values worked out from geometry and
 * time. The fixture puts a tagged camera into the scene before each test, and Label adds a boxed
 * target with a label that points at it. Tests write component fields directly, advance with
 * Frames or Engine::Tick, then read fields and transforms back. A value that a tick changes has to
 * be copied before that tick.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/Blink.h"
#include "game/ui/Buillboard.h"
#include "game/ui/FpsDisplay.h"
#include "game/ui/Spinner.h"
#include "tests/engine/EngineTestSupport.h"

namespace {
constexpr float STEP = 1.0f / 30.0f;
bool Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) { return glm::all(glm::epsilonEqual(a, b, eps)); }
// A quaternion and its negative are the same rotation, so the sign of the dot product is dropped.
// The limit 0.99999 lets the two turns differ by about half a degree.
bool SameTurn(const glm::quat& a, const glm::quat& b) { return std::abs(glm::dot(a, b)) > 0.99999f; }

std::shared_ptr<const Mesh> UnitCube() {
    auto m = std::make_shared<Mesh>();
    // The three low bits of i choose the signs of x, y and z: i = 5 is binary 101 and gives (0.5,
    // -0.5, 0.5).
    for (int i = 0; i < 8; ++i)
        m->vertices.push_back({{(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f}});
    m->indices = {0, 1, 2};
    m->ComputeBounds();
    return m;
}
}   // namespace

class SceneDressingTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eye = SceneObject::Create("Main Camera");
        eye->SetTag("MainCamera");
        eye->SetPosition({0, 6, -8});
        eye->LookAt({0, 1, 10});
        eye->AddComponent<Camera>();
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Tick(STEP);
    }

    // A bunny whose "Capsule" part is a 2 × 2 × 2 box around (0, 1, 10), with a label above it.
    Buillboard* Label(float baseScale = Buillboard::INVAILD_BASE_SCALE) {
        SceneObject* target = SceneObject::Create("Target");
        target->SetPosition({0, 0, 10});
        SceneObject* capsule = SceneObject::Create("Capsule", target);
        capsule->localPosition = {0, 1, 0};
        // The cube's half size 0.5 doubles to 1, so the box runs from (-1, 0, 9) to (1, 2, 11).
        capsule->localScale = glm::vec3(2.0f);
        capsule->AddComponent<MeshRenderer>()->mesh = UnitCube();
        SceneObject* label = SceneObject::Create("Label");
        label->SetPosition({0, 3, 10});
        label->localScale = glm::vec3(0.5f);
        text = SceneObject::Create("Text", label);
        text->SetActive(false);
        auto* board = label->AddComponent<Buillboard>();
        board->_target = target->GetHandle();
        board->_text = text->GetHandle();
        // With the default marker the component works out its own base scale in the first frame; a
        // value set here is kept as it is.
        board->_baseScale = baseScale;
        return board;
    }

    SceneObject* eye = nullptr;
    SceneObject* text = nullptr;
};

TEST_F(SceneDressingTest, ABillboardFacesTheCameraKeepsItsSizeOnScreenAndSitsInFrontOfItsTarget) {
    Buillboard* board = Label();
    SceneObject* label = board->GetSceneObject();
    // Taken before the first frame, which moves the label. From (0, 3, 10) to (0, 6, -8) is the
    // root of 333, about 18.25, so the base scale comes to about 0.0274.
    const float firstDistance = glm::distance(label->GetPosition(), eye->GetPosition());
    Frames(1);
    EXPECT_FLOAT_EQ(board->_baseScale, 0.5f / firstDistance) << "the size it had at its first distance";
    ASSERT_NE(board->_renderers.Get(), nullptr);
    EXPECT_EQ(board->_renderers->GetSceneObject()->GetName(), "Capsule");

    for (glm::vec3 at : {glm::vec3(0, 6, -8), glm::vec3(12, 9, -20), glm::vec3(-6, 2, 2)}) {
        eye->SetPosition(at);
        eye->LookAt({0, 1, 10});
        const glm::vec3 before = label->GetPosition();
        Frames(1);
        EXPECT_TRUE(SameTurn(label->GetRotation(), eye->GetRotation())) << "faces the camera";
        const float distance = board->GetDistance();
        EXPECT_TRUE(Near(label->localScale, glm::vec3(board->_baseScale * distance))) << "same size on screen";
        // Still on its line of sight, now as deep as the near side of the target's box.
        const glm::vec3 sight = glm::normalize(before - at);
        EXPECT_TRUE(Near(glm::normalize(label->GetPosition() - at), sight));
        const glm::vec3 nearest = board->_renderers->GetWorldBounds().ClosestPoint(at);
        // Both offsets are projected on the line of sight, so depths are compared and not points.
        // For the first camera place the box's nearest point is (0, 2, 9), at a depth of about
        // 17.4.
        EXPECT_NEAR(glm::dot(label->GetPosition() - at, sight), glm::dot(nearest - at, sight), 1e-3f);
    }

    // The camera comes to stand where the label is: it keeps its last facing, size and place.
    const glm::quat facing = label->GetRotation();
    const glm::vec3 scale = label->localScale, place = label->GetPosition();
    // Camera and label now share one point, so the distance is zero and there is no direction
    // between them. The camera is turned as well, which would show if the label still followed it.
    eye->SetPosition(place);
    eye->SetEulerAngles({10, 80, 0});
    Frames(2);
    EXPECT_TRUE(SameTurn(label->GetRotation(), facing));
    EXPECT_TRUE(Near(label->localScale, scale));
    EXPECT_TRUE(Near(label->GetPosition(), place));
    EXPECT_TRUE(std::isfinite(board->_baseScale));
}

TEST_F(SceneDressingTest, ABillboardKeepsABaseScaleSetInTheSceneAndShowsItsTextHalfASecondAfterTheLastTap) {
    Buillboard* board = Label(0.02f);
    Frames(1);
    EXPECT_EQ(board->_baseScale, 0.02f);

    board->OnClick();
    EXPECT_TRUE(text->ActiveSelf());
    Frames(9);   // 0.3 s
    board->OnClick();
    Frames(9);
    EXPECT_TRUE(text->ActiveSelf()) << "the second tap starts the half second again";
    // Seven more frames make 16 since the second tap, 16 / 30 = 0.533 s, just past the half
    // second. The check before came 0.6 s after the first tap.
    Frames(7);
    EXPECT_FALSE(text->ActiveSelf());
}

TEST_F(SceneDressingTest, SpinnerAndBlinkWrapTheirAngleAndPhase) {
    struct Case {
        float speed;
        float startAngle;
        float expected;   // after one frame
    };
    // A turn a second is 12 degrees a frame at 30 frames a second.
    const Case spins[] = {{1.0f, 355.0f, 7.0f}, {-1.0f, 5.0f, 353.0f}, {15.0f, 10.0f, 190.0f}, {0.25f, 90.0f, 93.0f}};
    for (const Case& c : spins) {
        SceneObject* o = SceneObject::Create("Star");
        auto* spinner = o->AddComponent<Spinner>();
        spinner->Speed = c.speed;
        Frames(1);   // a random start on being enabled
        EXPECT_GE(spinner->m_angle, 0.0f);
        EXPECT_LT(spinner->m_angle, 360.0f);
        spinner->m_angle = c.startAngle;
        Frames(1);
        EXPECT_NEAR(spinner->m_angle, c.expected, 1e-3f) << c.speed << " from " << c.startAngle;
        const glm::vec3 ahead = o->Forward();
        // The star turns against its angle, and atan2 answers within -180 to 180, so 353 is
        // expected as -353 + 360 = 7.
        EXPECT_NEAR(glm::degrees(std::atan2(ahead.x, ahead.z)), -c.expected + (c.expected > 180.0f ? 360.0f : 0.0f), 1e-2f);
        SceneObject::Destroy(o);
    }

    // Days of blinking: the phase stays within one pulse and the alpha follows it.
    for (float speed : {1.0f, 3.0f, -2.0f}) {
        SceneObject* o = RectTransform::Create("Mark", nullptr)->GetSceneObject();
        auto* image = o->AddComponent<Image>();
        auto* blink = o->AddComponent<Blink>();
        blink->speed = speed;
        for (int day = 0; day < 3; ++day) Engine::Tick(86400.0f);
        Frames(5);
        EXPECT_GE(blink->Phase(), 0.0f) << speed;
        EXPECT_LT(blink->Phase(), 6.2832f) << speed;
        EXPECT_NEAR(image->color.a, 0.5f + 0.5f * std::sin(blink->Phase()), 1e-5f);
        SceneObject::Destroy(o);
    }
}

TEST_F(SceneDressingTest, TheFrameRateIsReadOverHalfASecond) {
    SceneObject* o = RectTransform::Create("Fps", nullptr)->GetSceneObject();
    auto* label = o->AddComponent<Text>();
    auto* fps = o->AddComponent<FpsDisplay>();
    fps->_fpsText = label;
    Frames(14);   // under half a second at 30 frames a second: no reading yet
    EXPECT_EQ(fps->fps, 0.0f);
    EXPECT_TRUE(label->text.empty());
    // Now 16 frames, 0.533 s, have passed, so a reading has been taken and the frame count has
    // started again.
    Frames(2);
    EXPECT_NEAR(fps->fps, 30.0f, 0.5f);
    EXPECT_EQ(label->text.substr(0, 2), "30");
    EXPECT_LT(fps->frameCount, 2);
}
