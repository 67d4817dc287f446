/*
 * Builds a picture with a label beside it, then moves, fades and destroys the pair. Spawn() leaves
 * the label empty, so the caller follows it with SetText(); Start() runs the animation and needs
 * no further calls.
 */
#include "game/ui/TapNumText.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiKit.h"

namespace {
// Null means no picture, which SetText() takes as the order to hide the image.
const char* SpriteOf(TapNumText::ImageType type) {
    switch (type) {
        case TapNumText::ImageType::Coin: return "coin_silver";
        case TapNumText::ImageType::Gold: return "coin_gold";
        case TapNumText::ImageType::Heart: return "heart";
        default: return nullptr;
    }
}
}   // namespace

TapNumText* TapNumText::Spawn(SceneObject* parent, const RectTransform& like, glm::vec2 offset) {
    RectTransform* rect = UiKit::Node(NAME, parent, like.anchorMin, {0.5f, 0.5f}, {220, 64}, like.anchoredPosition + offset);
    rect->anchorMax = like.anchorMax;
    SceneObject* o = rect->GetSceneObject();
    // Set on the group so that the pop-up as a whole lets taps through.
    o->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    auto* pop = o->AddComponent<TapNumText>();
    RectTransform* picture = UiKit::Node("Image", o, UiKit::LEFT, UiKit::LEFT, {56, 56}, {0, 0});
    pop->_image = UiKit::Picture(picture->GetSceneObject(), "coin_silver");
    pop->_image->raycastTarget = false;
    // The label starts at 60, 4 units past the 56-wide picture, and its 160 units end at the
    // node's full width of 220.
    RectTransform* label = UiKit::Node("Text", o, UiKit::LEFT, UiKit::LEFT, {160, 64}, {60, 0});
    pop->_text = UiKit::Label(label->GetSceneObject(), "", 40, TextAnchor::MiddleLeft);
    return pop;
}

void TapNumText::SetText(const std::string& text, ImageType image) {
    if (_text) _text->text = text;
    if (!_image) return;
    const char* sprite = SpriteOf(image);
    // Set on each call, so a later call with a picture brings back one hidden by None.
    _image->GetSceneObject()->SetActive(sprite != nullptr);
    if (sprite) _image->SetSprite(UIManager::ATLAS, sprite);
}

void TapNumText::Start() {
    auto* rect = GetComponent<RectTransform>();
    if (rect) Tweens::AnchorPos(rect, rect->anchoredPosition + glm::vec2(0, RISE), LIFETIME).SetEase(Ease::OutQuad);
    // InQuad starts slowly: at half the time only a quarter of the fade is done, which keeps the
    // number readable while it rises.
    if (auto* group = GetComponent<CanvasGroup>()) Tweens::Fade(group, 0.0f, LIFETIME).SetEase(Ease::InQuad);
    SceneObject::Destroy(GetSceneObject(), LIFETIME);
}
