/*
 * Checks the canvas from both sides: what is drawn, in which order and with what alpha, and which
 * control receives a touch. Tests build boxes on canvases, then ask UiSystem directly or inject
 * touches and run a frame so that buttons and triggers react. Box sizes and offsets are in canvas
 * units while touches and clip rectangles are in screen pixels, and one unit is 1.5 pixels here.
 * Drawing and hit testing share the sorting order, masks and groups, so a change to one of these
 * can show in both.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace {
// Adding an Image also makes the box catch touches, as the tests rely on without setting
// raycastTarget.
Image* Picture(RectTransform* rt, glm::vec4 color = glm::vec4(1.0f)) {
    Image* img = rt->gameObject()->AddComponent<Image>();
    img->color = color;
    return img;
}

// The alpha of each quad in the draw list, in draw order.
std::vector<float> QuadAlphas(const UiDrawList& list) {
    std::vector<float> out;
    // Each quad has four vertices, so a step of four reads the first corner of each and takes its
    // alpha for the whole quad.
    for (size_t i = 0; i < list.vertices.size(); i += 4) out.push_back(list.vertices[i].color.a);
    return out;
}
}   // namespace

using CanvasInteractionTest = UiTest;

TEST_F(CanvasInteractionTest, HitTestingFindsTheTopmostCatcherNotTheTopmostPicture) {
    Canvas* low = Canvas::Create("Low", 0);
    Canvas* high = Canvas::Create("High", 5);
    RectTransform* back = Box("Back", low->gameObject(), {400, 400});
    RectTransform* front = Box("Front", low->gameObject(), {200, 200});   // later sibling: on top
    RectTransform* over = Box("Over", high->gameObject(), {100, 100}, {0.5f, 0.5f}, {150, 0});
    Picture(back);
    Image* frontImage = Picture(front);
    Image* overImage = Picture(over, {1, 1, 1, 0});   // invisible, still catches touches
    Frame();
    glm::vec2 centre{540, 960};
    // Over is 150 units to the right, which is 225 pixels. Back reaches 300 pixels from the centre
    // and Front only 150, so Front is not under this point.
    glm::vec2 right = centre + glm::vec2(225, 0);   // where "Over" sits (and "Back" below it)
    // At 250 pixels the point is past Front's 150 and still within Back's 300.
    glm::vec2 edge = centre + glm::vec2(0, 250);    // "Back" only
    EXPECT_EQ(UiSystem::Raycast(centre), front->gameObject());
    EXPECT_EQ(UiSystem::Raycast(right), over->gameObject()) << "the higher canvas is on top";
    EXPECT_EQ(UiSystem::Raycast(edge), back->gameObject());
    EXPECT_EQ(UiSystem::Raycast({5, 5}), nullptr);

    // No frame is run between these changes and the checks, so hit testing has to read the flags
    // as they are now.
    frontImage->raycastTarget = false;   // drawn, but touches pass through
    overImage->raycastTarget = false;
    EXPECT_EQ(UiSystem::Raycast(centre), back->gameObject());
    EXPECT_EQ(UiSystem::Raycast(right), back->gameObject());

    high->sortingOrder = -1;   // now below "Low"
    overImage->raycastTarget = true;
    front->gameObject()->SetActive(false);
    Frame();
    // Over catches touches again, but its canvas now lies below, so Back is found first.
    EXPECT_EQ(UiSystem::Raycast(right), back->gameObject());
    EXPECT_TRUE(UiSystem::IsPointerOverControl(edge));
    EXPECT_FALSE(UiSystem::IsPointerOverControl({5, 5}));

    back->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    Frame();
    EXPECT_EQ(UiSystem::Raycast(edge), nullptr);
    // With Back letting touches through, the search goes on down to the lower canvas and finds
    // Over.
    EXPECT_EQ(UiSystem::Raycast(right), over->gameObject());
}

TEST_F(CanvasInteractionTest, MasksClipPicturesAndTouches) {
    Canvas* canvas = Canvas::Create("Canvas");
    RectTransform* viewport = Box("Viewport", canvas->gameObject(), {200, 200});
    viewport->gameObject()->AddComponent<RectMask>();
    RectTransform* wide = Box("Wide", viewport->gameObject(), {600, 100});
    Picture(wide);
    UiDrawList list;
    // No frame has run before this, so building the list has to work out the layout itself.
    UiSystem::BuildDrawList(list);
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_TRUE(list.commands[0].clip);
    // The viewport's 200 units are 300 pixels, centred on (540, 960): 540 - 150 = 390 and 960 -
    // 150 = 810.
    EXPECT_EQ(list.commands[0].clipRect, glm::ivec4(390, 810, 300, 300));
    EXPECT_EQ(UiSystem::Raycast({540, 960}), wide->gameObject());
    // Wide itself reaches 450 pixels from the centre, so 300 is on the picture; the mask ends at
    // 150 and cuts the touch off.
    EXPECT_EQ(UiSystem::Raycast({540 + 300, 960}), nullptr) << "outside the mask";
}

TEST_F(CanvasInteractionTest, DrawOrderIsSortOrderThenSiblingsAndGroupsMultiplyAlpha) {
    // The canvas with the higher order is made first, so creation order cannot produce the
    // expected result by chance.
    Canvas* top = Canvas::Create("Top", 2);
    Canvas* bottom = Canvas::Create("Bottom", 1);
    RectTransform* dialog = Box("Dialog", bottom->gameObject(), {300, 300});
    CanvasGroup* outer = dialog->gameObject()->AddComponent<CanvasGroup>();
    outer->alpha = 0.5f;
    Picture(dialog, {1, 1, 1, 0.8f});
    RectTransform* inner = Box("Inner", dialog->gameObject(), {100, 100});
    inner->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Picture(inner);
    Picture(Box("Hidden", dialog->gameObject(), {10, 10}), {1, 1, 1, 0});   // nothing to draw
    Picture(Box("Badge", top->gameObject(), {50, 50}), {1, 0, 0, 1});
    // A nested canvas with its own order draws after the top canvas.
    RectTransform* popup = Box("Popup", dialog->gameObject(), {60, 60});
    Canvas* popupCanvas = popup->gameObject()->AddComponent<Canvas>();
    // With its own order of 3 the popup leaves its place among the dialog's children and is drawn
    // after the top canvas, which has 2.
    popupCanvas->overrideSorting = true;
    popupCanvas->sortingOrder = 3;
    Picture(popup, {0, 0, 1, 1});

    UiDrawList list;
    UiSystem::BuildDrawList(list);
    std::vector<float> alphas = QuadAlphas(list);
    // Five pictures would show but for Hidden, whose alpha of 0 gives no quad.
    ASSERT_EQ(alphas.size(), 4u);
    EXPECT_FLOAT_EQ(alphas[0], 0.4f);    // dialog: 0.8 × 0.5
    EXPECT_FLOAT_EQ(alphas[1], 0.25f);   // inner: 1 × 0.5 × 0.5
    EXPECT_FLOAT_EQ(alphas[2], 1.0f);    // the top canvas's badge
    EXPECT_FLOAT_EQ(alphas[3], 0.5f);    // the popup keeps the group alpha it sits in
    // Vertex 8 starts the third quad and vertex 12 the fourth, so the colours confirm which
    // picture is which.
    EXPECT_EQ(list.vertices[8].color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(list.vertices[12].color, glm::vec4(0, 0, 1, 0.5f));

    // Rebuilding the same screen reuses the buffers.
    const UiVertex* before = list.vertices.data();
    UiSystem::BuildDrawList(list);
    // The address stays the same only if the list is emptied without giving up its memory. This is
    // checked with content of the same size; a larger screen may still need to grow the buffer.
    EXPECT_EQ(list.vertices.data(), before);
    EXPECT_EQ(QuadAlphas(list), alphas);
}

TEST_F(CanvasInteractionTest, ButtonClicksOnlyOnReleaseOverItselfWhileInteractable) {
    Canvas* canvas = Canvas::Create("Canvas");
    RectTransform* okRt = Box("Ok", canvas->gameObject(), {200, 100}, {0.5f, 0.5f}, {-150, 0});
    RectTransform* cancelRt = Box("Cancel", canvas->gameObject(), {200, 100}, {0.5f, 0.5f}, {150, 0});
    Image* okImage = Picture(okRt);
    Picture(cancelRt);
    Button* ok = okRt->gameObject()->AddComponent<Button>();
    Button* cancel = cancelRt->gameObject()->AddComponent<Button>();
    std::vector<std::string> log;
    ok->onClick.AddListener([&] { log.push_back("ok"); });
    cancel->onClick.AddListener([&] { log.push_back("cancel"); });
    ok->onPointerDown.AddListener([&](const PointerEventData&) { log.push_back("ok down"); });
    ok->onPointerUp.AddListener([&](const PointerEventData&) { log.push_back("ok up"); });
    Frame();
    glm::vec2 okAt = Center(okRt->gameObject()), cancelAt = Center(cancelRt->gameObject());

    // An injected touch is acted on during the next frame, so each step of a press needs a Frame
    // of its own.
    Input::InjectTouch(0, TouchPhase::Began, okAt);
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"ok down"})) << "no click while held";
    EXPECT_TRUE(ok->IsPressed());
    EXPECT_NE(okImage->GetTint(), glm::vec4(1.0f)) << "pressed look";
    // The release is a few pixels off the press but still on the button, so it counts as a click.
    // The release is reported before the click.
    Input::InjectTouch(0, TouchPhase::Ended, okAt + glm::vec2(5, 3));
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"ok down", "ok up", "ok"}));

    log.clear();
    Tap(okAt, cancelAt);   // slid off onto the other button
    // The button that took the press also gets the release, even though the finger is over Cancel
    // by then.
    EXPECT_EQ(log, (std::vector<std::string>{"ok down", "ok up"})) << "neither button clicks";

    log.clear();
    ok->interactable = false;
    Frame();
    EXPECT_EQ(okImage->GetTint(), ok->disabledColor) << "a button that cannot be pressed is greyed";
    Tap(okAt);
    EXPECT_TRUE(log.empty());
    // A click made from code is refused too, not only one made by touch.
    ok->Click();
    EXPECT_TRUE(log.empty());

    ok->interactable = true;
    // The button's own flag is set back to true first, so only the group above it can be what
    // stops it now.
    canvas->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
    Frame();
    EXPECT_FALSE(ok->IsInteractable());
    EXPECT_EQ(okImage->GetTint(), ok->disabledColor);
    Tap(cancelAt);
    EXPECT_TRUE(log.empty()) << "a group that is not interactable stops its buttons";
}

TEST_F(CanvasInteractionTest, DragsGoToTheNearestTakerAndEndTheButtonsPress) {
    Canvas* canvas = Canvas::Create("Canvas");
    RectTransform* panel = Box("Panel", canvas->gameObject(), {600, 600});
    Picture(panel);
    // The trigger sits on the panel and the button has no drag listener, so a drag that starts on
    // the button has to be passed up to its parent.
    EventTrigger* trigger = panel->gameObject()->AddComponent<EventTrigger>();
    RectTransform* buttonRt = Box("Button", panel->gameObject(), {200, 200});
    Picture(buttonRt);
    Button* button = buttonRt->gameObject()->AddComponent<Button>();
    std::vector<std::string> log;
    button->onClick.AddListener([&] { log.push_back("click"); });
    button->onPointerUp.AddListener([&](const PointerEventData&) { log.push_back("button up"); });
    trigger->onBeginDrag.AddListener([&](const PointerEventData&) { log.push_back("begin"); });
    // The movement is logged as a whole number, so the expected text does not depend on how
    // fractions are printed.
    trigger->onDrag.AddListener([&](const PointerEventData& d) { log.push_back("drag " + std::to_string(int(d.delta.x))); });
    trigger->onEndDrag.AddListener([&](const PointerEventData&) { log.push_back("end"); });
    Frame();
    glm::vec2 at = Center(buttonRt->gameObject());
    Input::InjectTouch(0, TouchPhase::Began, at);
    Frame();
    // Six pixels do not start a drag and twenty do, so the threshold lies between them.
    Input::InjectTouch(0, TouchPhase::Moved, at + glm::vec2(6, 0));   // under the threshold
    Frame();
    EXPECT_TRUE(log.empty());
    Input::InjectTouch(0, TouchPhase::Moved, at + glm::vec2(20, 0));
    Frame();
    // The delta is 20 - 6 = 14, measured from the last position and not from where the press
    // began. The button's press ends after the drag begins and before its first movement is
    // reported.
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "button up", "drag 14"}));
    Input::InjectTouch(0, TouchPhase::Ended, at + glm::vec2(20, 0));
    Frame();
    EXPECT_EQ(log.back(), "end");
    // The finger was lifted while still over the button, so only the drag can have kept the click
    // from happening.
    EXPECT_EQ(std::count(log.begin(), log.end(), "click"), 0) << "a drag is not a tap";
}
