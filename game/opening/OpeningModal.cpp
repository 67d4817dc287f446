/*
 * Fills the card once when it starts, keeps a sparkle going in a routine of its own, and loads the
 * farm on Next. The picture comes from the OpeningCharaList, the texts from GameManager for the
 * one kind KIND.
 */
#include "game/opening/OpeningModal.h"

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Screen.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/FarmScene.h"
#include "game/core/GameManager.h"
#include "game/opening/OpeningCharaList.h"
#include "game/services/AudioManager.h"
#include "game/ui/UiKit.h"

std::string OpeningModal::GetLikeFoodName(int type) { return GameManager::GetLikeFoodName(type); }

void OpeningModal::Start() {
    // Holds the screen upright by its flags alone; the permissions kept in the player record are
    // not changed.
    Screen::autorotateToPortrait = true;
    Screen::autorotateToLandscapeLeft = false;
    Screen::autorotateToLandscapeRight = false;
    StartRoutine(kira());
    if (_charaList) {
        // Switched on before the texture is read, because the studio's picture is built in that
        // object's Awake.
        _charaList->GetSceneObject()->SetActive(true);
        if (_icon) _icon->texture = _charaList->GetTexture();
    }
    UiKit::SetText(_nameText, GameManager::GetString("op_text_0"));
    UiKit::SetText(_typeText, GameManager::GetString("usa_type_" + std::to_string(KIND)));
    UiKit::SetText(_foodText, GetLikeFoodName(KIND));
    UiKit::SetText(_okText, GameManager::GetString("op_text_1"));
    AudioManager::PlaySe("gacha_success", -1);
}

Routine OpeningModal::kira() {
    if (!_kiraImage) co_return;
    SceneObject* sparkle = _kiraImage->GetSceneObject();
    auto* rect = sparkle->GetComponent<RectTransform>();
    // Each turn starts at full size in a new place and shrinks to nothing in 0.5 seconds. The
    // shortest wait is also 0.5, so a turn does not cut the shrinking short.
    while (true) {
        sparkle->localScale = glm::vec3(1.0f);
        Tweens::Scale(sparkle, 0.0f, 0.5f).SetEase(Ease::InExpo);
        const glm::vec2 at{Random::Range(-150.0f, 150.0f), Random::Range(-150.0f, 180.0f)};
        if (rect) rect->anchoredPosition = at;
        else sparkle->localPosition = glm::vec3(at, 0.0f);
        co_await WaitSeconds{Random::Range(0.5f, 2.0f)};
    }
}

void OpeningModal::Next() {
    if (_leaving) return;   // one press loads the farm once
    _leaving = true;
    // The indicator goes up before the load is asked for.
    if (_loading) _loading->SetActive(true);
    SceneManager::LoadScene(FarmScene::NAME);
}
