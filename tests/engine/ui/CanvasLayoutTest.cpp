#include <glm/gtc/epsilon.hpp>

#include "engine/ui/CanvasScaler.h"
#include "engine/ui/SafeArea.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace {
::testing::AssertionResult Near(glm::vec4 a, glm::vec4 b, float eps = 0.01f) {
    if (glm::all(glm::epsilonEqual(a, b, eps))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ", " << a.w << ") vs (" << b.x
                                         << ", " << b.y << ", " << b.z << ", " << b.w << ")";
}
}   // namespace

using CanvasLayoutTest = UiTest;

// Screen rectangles (x, y from the top left, width, height in pixels) of controls placed in a
// full-screen canvas of 1080 × 1920 pixels = 720 × 1280 units.
TEST_F(CanvasLayoutTest, AnchorsPivotsAndOffsetsPlaceControls) {
    struct Case {
        const char* what;
        glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        glm::vec4 screen;
    };
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {390, 885, 300, 150}},
        {"top left corner, pivot top left", {0, 1}, {0, 1}, {0, 1}, {0, 0}, {100, 50}, {0, 0, 150, 75}},
        {"top left, pushed right and down", {0, 1}, {0, 1}, {0.5f, 0.5f}, {70, -260}, {100, 100}, {30, 315, 150, 150}},
        {"bottom right, pivot bottom right", {1, 0}, {1, 0}, {1, 0}, {-10, 20}, {100, 40}, {915, 1830, 150, 60}},
        {"stretched over everything", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1080, 1920}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -100}, {30, 75, 1020, 1770}},
        {"bottom band", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 200}, {0, 1620, 1080, 300}},
        {"stretched band, offset up", {0, 0.25f}, {1, 0.75f}, {0.5f, 0.5f}, {0, 100}, {0, 0}, {0, 330, 1080, 960}},
    };
    Canvas* canvas = Canvas::Create("Canvas");
    for (const Case& c : cases) {
        RectTransform* rt = RectTransform::Create(c.what, canvas->gameObject());
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->anchoredPosition = c.anchoredPosition;
        rt->sizeDelta = c.sizeDelta;
        UiSystem::UpdateLayout();
        EXPECT_TRUE(Near(rt->GetScreenRect(), c.screen)) << c.what;
    }
}

TEST_F(CanvasLayoutTest, ScalerFitsTheReferenceToTheScreen) {
    struct Case {
        int width, height;
        float scale;
        glm::vec2 canvasSize;
    };
    const Case cases[] = {
        {1080, 1920, 1.5f, {720, 1280}}, {1080, 2400, 1.5f, {720, 1600}},   // a tall phone: the extra height is canvas room
        {1920, 1080, 1.5f, {1280, 720}},                                    // landscape: the reference turns with the screen
        {2048, 1536, 1.6f, {1280, 960}}, {0, 0, 1.0f, {720, 1280}},         // no screen: the reference stands in
    };
    Canvas* canvas = Canvas::Create("Canvas");
    for (const Case& c : cases) {
        Screen::SetSize(c.width, c.height);
        UiSystem::UpdateLayout();
        EXPECT_FLOAT_EQ(canvas->ScaleFactor(), c.scale) << c.width << "x" << c.height;
        EXPECT_NEAR(canvas->Size().x, c.canvasSize.x, 0.01f) << c.width << "x" << c.height;
        EXPECT_NEAR(canvas->Size().y, c.canvasSize.y, 0.01f) << c.width << "x" << c.height;
    }
    CanvasScaler* scaler = canvas->GetComponent<CanvasScaler>();
    scaler->screenMatchMode = CanvasScaler::ScreenMatchMode::MatchWidthOrHeight;
    scaler->matchWidthOrHeight = 1.0f;   // match the height
    Screen::SetSize(1080, 2400);
    UiSystem::UpdateLayout();
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 2400.0f / 1280.0f);
}

TEST_F(CanvasLayoutTest, ParentsScaleRotationAndTransformMovesApply) {
    Canvas* canvas = Canvas::Create("Canvas");
    RectTransform* parent = Box("Parent", canvas->gameObject(), {400, 400});
    RectTransform* child = Box("Child", parent->gameObject(), {100, 100}, {1, 1});
    child->pivot = {0.5f, 0.5f};   // centred on the parent's top right corner
    parent->gameObject()->localScale = {0.5f, 0.5f, 1.0f};
    UiSystem::UpdateLayout();
    // The parent shrinks about its centre (540, 960), and the child with it.
    EXPECT_TRUE(Near(child->GetScreenRect(), {540 + 150 - 37.5f, 960 - 150 - 37.5f, 75, 75}));

    parent->gameObject()->localScale = glm::vec3(1.0f);
    parent->gameObject()->SetLocalEulerAngles({0, 0, 90});   // a quarter turn anticlockwise
    UiSystem::UpdateLayout();
    // Top right corner (+200, +200) turns to top left (-200, +200) in units, y up.
    glm::vec2 c = child->GetScreenCenter();
    EXPECT_NEAR(c.x, 540 - 300, 0.01f);
    EXPECT_NEAR(c.y, 960 - 300, 0.01f);

    parent->gameObject()->SetLocalEulerAngles({0, 0, 0});
    UiSystem::UpdateLayout();
    // Moving a control through its transform is a move of its anchored position.
    child->gameObject()->localPosition += glm::vec3(10, -20, 0);
    UiSystem::UpdateLayout();
    EXPECT_EQ(child->anchoredPosition, glm::vec2(10, -20));
    // World positions of controls are screen pixels, y up.
    glm::vec3 world = child->gameObject()->GetPosition();
    EXPECT_NEAR(world.x, 540 + 300 + 15, 0.01f);
    EXPECT_NEAR(world.y, 960 + 300 - 30, 0.01f);
    // Placing on a screen point (y down) moves the pivot there.
    child->SetScreenPosition({100, 200});
    UiSystem::UpdateLayout();
    EXPECT_NEAR(child->GetScreenPosition().x, 100, 0.01f);
    EXPECT_NEAR(child->GetScreenPosition().y, 200, 0.01f);
}

TEST_F(CanvasLayoutTest, SafeAreaFitsItsAnchorsOnlyWhenTheAreaChanges) {
    Canvas* canvas = Canvas::Create("Canvas");
    RectTransform* panel = RectTransform::Create("SafeAreaPanel", canvas->gameObject());
    panel->Stretch();
    panel->gameObject()->AddComponent<SafeArea>();
    UiSystem::UpdateLayout();
    EXPECT_TRUE(Near(panel->GetScreenRect(), {0, 0, 1080, 1920}));
    Screen::safeArea = {0, 60, 1080, 1780};   // y up: 60 pixels at the bottom, 80 at the top
    UiSystem::UpdateLayout();
    EXPECT_TRUE(Near(panel->GetScreenRect(), {0, 80, 1080, 1780}));
    panel->anchorMin = {0, 0};   // someone else's change stays while the area stays the same
    UiSystem::UpdateLayout();
    EXPECT_EQ(panel->anchorMin, glm::vec2(0, 0));
    Screen::SetSize(0, 0);   // headless: no division by a zero screen
    UiSystem::UpdateLayout();
    EXPECT_EQ(panel->anchorMin, glm::vec2(0, 0));
    EXPECT_EQ(panel->anchorMax, glm::vec2(1, 1));
    EXPECT_TRUE(Near(panel->GetScreenRect(), {0, 0, 720, 1280}));
}
