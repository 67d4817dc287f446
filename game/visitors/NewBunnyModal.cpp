/*
 * Shows a card for one kind of bunny, with its picture drawn from the shared CharaList. Create
 * fills in the texts and picture for a kind, while OnEnable and OnDisable switch the CharaList
 * display on and off with the card. As long as it is enabled, a routine replays one sparkle image
 * at random places over the picture.
 */
#include "game/visitors/NewBunnyModal.h"

#include <string>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/bunnies/CharaList.h"
#include "game/core/GameManager.h"
#include "game/services/AudioManager.h"
#include "game/ui/DialogKit.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/UiKit.h"

using namespace UiKit;

NewBunnyModal* NewBunnyModal::Build() {
    DialogKit::Shell shell = DialogKit::Build(NAME, {600, 900});
    auto* modal = DialogKit::Attach<NewBunnyModal>(shell);
    SceneObject* frame = shell.frame;
    modal->_nameText = shell.title;
    SceneObject* icon = Node("Icon", frame, TOP, TOP, {300, 450}, {0, -100})->gameObject();
    modal->_icon = icon->AddComponent<RawImage>();
    modal->_icon->raycastTarget = false;
    modal->_kiraImage = Node("KiraImage", icon, CENTER, CENTER, {90, 90}, {0, 0})->gameObject();
    Picture(modal->_kiraImage, "kira")->raycastTarget = false;
    modal->_typeText = Paragraph(Node("TypeText", frame, TOP, TOP, {520, 60}, {0, -560})->gameObject(), "", 32,
                                 TextAnchor::MiddleCenter);
    SceneObject* food = Node("Food", frame, TOP, TOP, {520, 120}, {0, -630})->gameObject();
    Picture(Node("FoodIcon", food, LEFT, LEFT, {56, 56}, {30, 0})->gameObject(), "icon_food")->raycastTarget = false;
    modal->_foodText = Paragraph(Node("FoodText", food, LEFT, LEFT, {400, 120}, {100, 0})->gameObject(), "", 28,
                                 TextAnchor::MiddleLeft);
    SceneObject* ok = TextButton("OkButton", frame, BOTTOM, {0, 80}, {260, 90}, "button_green", "",
                                 [modal] { modal->Close(false); });
    modal->_okText = CaptionOf(ok);
    return modal;
}

// Sets the card to the given kind, which Kind() then reports. The list may be absent: the icon
// then gets texture 0, and the texts are filled all the same.
void NewBunnyModal::Create(int no) {
    _kind = no;
    _charaList = CharaList::InstanceOrNull();
    if (_icon) _icon->texture = _charaList ? _charaList->GetTexture(no) : 0;
    SetText(_nameText, GameManager::GetPlayerName(no));
    SetText(_typeText, GameManager::GetString("usa_type_" + std::to_string(no)));
    SetText(_foodText, GameManager::GetLikeFoodName(no));
    SetText(_okText, GameManager::GetString("ok_text"));
    if (_charaList) {
        _charaList->KillAll();
        _charaList->ShowDetail(no);
    }
    AudioManager::PlaySe("gacha_success", -1);
}

void NewBunnyModal::OnEnable() {
    Modal::OnEnable();
    CharaList::Show(true);
    // Fetched here as well as in Create, so neither method depends on the other having run first.
    _charaList = CharaList::InstanceOrNull();
    if (_charaList) _charaList->RotateAll();
    StartRoutine(Sparkle());
}

void NewBunnyModal::OnDisable() {
    CharaList::Show(false);
    Modal::OnDisable();
}

// Reuses a single image for all the sparkles: full size, shrink to nothing, wait, then again
// elsewhere. The shortest wait equals the half second of the shrink, so one sparkle is done before
// the next begins.
Routine NewBunnyModal::Sparkle() {
    for (;;) {
        if (SceneObject* kira = _kiraImage) {
            // The last shrink left the scale at 0, so it has to be set back before a new one can
            // be seen.
            kira->localScale = glm::vec3(1.0f);
            Tweens::Scale(kira, 0.0f, 0.5f).SetEase(Ease::InExpo);
            // Offsets from the icon's centre. The icon is 300 by 450, so x reaches its side edges
            // at 150 while y stays inside the 225 above and below.
            RectTransform::Of(kira)->anchoredPosition = {Random::Range(-150.0f, 150.0f), Random::Range(-150.0f, 180.0f)};
        }
        co_await WaitSeconds{Random::Range(0.5f, 2.0f)};
    }
}
