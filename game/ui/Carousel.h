#pragma once
// The look the game's snapping carousels share (foods, bunnies): the centred card full size,
// its neighbours smaller the farther they stand from the centre.
#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/ScrollList.h"

namespace Carousel {
// The scale of a card whose centre stands `distance` canvas units from the list's centre.
inline float Scale(float distance) { return std::clamp(1.0f - std::abs(distance) / 700.0f, 0.4f, 1.0f); }

// Scales the content root (`_contentRootObj`) of every shown card that carries an Item.
template <class Item>
void ScaleShownItems(const ScrollList* list) {
    if (!list) return;
    for (const ScrollList::ShownItem& shown : list->ShownItems())
        if (auto* item = shown.object->GetComponent<Item>(); item && item->_contentRootObj) {
            const float s = Scale(shown.distance);
            item->_contentRootObj->localScale = {s, s, 1.0f};
        }
}
}   // namespace Carousel
