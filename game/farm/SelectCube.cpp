/*
 * Moves a cube between its states through one setter, which keeps tag, colour and visible flag in
 * step. A tap marks this cube chosen, sets the others aside, closes the selection dialog and
 * passes the tile to the confirm dialog.
 */
#include "game/farm/SelectCube.h"

#include "game/farm/ClearingModals.h"
#include "game/farm/TileManager.h"
#include "game/progress/PlayerData.h"
#include "game/ui/DialogKit.h"

void SelectCube::SetState(const char* tag, glm::vec4 color, bool visible) {
    gameObject()->SetTag(tag);
    TileManager::SetColor(gameObject(), color);
    _isVisible = visible;
}

void SelectCube::Offer() { SetState("SelectCube", OFFERED_COLOR, true); }

void SelectCube::OnClick() {
    SetState("SelectCube", CHOSEN_COLOR, true);
    // Retagging the others as "Wall" takes them out of later searches for "SelectCube".
    for (SceneObject* o : SceneObject::FindGameObjectsWithTag("SelectCube"))
        if (auto* other = o->GetComponent<SelectCube>(); other && (other->x != x || other->z != z))
            other->SetState("Wall", ASIDE_COLOR, false);
    PlayerData* record = PlayerData::Instance();
    if (record->GetTutorialState() == 48) record->AddTutorialState();
    if (Modal* select = DialogKit::Find(ClearingSelectModal::NAME)) select->Close(true);
    if (auto* confirm = DialogKit::Find<ClearingConfirmModal>(ClearingConfirmModal::NAME)) confirm->Open(x, z);
}
