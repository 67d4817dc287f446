#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/Layers.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/camera/CameraRotateButton.h"
#include "game/camera/SCCameraCoverTransparent.h"
#include "tests/camera/CameraTestSupport.h"

namespace {
bool Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) { return glm::all(glm::epsilonEqual(a, b, eps)); }

// The camera at its overview pose looks down on (27, 0, 31) from about 21 units away; things
// stand on the line of sight at a fraction of the way from the camera to 2 above that point.
constexpr glm::vec3 FOLLOWED_AT{27, 0, 31};
// A box mesh of the given size standing on its pivot.
std::shared_ptr<const Mesh> Standing(glm::vec3 size) {
    auto m = std::make_shared<Mesh>();
    for (int i = 0; i < 8; ++i)
        m->vertices.push_back(
            {{(i & 1) ? size.x * 0.5f : -size.x * 0.5f, (i & 2) ? size.y : 0.0f, (i & 4) ? size.z * 0.5f : -size.z * 0.5f}});
    m->indices = {0, 1, 2};
    m->ComputeBounds();
    return m;
}

glm::vec3 OnTheWay(float t) {
    glm::vec3 p = glm::mix(CameraManager::START_POSITION, FOLLOWED_AT + glm::vec3(0, 2, 0), t);
    return {p.x, 0.0f, p.z};
}
}   // namespace

class SeeThroughTest : public IslandCameraTest {
protected:
    void SetUp() override {
        Layers::ResetToBuiltIn();
        Layers::Define(9, "Env");
        Layers::Define(10, "Player");
        IslandCameraTest::SetUp();
        cover = cameraObject->GetComponent<SCCameraCoverTransparent>();
        ASSERT_NE(cover, nullptr);
    }
    void TearDown() override {
        IslandCameraTest::TearDown();
        Layers::ResetToBuiltIn();
    }

    // Scenery: one mesh on the object that carries the collider.
    static MeshRenderer* Tree(glm::vec3 at, const char* layer = "Env") {
        SceneObject* tree = SceneObject::Create("Tree");
        tree->SetPosition(at);
        tree->SetLayer(Layers::NameToLayer(layer));
        tree->AddComponent<BoxCollider>(glm::vec3(0, 2.5f, 0), glm::vec3(1, 5, 1));
        auto* look = tree->AddComponent<MeshRenderer>();
        look->mesh = Standing({1, 5, 1});
        return look;
    }
    // A bunny: the collider on the root, its meshes on parts below it.
    static SceneObject* Bunny(glm::vec3 at) {
        SceneObject* bunny = SceneObject::Create("Bunny");
        bunny->SetPosition(at);
        bunny->SetTag("Player");
        bunny->SetLayer(Layers::NameToLayer("Player"));
        bunny->AddComponent<BoxCollider>(glm::vec3(0, 0.5f, 0), glm::vec3(1, 1, 1));
        SceneObject* body = SceneObject::Create("Body", bunny);
        body->AddComponent<MeshRenderer>()->mesh = Standing({1, 0.8f, 1});
        SceneObject* ear = SceneObject::Create("Ear", body);
        ear->localPosition = {0, 0.8f, 0};
        ear->AddComponent<MeshRenderer>()->mesh = Standing({0.2f, 0.4f, 0.2f});
        return bunny;
    }
    static float FadeOf(SceneObject* bunny, const char* part) {
        return bunny->FindChild(part)->GetComponent<MeshRenderer>()->fade;
    }

    void Follow(SceneObject* bunny) {
        gm->_cameraTarget = bunny->GetHandle();
        SCCameraCoverTransparent::SetSubject(bunny);
        gm->cameraState = CameraState::TARGET;
    }

    SCCameraCoverTransparent* cover = nullptr;
};

TEST_F(SeeThroughTest, ATreeAndABunnyInFrontOfTheFollowedBunnyFadeAndComeBackWhenNoLongerBetween) {
    SceneObject* followed = Bunny(FOLLOWED_AT);
    MeshRenderer* tree = Tree(OnTheWay(0.8f));
    SceneObject* other = Bunny(OnTheWay(0.96f));
    MeshRenderer* aside = Tree({40, 0, 28});
    MeshRenderer* unswept = Tree(OnTheWay(0.75f), "Default");
    MeshRenderer* behind = Tree(FOLLOWED_AT + glm::vec3(0, 0, 2));   // inside the box, but farther than the bunny
    SceneObject* beside = Bunny(FOLLOWED_AT +
                                glm::vec3(2.5f, 0, -0.5f));   // in the box and nearer, but beside it in the picture

    Follow(followed);
    Frames(20);
    EXPECT_FLOAT_EQ(tree->fade, SCCameraCoverTransparent::COVER_FADE);
    EXPECT_FLOAT_EQ(FadeOf(other, "Body"), SCCameraCoverTransparent::COVER_FADE);
    EXPECT_FLOAT_EQ(FadeOf(other, "Body/Ear"), SCCameraCoverTransparent::COVER_FADE) << "every part of the bunny";
    EXPECT_EQ(FadeOf(followed, "Body"), 1.0f) << "the followed bunny stays in view";
    EXPECT_EQ(FadeOf(followed, "Body/Ear"), 1.0f);
    EXPECT_EQ(aside->fade, 1.0f) << "off the line of sight";
    EXPECT_EQ(unswept->fade, 1.0f) << "not on a covering layer";
    EXPECT_EQ(behind->fade, 1.0f) << "behind the bunny it hides nothing";
    EXPECT_EQ(FadeOf(beside, "Body"), 1.0f) << "nearer, but not over the bunny in the picture";
    EXPECT_EQ(tree->color, glm::vec4(1.0f)) << "the material is left alone";

    // The tree is taken out of the way: it fades back in, the bunny in front stays faded.
    tree->GetSceneObject()->SetPosition({45, 0, 20});
    Frame();
    EXPECT_GT(tree->fade, SCCameraCoverTransparent::COVER_FADE) << "on its way back from the first frame";
    Frames(10);
    EXPECT_EQ(tree->fade, 1.0f);
    EXPECT_FLOAT_EQ(FadeOf(other, "Body"), SCCameraCoverTransparent::COVER_FADE);

    // Between gestures the camera keeps its offset from the hopping bunny.
    const glm::vec3 offset = cameraObject->GetPosition() - followed->GetPosition();
    followed->SetPosition(FOLLOWED_AT + glm::vec3(3, 0, 1.5f));
    Frame();
    EXPECT_TRUE(Near(cameraObject->GetPosition(), followed->GetPosition() + offset));
    EXPECT_TRUE(Near(manager->targetPos, followed->GetPosition()));

    // The orbit button ends the follow: everything whole, and the camera no longer goes along.
    SceneObject* button = SceneObject::Create("cameraRotateButton");
    button->AddComponent<CameraRotateButton>()->OnClick();
    EXPECT_FALSE(cover->IsEnable());
    Frames(10);
    EXPECT_EQ(gm->cameraState, CameraState::ROTATE);
    EXPECT_EQ(FadeOf(other, "Body"), 1.0f);
    EXPECT_EQ(FadeOf(other, "Body/Ear"), 1.0f);
    EXPECT_TRUE(cover->_rendererHitsList.empty());
    const glm::vec3 stays = cameraObject->GetPosition();
    followed->SetPosition(FOLLOWED_AT);
    Frame();
    EXPECT_TRUE(Near(cameraObject->GetPosition(), stays));
}

TEST_F(SeeThroughTest, EmptyingTheSubjectInTheFrameAThingWasCoveredOrLosingTheSubjectBringsEverythingBack) {
    SceneObject* followed = Bunny(FOLLOWED_AT);
    MeshRenderer* tree = Tree(OnTheWay(0.8f));
    Follow(followed);
    Frame();
    ASSERT_EQ(cover->_rendererHitsList.size(), 1u);
    ASSERT_LT(tree->fade, 1.0f);
    SCCameraCoverTransparent::SetSubject(nullptr);
    Frames(10);
    EXPECT_EQ(tree->fade, 1.0f);

    // The followed bunny leaves the island while the tree is faded.
    Follow(followed);
    Frames(10);
    ASSERT_FLOAT_EQ(tree->fade, SCCameraCoverTransparent::COVER_FADE);
    SceneObject::Destroy(followed);
    Frames(10);
    EXPECT_FALSE(cover->IsEnable());
    EXPECT_EQ(tree->fade, 1.0f);
    EXPECT_EQ(gm->cameraState, CameraState::ROTATE);
}

TEST_F(SeeThroughTest, CoveringLayersAreEnvAndPlayerAndANameWithNoLayerIsSkipped) {
    EXPECT_EQ(cover->_coverLayerNameList, (std::vector<std::string>{"Env", "Player"}));
    EXPECT_EQ(cover->_layerMask, Layers::Bit(9) | Layers::Bit(10));
    struct Case {
        std::vector<std::string> names;
        LayerMask mask;
    };
    const Case cases[] = {
        {{"Env", "Player"}, (1u << 9) | (1u << 10)},
        {{"Env", "NoSuchLayer", "Player"}, (1u << 9) | (1u << 10)},   // not the top bit
        {{"NoSuchLayer"}, 0u},
        {{"Default", "UI"}, (1u << 0) | (1u << 5)},
        {{}, 0u},
    };
    for (const Case& c : cases) EXPECT_EQ(SCCameraCoverTransparent::MaskOf(c.names), c.mask) << c.names.size();
}
