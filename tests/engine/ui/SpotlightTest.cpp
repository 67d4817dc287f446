#include "engine/ui/Spotlight.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace {
// A wide button on a low canvas and, on a higher one, a full-screen spotlight whose hole is a
// 200-unit circle 100 units right of the middle (300 pixels across on this screen).
class SpotlightTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Canvas* low = Canvas::Create("Low", 0);
        RectTransform* wide = Box("Wide", low->gameObject(), {700, 700});
        wide->gameObject()->AddComponent<Image>();
        wide->gameObject()->AddComponent<Button>()->onClick.AddListener([this] { ++clicks; });
        Canvas* high = Canvas::Create("High", 5);
        RectTransform* sheet = RectTransform::Create("Sheet", high->gameObject());
        sheet->Stretch();
        spotlight = sheet->gameObject()->AddComponent<Spotlight>();
        spotlight->color = {0, 0, 0, 0.8f};
        hole = Box("Hole", high->gameObject(), {200, 200}, {0.5f, 0.5f}, {100, 0});
        spotlight->SetHole(hole);
        Frame();
    }
    int clicks = 0;
    Spotlight* spotlight = nullptr;
    RectTransform* hole = nullptr;
    const glm::vec2 holeCentre{540 + 150, 960};
};
}   // namespace

TEST_F(SpotlightTest, ATapInsideTheHoleReachesTheControlBelowAndOneOutsideIsSwallowed) {
    EXPECT_EQ(spotlight->HoleScreenCenter(), holeCentre);
    Tap(holeCentre);
    EXPECT_EQ(clicks, 1) << "inside the hole";
    Tap(holeCentre + glm::vec2(140, 0));
    EXPECT_EQ(clicks, 2) << "inside, near the rim";
    Tap({540 - 150, 960});                   // on the button, far outside the hole
    Tap(holeCentre + glm::vec2(110, 110));   // in the hole's square corner, outside its circle
    EXPECT_EQ(clicks, 2) << "outside the hole the sheet catches the touch";
    EXPECT_EQ(UiSystem::Raycast({540 - 150, 960}), spotlight->gameObject());

    hole->gameObject()->localScale = glm::vec3(2.0f);   // the hole grows with its control's scale
    Frame();
    Tap(holeCentre + glm::vec2(250, 0));
    EXPECT_EQ(clicks, 3);

    hole->gameObject()->SetActive(false);   // no hole: the whole screen is covered
    Frame();
    Tap(holeCentre);
    EXPECT_EQ(clicks, 3);
    spotlight->color.a = 0.0f;   // an invisible sheet still swallows touches
    Tap(holeCentre);
    EXPECT_EQ(clicks, 3);
}

TEST_F(SpotlightTest, TheHoleIsMarkedInTheStencilAndTheSheetDrawnOutsideIt) {
    UiDrawList list;
    UiSystem::BuildDrawList(list);
    ASSERT_EQ(list.commands.size(), 3u);   // the button, the hole's mark, the sheet
    EXPECT_EQ(list.commands[0].stencil, UiStencil::Off);
    EXPECT_EQ(list.commands[1].stencil, UiStencil::Mark);
    EXPECT_EQ(list.commands[1].indexCount, uint32_t(spotlight->holeSegments - 2) * 3);
    EXPECT_EQ(list.commands[2].stencil, UiStencil::Outside);
    EXPECT_EQ(list.commands[2].indexCount, 6u);
    // The mark's points lie on the circle round the hole's centre, 150 pixels out.
    const UiVertex& first = list.vertices[list.indices[list.commands[1].firstIndex]];
    EXPECT_NEAR(glm::length(first.position - holeCentre), 150.0f, 0.01f);

    hole->gameObject()->SetActive(false);
    UiSystem::BuildDrawList(list);
    ASSERT_EQ(list.commands.size(), 1u) << "a whole sheet needs no stencil: it joins the button's command";
    EXPECT_EQ(list.commands[0].stencil, UiStencil::Off);

    // A picture after the spotlight in the same colour is not merged into its stencil run.
    hole->gameObject()->SetActive(true);
    Canvas* top = Canvas::Create("Top", 9);
    Box("After", top->gameObject(), {50, 50})->gameObject()->AddComponent<Image>();
    UiSystem::BuildDrawList(list);
    ASSERT_EQ(list.commands.size(), 4u);
    EXPECT_EQ(list.commands[3].stencil, UiStencil::Off);
}
