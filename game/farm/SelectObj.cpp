/*
 * Handles the tap on a move marker. Moving dims this marker, destroys the other markers and the
 * overlays, closes the target banner if it is shown and gives the tile to the confirm dialog; no
 * map data changes here. DestroyUI removes the overlay button alone.
 */
#include "game/farm/SelectObj.h"

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "game/farm/ObjMovingConfirmModal.h"
#include "game/farm/ObjMovingSelectModal.h"
#include "game/farm/TileManager.h"
#include "game/ui/DialogKit.h"

namespace {
constexpr glm::vec4 kMarkerChosen{1.0f, 1.0f, 1.0f, 100.0f / 255.0f};
}   // namespace

void SelectObj::DestroyUI() {
    if (SceneObject* ui = _uiButton.Get()) SceneObject::Destroy(ui);
    _uiButton.Reset();
}

void SelectObj::Moving() {
    // This marker stays, dimmed, until the move is confirmed or cancelled; the rest go.
    TileManager::SetColor(GetSceneObject(), kMarkerChosen);
    for (SceneObject* ui : SceneObject::FindGameObjectsWithTag("SelectFarmUI")) SceneObject::Destroy(ui);
    for (SceneObject* marker : SceneObject::FindGameObjectsWithTag("SelectFarm"))
        if (marker != GetSceneObject()) SceneObject::Destroy(marker);
    // The tagged overlays are gone by now, so the handle is let go too.
    _uiButton.Reset();
    if (Modal* banner = DialogKit::Find(ObjMovingSelectModal::NAME); banner && banner->IsShown()) banner->Close(true);
    DialogKit::Open(ObjMovingConfirmModal::NAME);
    if (auto* confirm = DialogKit::Find<ObjMovingConfirmModal>(ObjMovingConfirmModal::NAME)) confirm->SetNextPosition(x, z);
}
