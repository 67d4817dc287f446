/*
 * Builds a short-lived picture next to a given control. Spawn() lays it out, and Start() sets off
 * the rise, the fade and the delayed destruction together, so the caller need not keep the
 * pointer.
 */
#include "game/ui/TapImage.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UiKit.h"

TapImage* TapImage::Spawn(SceneObject* parent, const RectTransform& like, glm::vec2 offset) {
    RectTransform* rect = UiKit::Node(NAME, parent, like.anchorMin, {0.5f, 0.5f}, {SIZE, SIZE},
                                      like.anchoredPosition + offset);
    rect->anchorMax = like.anchorMax;
    SceneObject* o = rect->GetSceneObject();
    // Otherwise the heart would catch taps meant for what lies under it.
    UiKit::Picture(o, "heart_5")->raycastTarget = false;
    return o->AddComponent<TapImage>();
}

void TapImage::Start() {
    auto* rect = GetComponent<RectTransform>();
    const float x = Random::Range(-SPREAD, SPREAD);
    if (rect) Tweens::AnchorPos(rect, rect->anchoredPosition + glm::vec2(x, RISE), LIFETIME);
    if (auto* image = GetComponent<Image>()) Tweens::Fade(image, 0.0f, LIFETIME);
    SceneObject::Destroy(GetSceneObject(), LIFETIME);
}
