// TileManager: decorative objects (record and scene sides) and their placement markers.
#include <string>

#include "assets/models/ObjectModels.h"
#include "engine/content/ModelSpawner.h"
#include "engine/platform/DeviceClock.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/farm/FloorPanel.h"
#include "game/farm/ObjFollowUIController.h"
#include "game/farm/SelectObj.h"
#include "game/farm/TileManager.h"
#include "game/progress/PlayerData.h"
#include "game/ui/Spinner.h"

namespace {
// The same local offset serves object models and placement markers, so a marker stands exactly
// where the object will.
constexpr glm::vec3 kOnTile{-1.5f, 0, -1.5f};   // the tile centre on its floor piece
constexpr float kPoofSeconds = 2.0f;

// Kinds run from 0 to OBJ_SIZE - 1. The -1 that ClearObj writes fails here, so a cleared tile
// never counts as holding an object.
bool KnownKind(int objType) { return objType >= 0 && objType < Config::OBJ_SIZE; }

// Gives null for a null or destroyed scene object and for one without the component, so callers
// can test the result alone.
SelectObj* ObjOf(SceneObject* o) { return o && !o->IsDestroyed() ? o->GetComponent<SelectObj>() : nullptr; }

// The object's state on a tile; the floor's own fields stay.
void ClearObj(MapData& tile) {
    tile.type = MapData::TYPE_CLEARED;
    tile.objType = -1;
    tile.createTime = 0;
    tile.foodType = -1;
    tile.reapTime = 0;
}

// Called after a tile has changed. The cached counts of placed objects go first, because they were
// worked out from the tiles as they stood before.
void Saved() {
    PlayerData* record = PlayerData::Instance();
    record->ClearDeployObjNumCache();
    record->Save();
}
}   // namespace

// Null unless the tile exists, is of the object type and carries a known kind. The pointer leads
// into the map data itself, so writing through it changes the tile.
MapData* TileManager::ObjAt(int x, int z) {
    MapData* tile = GetMapData(x, z);
    return tile && tile->type == MapData::TYPE_OBJ && KnownKind(tile->objType) ? tile : nullptr;
}

// Writes the record only; the model comes from CreateObjObj. The checks all run before the first
// write, so a refusal leaves the tile untouched, and the kind is checked before it is used to ask
// for a count.
bool TileManager::CreateObj(int x, int z, int objType) {
    if (!KnownKind(objType) || !IsCreateFarmFloor(x, z) || PlayerData::Instance()->GetObjNum(objType) <= 0) return false;
    MapData& tile = *GetMapData(x, z);
    // Clearing first resets foodType and reapTime too, so nothing the tile held before is carried
    // into the object's record.
    ClearObj(tile);
    tile.type = MapData::TYPE_OBJ;
    tile.objType = objType;
    tile.createTime = int32_t(DeviceClock::NowUtcMs() / 1000);
    StoreTile(x, z);
    Saved();
    return true;
}

bool TileManager::DestroyObj(int x, int z) {
    if (!ObjAt(x, z)) return false;
    ClearObj(*GetMapData(x, z));
    StoreTile(x, z);
    // Without a built scene only the record changes.
    if (_built) DeleteObjObj(x, z, true);
    Saved();   // the owned count stays: the object is back in stock
    return true;
}

// Both ends are checked before either tile is written. The target is filled and stored first, then
// the source is cleared.
bool TileManager::MovingObj(int prevX, int prevZ, int nextX, int nextZ) {
    MapData* from = ObjAt(prevX, prevZ);
    if (!from || !IsCreateFarmFloor(nextX, nextZ)) return false;
    MapData& to = *GetMapData(nextX, nextZ);
    to.type = from->type;
    to.objType = from->objType;
    to.createTime = from->createTime;   // placed first then, wherever it stands now
    StoreTile(nextX, nextZ);
    // Copied out now because ClearObj sets the kind to -1 through the same pointer, and the scene
    // side below still needs it.
    const int objType = from->objType;
    ClearObj(*from);
    StoreTile(prevX, prevZ);
    if (_built) {
        // The old model goes at once and without dust, while the new one appears only after the
        // poof, so for about two seconds neither tile shows it.
        DeleteObjObj(prevX, prevZ, false);
        CreateObjObj(nextX, nextZ, objType);
    }
    Saved();
    return true;
}

// Markers carry SelectObj with coordinates as well, but they are tagged SelectFarm, so this search
// finds placed objects only.
SceneObject* TileManager::FindObj(int x, int z) {
    for (SceneObject* o : SceneObject::FindGameObjectsWithTag("Obj"))
        if (SelectObj* obj = ObjOf(o); obj && obj->x == x && obj->z == z) return o;
    return nullptr;
}

SceneObject* TileManager::MakeObjModel(SceneObject* floor, int x, int z, int objType) {
    SceneObject* model = ModelSpawner::Spawn(ObjectModels::PathOf(objType), floor);
    // A model that cannot be spawned is replaced by an empty object, so the tile can still be
    // found by FindObj and removed.
    if (!model) model = SceneObject::Create("obj", floor);
    model->localPosition = kOnTile;
    model->SetTag("Obj");
    auto* obj = model->GetComponent<SelectObj>();
    // Added only when the spawned model does not bring the component itself.
    if (!obj) obj = model->AddComponent<SelectObj>();
    obj->x = x;
    obj->z = z;
    obj->_objType = objType;
    // The follow UI is spawned on its own layer, not under the model. Without that layer the
    // object simply stands without it.
    if (SceneObject* layer = CharaUI()) {
        ObjFollowUIController* ui = ObjFollowUIController::Spawn(layer);
        ui->SetTarget(model);
        ui->_x = x;
        ui->_z = z;
    }
    return model;
}

void TileManager::CreateObjObj(int x, int z, int objType) {
    if (KnownKind(objType)) StartRoutine(DelayCreateObjObj(x, z, objType));
}

// The arguments are taken by value because the routine goes on long after its caller has returned.
Routine TileManager::DelayCreateObjObj(int x, int z, int objType) {
    SceneObject* floor = FindFloor(x, z);
    if (!floor) co_return;
    StartRoutine(StartEffect("Particle/CFX_MagicPoof", floor, kPoofSeconds));
    co_await WaitSeconds{kPoofSeconds};
    // The object may have been moved or removed while the poof played.
    const MapData* tile = ObjAt(x, z);
    // Say an object moves from A to B during A's poof: A's routine finds no object in the record
    // and makes nothing, and B's makes the model. FindObj covers two routines waiting on one tile
    // with the same kind, where the second would add a second model. The floor is looked up again
    // since the old pointer may not outlive the wait.
    if (tile && tile->objType == objType && !FindObj(x, z))
        if (SceneObject* still = FindFloor(x, z)) MakeObjModel(still, x, z, objType);
}

void TileManager::DeleteObjObj(int x, int z, bool isShowEffect) {
    if (isShowEffect)
        if (SceneObject* floor = FindFloor(x, z)) StartRoutine(DustEffect(floor, 1.0f));
    if (SceneObject* model = FindObj(x, z)) {
        // Done while the component is still there, because the UI hangs on another layer and is
        // not a child of the model.
        model->GetComponent<SelectObj>()->DestroyUI();
        SceneObject::Destroy(model);
    }
}

void TileManager::ShowSelectObj(int objType) { ShowObj(true, objType); }
void TileManager::ShowMovingSelectObj() { ShowObj(false, -1); }

// Puts a marker on each floor piece that can take an object. Old markers are cleared first, so
// calling this twice does not stack them.
void TileManager::ShowObj(bool isCreate, int objType) {
    DestroyAllSelectFarm();
    SceneObject* layer = CharaUI2();
    for (SceneObject* floor : SceneObject::FindGameObjectsWithTag("Floor")) {
        auto* panel = floor->GetComponent<FloorPanel>();
        if (!panel || !IsCreateFarmFloor(panel->x, panel->z)) continue;
        SceneObject* marker = ModelSpawner::Spawn("Farm/obj_dummy", floor);
        if (!marker) marker = SceneObject::Create("obj_dummy", floor);
        marker->localPosition = kOnTile;
        marker->SetTag("SelectFarm");
        if (SceneObject* star = marker->FindChild("Star")) star->AddComponent<Spinner>();
        auto* select = marker->GetComponent<SelectObj>();
        if (!select) select = marker->AddComponent<SelectObj>();
        select->x = panel->x;
        select->z = panel->z;
        // For a move this is -1: the marker then names no kind.
        select->_objType = objType;
        // With no UI layer the marker still stands, only without its buttons.
        if (!layer) continue;
        ObjFollowUIController* ui = ObjFollowUIController::Spawn(layer);
        ui->GetSceneObject()->SetTag("SelectFarmUI");
        if (isCreate) ui->SetCreateMode(panel->x, panel->z, objType);
        else ui->SetMovingMode();
        ui->SetTarget(marker);
    }
}
