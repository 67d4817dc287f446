/*
 * Runs one scenario over four slider directions: show a value silently, touch the track, drag,
 * pull past the end, release, then tap while disabled. Positions are measured along a direction
 * vector from the low to the high end, so the same checks serve horizontal and vertical sliders.
 */
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "tests/engine/ui/UiTestSupport.h"

using SliderTest = UiTest;

TEST_F(SliderTest, TouchTakesTheValueUnderTheFingerAndDraggingCarriesItInEveryDirection) {
    using D = Slider::Direction;
    struct Case {
        D direction;
        glm::vec2 size;
        // Screen y runs down, so BottomToTop points along (0, -1).
        glm::vec2 along;   // screen direction from the low end to the high end
    } cases[] = {{D::LeftToRight, {400, 40}, {1, 0}},
                 {D::RightToLeft, {400, 40}, {-1, 0}},
                 {D::BottomToTop, {40, 400}, {0, -1}},
                 {D::TopToBottom, {40, 400}, {0, 1}}};
    for (const Case& c : cases) {
        Canvas* canvas = Canvas::Create("Canvas");
        RectTransform* rt = Box("Slider", canvas->gameObject(), c.size);
        rt->gameObject()->AddComponent<Image>();   // the track catches the touches
        RectTransform* handle = Box("Handle", rt->gameObject(), {40, 40});
        handle->gameObject()->AddComponent<Image>();
        Slider* slider = rt->gameObject()->AddComponent<Slider>();
        slider->direction = c.direction;
        slider->minValue = 20;
        slider->maxValue = 90;
        slider->handleRect = handle;
        std::vector<float> heard;
        slider->onValueChanged.AddListener([&heard](float v) { heard.push_back(v); });
        // 55 is halfway between 20 and 90, so the handle should share the track's centre. The
        // listener is already attached and would catch a stray event.
        slider->SetValueWithoutNotify(55);
        Frame();
        EXPECT_NEAR(glm::dot(Center(handle->gameObject()) - Center(rt->gameObject()), c.along), 0.0f, 0.5f)
            << int(c.direction) << ": the handle sits at the value";
        EXPECT_TRUE(heard.empty()) << "no event for a value shown";

        const glm::vec4 r = rt->GetScreenRect();
        // The dot product picks width or height, whichever lies along the slider, and abs drops
        // the sign of reversed directions.
        const float length = std::abs(glm::dot(glm::vec2(r.z, r.w), c.along));
        const glm::vec2 low = Center(rt->gameObject()) - c.along * (length * 0.5f);
        // Maps a fraction to a screen point. The value there is 20 + 70t: 0.25 gives 37.5 and 0.75
        // gives 72.5, while 1.5 would give 125 and is clamped to 90.
        auto point = [&](float t) { return low + c.along * (length * t); };
        Input::InjectTouch(0, TouchPhase::Began, point(0.25f));
        Frame();
        EXPECT_NEAR(slider->GetValue(), 20 + 0.25f * 70, 0.5f) << int(c.direction);
        EXPECT_TRUE(slider->IsHeld());
        for (float t : {0.4f, 0.6f, 0.75f}) {
            Input::InjectTouch(0, TouchPhase::Moved, point(t));
            Frame();
        }
        EXPECT_NEAR(slider->GetValue(), 20 + 0.75f * 70, 0.5f) << int(c.direction);
        Input::InjectTouch(0, TouchPhase::Moved, point(1.5f));   // past the end: held at the top
        Frame();
        EXPECT_EQ(slider->GetValue(), 90.0f) << int(c.direction);
        Input::InjectTouch(0, TouchPhase::Ended, point(1.5f));
        Frame();
        EXPECT_FALSE(slider->IsHeld());
        ASSERT_FALSE(heard.empty());
        EXPECT_EQ(heard.back(), 90.0f);
        EXPECT_NEAR(glm::dot(Center(handle->gameObject()) - low, c.along), length, 0.5f)
            << int(c.direction) << ": the handle follows";

        slider->interactable = false;
        heard.clear();
        // If the slider still reacted, this tap would set about 27.
        Tap(point(0.1f));
        EXPECT_EQ(slider->GetValue(), 90.0f);
        EXPECT_TRUE(heard.empty()) << "a slider that is not interactable stays";
        // The next case builds its slider at the same centre, so this one is switched off to keep
        // it from taking those touches.
        canvas->gameObject()->SetActive(false);
    }
}
