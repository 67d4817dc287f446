// TileManager: the farms' scene side (field models, overlays) and the placement markers.
#include <string>

#include "engine/content/ModelSpawner.h"
#include "engine/core/Layers.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/farm/FarmFollowUIController.h"
#include "game/farm/FloorPanel.h"
#include "game/farm/SelectFarm.h"
#include "game/farm/SelectObj.h"
#include "game/farm/TileManager.h"
#include "game/ui/UIManager.h"

namespace {
constexpr glm::vec3 kFieldPlace{-0.2f, 0, -2.7f};
constexpr float kFieldScale = 0.5f;
// The same step as from TileAnchor to TileCenter: for tile (4, 5) the anchor (12, 0, 15) becomes
// the centre (10.5, 0, 13.5).
constexpr glm::vec3 kMarkerPlace{-1.5f, 0, -1.5f};
constexpr float kDustSeconds = 2.0f;

SelectFarm* FarmOf(SceneObject* o) { return o && !o->IsDestroyed() ? o->GetComponent<SelectFarm>() : nullptr; }
}   // namespace

// A layer set by the scene wins. Otherwise it is taken from the UIManager and kept; while there is
// no UIManager the result is null and the next call tries again.
SceneObject* TileManager::CharaUI() {
    if (!_charaUI)
        if (UIManager* ui = UIManager::InstanceOrNull()) _charaUI = ui->_charaUICanvas;
    return _charaUI;
}

SceneObject* TileManager::CharaUI2() {
    if (!_charaUI2)
        if (UIManager* ui = UIManager::InstanceOrNull()) _charaUI2 = ui->_charaUI2Canvas;
    return _charaUI2;
}

// Placement markers also carry a SelectFarm component, but under the tag "SelectFarm", so a search
// by "Farm" does not take one for a real field.
SceneObject* TileManager::FindFarmField(int x, int z) {
    for (SceneObject* o : SceneObject::FindGameObjectsWithTag("Farm"))
        if (SelectFarm* farm = FarmOf(o); farm && farm->x == x && farm->z == z) return o;
    return nullptr;
}

// Builds the field as a child of the floor piece, with a bare object standing in when the model
// cannot be spawned. (x, z) must lie inside the grid, since the tile record is read for the
// overlay offset. Without an overlay layer the field is still made, just with no overlay.
SceneObject* TileManager::MakeFarmModel(SceneObject* floor, int x, int z, int foodType) {
    SceneObject* field = ModelSpawner::Spawn("Farm/hatake", floor);
    if (!field) field = SceneObject::Create("hatake", floor);
    field->localPosition = kFieldPlace;
    field->localScale = glm::vec3(kFieldScale);
    field->SetTag("Farm");
    if (IsTree(foodType)) Layers::SetLayerRecursively(field, "Env");   // its tree is scenery the follow camera sees through
    // The spawned model may already bring the component; adding a second one would leave two sets
    // of coordinates on the field.
    auto* farm = field->GetComponent<SelectFarm>();
    if (!farm) farm = field->AddComponent<SelectFarm>();
    farm->x = x;
    farm->z = z;
    farm->SetFoodType(foodType);
    if (SceneObject* layer = CharaUI()) {
        FarmFollowUIController* ui = FarmFollowUIController::Spawn(layer);
        ui->SetTarget(field);
        ui->SetOffset(GetFarmUIOffset(GetMapData(x, z)->floorRotate));
        ui->GetSceneObject()->SetAsLastSibling();   // drawn above the overlays made before it
    }
    return field;
}

// Without build the model appears at once and the walkable surface is left alone. With build the
// model comes from DelayCreateFarmObj after the dust.
void TileManager::CreateFarmObj(int x, int z, int foodType, bool build) {
    SceneObject* floor = FindFloor(x, z);
    if (!floor) return;
    if (!build) {
        MakeFarmModel(floor, x, z, foodType);
        return;
    }
    // A tree blocks walking from the moment it is planted, not only once it stands.
    if (IsTree(foodType)) {
        // Taking the floor off the NaviMesh layer has to come before the rebuild, or the tile
        // would stay walkable.
        floor->SetLayer(Layers::NameToLayer("Default"));
        BuildNavMesh();
    }
    StartRoutine(DelayCreateFarmObj(x, z, foodType));
}

Routine TileManager::DelayCreateFarmObj(int x, int z, int foodType) {
    SceneObject* floor = FindFloor(x, z);
    if (!floor) co_return;
    StartRoutine(DustEffect(floor, kDustSeconds));
    co_await WaitSeconds{kDustSeconds};
    // The farm may have been moved or removed while the dust flew.
    const MapData* tile = GetMapData(x, z);
    // The record must still hold a farm of the same kind, and no field may stand there yet. If the
    // farm was moved away during the two seconds, nothing is built; if ResetFarmColor has already
    // made the field, a second one is avoided.
    if (tile->type == MapData::TYPE_FARM && tile->foodType == foodType && !FindFarmField(x, z)) {
        MakeFarmModel(floor, x, z, foodType);
        BuildNavMesh();
    }
    co_await WaitSeconds{0.5f};
}

// Only build puts the floor back on the walkable layer. ResetFarmColor passes false, so a tile
// blocked by a tree stays blocked while its model is replaced.
void TileManager::DeleteFarmObj(int x, int z, bool build) {
    if (build)
        if (SceneObject* floor = FindFloor(x, z)) {
            StartRoutine(StartEffect("Particle/CFX3_Hit_SmokePuff", floor, 1.0f));
            floor->SetLayer(Layers::NameToLayer("NaviMesh"));
            BuildNavMesh();
        }
    if (SceneObject* field = FindFarmField(x, z)) {
        // The overlay hangs under the UI layer, not under the field, so it has to be removed
        // through the field's component before the field goes.
        field->GetComponent<SelectFarm>()->DestroyUI();
        SceneObject::Destroy(field);
    }
}

void TileManager::ResetFarmColor(int x, int z) {
    DeleteFarmObj(x, z, false);
    // A tile that no longer holds a farm just loses its model.
    if (const MapData* tile = FarmAt(x, z)) CreateFarmObj(x, z, tile->foodType, false);
}

// Each quarter turn takes (x, z) to (z, -x): (-1.2, 1.2) becomes (1.2, 1.2) for 1, then (1.2,
// -1.2) for 2 and (-1.2, -1.2) for 3. Other values count as unturned.
glm::vec3 TileManager::GetFarmUIOffset(int rotateType) {
    switch (rotateType) {
        case 1: return {1.2f, 0, 1.2f};
        case 2: return {1.2f, 0, -1.2f};
        case 3: return {-1.2f, 0, -1.2f};
        default: return {-1.2f, 0, 1.2f};
    }
}

void TileManager::ShowSelectFarm() { ShowFarm(true); }
void TileManager::ShowMovingSelectFarm() { ShowFarm(false); }

void TileManager::ShowFarm(bool isCreate) {
    // Markers from an earlier call go first, so a tile does not end up with two.
    DestroyAllSelectFarm();
    // A tree farm being moved may not go onto the home block.
    bool outsideHome = false;
    // Checked only when moving, where the remembered tile tells the kind of farm. For a new farm
    // no kind is passed in, so home tiles get markers too, and CanCreateFarm refuses a tree there.
    if (GameManager* game = GameManager::InstanceOrNull(); game && !isCreate)
        if (const MapData* moving = FarmAt(game->GetPrevMovingPosX(), game->GetPrevMovingPosZ()))
            outsideHome = IsTree(moving->foodType);
    SceneObject* layer = CharaUI2();
    for (SceneObject* floor : SceneObject::FindGameObjectsWithTag("Floor")) {
        auto* panel = floor->GetComponent<FloorPanel>();
        if (!panel || !IsCreateFarmFloor(panel->x, panel->z)) continue;
        if (outsideHome && !CanCreateTree(panel->x, panel->z)) continue;
        SceneObject* marker = ModelSpawner::Spawn("Farm/hatake_dummy", floor);
        if (!marker) marker = SceneObject::Create("hatake_dummy", floor);
        marker->localPosition = kMarkerPlace;
        marker->SetTag("SelectFarm");
        auto* select = marker->GetComponent<SelectFarm>();
        if (!select) select = marker->AddComponent<SelectFarm>();
        select->x = panel->x;
        select->z = panel->z;
        // Without the overlay layer the marker still stands, only without its button.
        if (!layer) continue;
        FarmFollowUIController* ui = FarmFollowUIController::Spawn(layer);
        ui->GetSceneObject()->SetTag("SelectFarmUI");
        if (isCreate) ui->SetCreateMode();
        else ui->SetMovingMode();
        ui->SetTarget(marker);
    }
}

// Markers hang under floor pieces and their overlays under the UI layer, so destroying one does
// not remove the other; each has its own tag.
void TileManager::DestroyAllSelectFarm() {
    for (const char* tag : {"SelectFarm", "SelectFarmUI"})
        for (SceneObject* o : SceneObject::FindGameObjectsWithTag(tag)) SceneObject::Destroy(o);
}

// Goes through markers, then fields, then objects, and returns the first live overlay on the tile.
// A match whose overlay is missing or destroyed does not end the search.
RectTransform* TileManager::FindTileOverlay(int x, int z) {
    auto overlay = [](const Handle<SceneObject>& button) {
        SceneObject* ui = button.Get();
        return ui && !ui->IsDestroyed() ? ui->GetComponent<RectTransform>() : nullptr;
    };
    for (const char* tag : {"SelectFarm", "Farm", "Obj"})
        for (SceneObject* o : SceneObject::FindGameObjectsWithTag(tag)) {
            if (SelectFarm* farm = FarmOf(o); farm && farm->x == x && farm->z == z)
                if (RectTransform* rect = overlay(farm->_uiButton)) return rect;
            if (auto* obj = o->IsDestroyed() ? nullptr : o->GetComponent<SelectObj>(); obj && obj->x == x && obj->z == z)
                if (RectTransform* rect = overlay(obj->_uiButton)) return rect;
        }
    return nullptr;
}
