/*
 * Exercises a ScrollList with jumps, drags, flicks and taps, checking which items exist, where the
 * list comes to rest and who gets the touch. The list asks onGetItemByIndex for an item, which
 * calls NewListItem, which runs itemTemplate when there is no spare one to reuse. Counters in the
 * fixture tell requests from real creations. Touches are in screen pixels and scroll positions in
 * canvas units, 1.5 pixels to a unit.
 */
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollList.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace {
// A 600 × 300 list of 19 items, 200 units apart, with a button in every item.
class ScrollListTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Canvas* canvas = Canvas::Create("Canvas");
        RectTransform* rt = Box("List", canvas->gameObject(), {600, 300});
        list = rt->gameObject()->AddComponent<ScrollList>();
        list->itemSize = 200;
        list->itemTemplate = [this](SceneObject* content) {
            ++created;
            RectTransform* item = Box("Item", content, {180, 180});
            item->gameObject()->AddComponent<Image>();
            // The index is looked up at the time of the click, since a recycled item may stand for
            // another index by then.
            item->gameObject()->AddComponent<Button>()->onClick.AddListener(
                [this, item] { clicked = list->IndexOfItem(item->gameObject()); });
            return item->gameObject();
        };
        list->onGetItemByIndex = [this](ScrollList& l, int index) {
            ++asked;
            SceneObject* item = l.NewListItem();
            item->SetName("Item" + std::to_string(index));
            return item;
        };
        // Both callbacks are set before the count, because a list with a count needs them to get
        // its items.
        list->SetListItemCount(19);
        Frame();
        centre = Center(list->gameObject());
    }
    // Drags by `step` pixels a frame for `frames` frames, then holds still `hold` frames, then lifts.
    void Drag(glm::vec2 step, int frames, int hold) {
        glm::vec2 p = centre;
        Input::InjectTouch(0, TouchPhase::Began, p);
        Frame();
        for (int i = 0; i < frames; ++i) {
            p += step;
            Input::InjectTouch(0, TouchPhase::Moved, p);
            Frame();
        }
        // Frames without movement let the drag speed die away, so lifting afterwards starts no
        // coasting.
        for (int i = 0; i < hold; ++i) Frame();
        Input::InjectTouch(0, TouchPhase::Ended, p);
        Frame();
    }
    void Settle() {
        // The cap of 600 frames ends the loop even if the list never comes to rest.
        for (int i = 0; i < 600 && list->IsMoving(); ++i) Frame();
        UiSystem::UpdateLayout();   // screen places as they stand after the last update
    }
    ScrollList* list = nullptr;
    glm::vec2 centre{0.0f};
    int created = 0, asked = 0, clicked = -1;
};
}   // namespace

TEST_F(ScrollListTest, ShowsOnlyItemsInViewAndRecyclesThem) {
    EXPECT_EQ(list->ShownItems().size(), 3u) << "items 0..2: the view and one beyond";
    EXPECT_EQ(created, 3);
    list->MovePanelToItemIndex(10);
    ASSERT_EQ(list->GetNearestItemIndex(), 10);
    std::vector<int> shown;
    for (auto& s : list->ShownItems()) shown.push_back(s.index);
    // The view reaches 300 units either side of the centre and items sit 200 apart, so two on each
    // side of item 10 are kept, the outermost at 400 units.
    EXPECT_EQ(shown, (std::vector<int>{8, 9, 10, 11, 12}));
    EXPECT_EQ(list->GetShownItemByIndex(10)->GetName(), "Item10");
    EXPECT_FLOAT_EQ(list->DistanceFromCenter(list->GetShownItemByIndex(11)), 200.0f);
    EXPECT_FLOAT_EQ(list->GetItemDistance(9), -200.0f);
    for (int i = 0; i < 19; ++i) list->MovePanelToItemIndex(i);
    EXPECT_LE(created, 6) << "items are reused, not made anew for every index";
    // Requests go on rising as indices come into view, while the number of objects made stays at
    // six or fewer.
    EXPECT_GT(asked, 19);
    list->MovePanelToItemIndex(99);
    EXPECT_EQ(list->GetNearestItemIndex(), 18) << "a jump past the end stops at the last item";
    // The list stood at item 18; with two items left it falls back to the last one, index 1, and
    // not to the start.
    list->SetListItemCount(2, false);
    EXPECT_EQ(list->GetNearestItemIndex(), 1);
    EXPECT_EQ(list->ShownItems().size(), 2u);
    list->SetListItemCount(0);
    EXPECT_EQ(list->GetNearestItemIndex(), -1);
    EXPECT_TRUE(list->ShownItems().empty());
}

TEST_F(ScrollListTest, ADragLetGoSettlesExactlyOnTheNearestItem) {
    list->MovePanelToItemIndex(10);
    Drag({-30, 0}, 11, 10);   // 330 pixels left = 220 units, then still: no coasting
    // From 2000 the drag leads to about 2220 at most, 20 units from item 11 at 2200 and 180 from
    // item 12.
    Settle();
    EXPECT_EQ(list->GetNearestItemIndex(), 11);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 2200.0f);
    EXPECT_FLOAT_EQ(list->GetItemDistance(11), 0.0f);
    SceneObject* item = list->GetShownItemByIndex(11);
    EXPECT_NEAR(Center(item).x, centre.x, 0.5f) << "the settled item sits on the list's centre";

    Drag({60, 0}, 3, 0);   // a flick to the right: coasts past where the finger stopped
    EXPECT_TRUE(list->IsMoving());
    Settle();
    // The finger moved 180 pixels = 120 units, from 2200 to 2080, where item 10 would be nearest.
    // Only coasting brings the list below 10.
    EXPECT_LT(list->GetNearestItemIndex(), 10);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), float(list->GetNearestItemIndex()) * 200.0f);
}

TEST_F(ScrollListTest, DraggingPastAnEndStretchesAndComesBack) {
    glm::vec2 p = centre;
    Input::InjectTouch(0, TouchPhase::Began, p);
    Frame();
    for (int i = 0; i < 10; ++i) {
        p.x += 30;   // pulling item 0 to the right, away from the start
        Input::InjectTouch(0, TouchPhase::Moved, p);
        Frame();
    }
    EXPECT_LT(list->ScrollPosition(), 0.0f);
    // The finger moved 300 pixels = 200 units, so following it fully would give -200.
    EXPECT_GT(list->ScrollPosition(), -200.0f) << "the list follows less than the finger";
    Input::InjectTouch(0, TouchPhase::Ended, p);
    Frame();
    Settle();
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 0.0f);
}

TEST_F(ScrollListTest, TappingAnItemClicksButDraggingIt) {
    Tap(centre);
    EXPECT_EQ(clicked, 0);
    // Item 0 is a valid result, so -1 is put back to show that the drag sets nothing.
    clicked = -1;
    Drag({-20, 0}, 10, 0);
    EXPECT_EQ(clicked, -1) << "the drag belongs to the list";
    EXPECT_GT(list->ScrollPosition(), 0.0f);
}

TEST_F(ScrollListTest, VerticalListsRunDownwards) {
    list->direction = ScrollList::Direction::Vertical;
    RectTransform::Of(list->gameObject())->sizeDelta = {300, 600};
    // Setting the count again after the change of direction and size has the list laid out anew
    // before the drag.
    list->SetListItemCount(19);
    Frame();
    centre = Center(list->gameObject());
    Drag({0, -30}, 11, 10);   // finger up: later items come up to the centre
    Settle();
    EXPECT_EQ(list->GetNearestItemIndex(), 1);
    SceneObject* next = list->GetShownItemByIndex(2);
    // With item 1 centred, item 2 is one step on: 200 units × 1.5 = 300 pixels, and screen y grows
    // downwards.
    EXPECT_NEAR(Center(next).y, centre.y + 300, 0.5f) << "item 2 sits 200 units below the centre";
}
