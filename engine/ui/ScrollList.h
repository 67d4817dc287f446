#pragma once
// A snapping scroll list (a carousel): items side by side at itemSize spacing, horizontally
// (index grows to the right) or vertically (index grows downwards), with the nearest item
// settling on the list's centre. Only the items in view exist as shown objects; they are made
// by index through onGetItemByIndex (which usually takes NewListItem() and fills it in) and
// recycled when they scroll out of view.
//
//   list->itemTemplate = [](SceneObject* content) { return BuildFoodItem(content); };
//   list->onGetItemByIndex = [](ScrollList& l, int index) {
//       SceneObject* item = l.NewListItem();
//       item->GetComponent<FoodListItemModal>()->SetItemData(index);
//       return item;
//   };
//   list->SetListItemCount(19);
//
// A drag moves the list with the finger (stretching a little past either end); on release it
// coasts, slowing by decelerationRate, and once slower than snapVelocity glides onto the
// nearest item. Touching it stops it. Its own rectangle is the viewport: pictures outside are
// clipped, and its blank parts catch drags. Positions and distances are in canvas units.
#include <functional>
#include <vector>

#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiBehaviour.h"

class ScrollList : public UiBehaviour, public PointerHandler {
public:
    enum class Direction { Horizontal, Vertical };

    struct ShownItem {
        int index = 0;
        SceneObject* object = nullptr;
        float distance = 0.0f;   // centre offset from the list's centre along the index direction
    };

    Direction direction = Direction::Horizontal;
    float itemSize = 300.0f;   // distance between neighbouring items' centres
    bool inertia = true;
    float decelerationRate = 0.135f;   // part of the speed kept after one second of coasting
    float snapVelocity = 300.0f;       // units per second below which the list snaps
    float snapSpeed = 12.0f;           // settling rate (1/s)
    float elasticity = 0.55f;          // how far a drag stretches past an end (0: not at all)

    // Builds a new item under the content (called when no recycled one is free).
    std::function<SceneObject*(SceneObject* content)> itemTemplate;
    // The item for an index, or null for none.
    std::function<SceneObject*(ScrollList& list, int index)> onGetItemByIndex;

    void SetListItemCount(int count, bool resetPosition = true);
    int ItemCount() const { return _count; }
    // A recycled item (shown again) or a new one from itemTemplate; null without a template.
    SceneObject* NewListItem();
    // Asks onGetItemByIndex again for every shown index.
    void RefreshAllShownItems();

    // Centres an item at once.
    void MovePanelToItemIndex(int index);
    // Glides to an item.
    void SnapToItemIndex(int index);
    // The item nearest the centre now; -1 with no items.
    int GetNearestItemIndex() const;
    float GetItemDistance(int index) const;
    float DistanceFromCenter(const SceneObject* item) const;   // 0 when not shown
    int IndexOfItem(const SceneObject* item) const;            // -1 when not shown
    SceneObject* GetShownItemByIndex(int index) const;
    const std::vector<ShownItem>& ShownItems() const { return _shown; }

    // The list position: the index direction's offset of item 0's centre before the list centre
    // (index × itemSize centres item `index`).
    float ScrollPosition() const { return _position; }
    void SetScrollPosition(float position);
    float Velocity() const { return _velocity; }
    bool IsDragging() const { return _dragging; }
    // Coasting or gliding.
    bool IsMoving() const;
    SceneObject* Content() const { return _content; }

    void Awake() override;
    void Update() override;
    void OnDisable() override;

    bool WantsPointerEvent(PointerEventType type) const override;
    void OnPointerEvent(PointerEventType type, const PointerEventData& data) override;

private:
    float MaxPosition() const;
    float ViewLength() const;
    float Clamped(float p) const;
    void Recycle(SceneObject* item);
    void RefreshItems();

    SceneObject* _content = nullptr;
    int _count = 0;
    float _position = 0.0f;
    float _rawPosition = 0.0f;   // where the finger has taken it, before stretching
    float _previousPosition = 0.0f;
    float _velocity = 0.0f;
    bool _dragging = false;
    int _dragPointer = 0;
    int _snapTarget = -1;
    std::vector<ShownItem> _shown;
    std::vector<Handle<SceneObject>> _shownHandles;
    std::vector<Handle<SceneObject>> _pool;
};
