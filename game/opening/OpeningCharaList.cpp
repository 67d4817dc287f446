/*
 * Films the card's bunny with a studio of one slot: Awake builds kind 0 in it, and OnDestroy
 * releases it.
 */
#include "game/opening/OpeningCharaList.h"

#include "engine/core/SceneObject.h"
#include "game/bunnies/CharaList.h"
#include "game/core/GameManager.h"

void OpeningCharaList::Awake() { Create(0); }

void OpeningCharaList::OnDestroy() { _studio.Release(); }

void OpeningCharaList::Create(int type) {
    PreviewStudio::Setup setup;
    setup.model = GameManager::GetPlayerModelName(type);
    // Kinds stand 100 apart, kind 0 at -576 and kind 1 at -476, and the eye moves along with them.
    setup.table = {100.0f * float(type) - 576.0f, -5002.0f, 922.0f};
    setup.eye = {100.0f * float(type) - 576.4f, -4994.0f, 895.0f};
    setup.fitHeight = CharaList::SHOWN_HEIGHT;
    setup.animated = true;
    _studio.Build(0, GetSceneObject(), "Empty", setup);
    _studio.Rotate(0);
}
