/*
 * Keeps the island's tiles in _mapData and holds that array, the player record and the scene in
 * step. Awake loads or draws the tiles, then spawns floors, buildings, farms, walls and bait. A
 * farm change checks first, edits the tile, copies it to the record with StoreTile and then saves,
 * though LvupFarm leaves the save to its caller; models are touched only once _built is set.
 * Growth is not ticked: stock and timers are worked out from reapTime and the clock whenever they
 * are asked for.
 */
#include "game/farm/TileManager.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>
#include <set>
#include <tuple>

#include "engine/content/ModelSpawner.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/nav/NavSurface.h"
#include "engine/platform/DeviceClock.h"
#include "engine/render/Effects.h"
#include "engine/render/MeshRenderer.h"
#include "game/bunnies/Bait.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/core/UnixTime.h"
#include "game/farm/FloorPanel.h"
#include "game/farm/SelectCube.h"
#include "game/progress/PlayerData.h"

namespace {
const char* const kEnvNames[19] = {
    "Prefabs/SM_Env_Bush_01",  "Prefabs/SM_Env_Bush_02",    "Prefabs/SM_Env_Bush_03",     "Prefabs/SM_Env_Bush_04",
    "Prefabs/SM_Env_Rock_01",  "Prefabs/SM_Env_Rock_05",    "Prefabs/SM_Env_Rock_012",    "Prefabs/SM_Env_Rock_011",
    "Prefabs/SM_Env_Tree_01",  "Prefabs/SM_Env_Tree_02",    "Prefabs/SM_Env_Tree_03",     "Prefabs/SM_Env_Tree_04",
    "Prefabs/SM_Env_Tree_05",  "Prefabs/SM_Env_Tree_06",    "Prefabs/SM_Env_Tree_07",     "Prefabs/SM_Env_Tree_08",
    "Prefabs/SM_Env_Tree_015", "Prefabs/SM_Env_TreeLog_01", "Prefabs/SM_Env_TreeStump_01"};

glm::quat Yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }

// Minutes one unit of the food kind takes to grow.
int64_t UnitMinutes(int foodType) { return Config::FOOD_UNLOCK_LV[size_t(foodType)]; }

// UnitMinutes indexes its table without a check, so a tile must pass this test before its kind is
// used there. FarmAt and the growth getters apply it for their callers.
bool IsFarm(const MapData& tile) {
    return tile.type == MapData::TYPE_FARM && tile.foodType >= 0 && tile.foodType < Config::FOOD_SIZE;
}

// Milliseconds grown since the last reap. A clock set back behind it counts as none, so a stock
// never goes negative and a timer never fills past its start.
int64_t GrownMs(const MapData& tile, int64_t nowMs) {
    return std::max<int64_t>(0, nowMs - static_cast<int64_t>(tile.reapTime));
}

// The farm's state on a tile; the floor's own fields stay.
void ClearFarm(MapData& tile) {
    tile.type = MapData::TYPE_CLEARED;
    tile.reapTime = 0;
    tile.lv = 1;
    tile.foodType = -1;
    tile.createTime = 0;
}
}   // namespace

void TileManager::Awake() { BuildIsland(); }

// A negative amount is spending. With no GameManager the amount goes straight to the record.
void TileManager::PaySilver(int64_t amount) {
    if (GameManager* game = GameManager::InstanceOrNull()) game->ShowSilver(amount, 1.0f);
    else PlayerData::Instance()->AddSilver(amount);
}

void TileManager::SetColor(SceneObject* object, glm::vec4 color) {
    std::vector<MeshRenderer*> renderers;
    object->GetComponentsInChildren<MeshRenderer>(renderers, true);
    for (MeshRenderer* r : renderers) r->color = color;
}

// Null off the grid, so neighbour loops can probe past the edge without their own range checks.
// The pointer leads into _mapData itself: a write through it changes the tile but not the record
// until StoreTile is called.
MapData* TileManager::GetMapData(int x, int z) {
    if (x < 0 || x >= TILE_ROW_NUM || z < 0 || z >= TILE_ROW_NUM) return nullptr;
    return &_mapData[size_t(x)][size_t(z)];
}

// Decides where a kind may be built and whether its floor can be walked on. SelectFarm has
// separate lists for the models, and they differ: 14 gets a tree model there but is not a tree
// here.
bool TileManager::IsTree(int foodType) {
    switch (foodType) {
        case 5:
        case 6:
        case 8:
        case 13:
        case 17:
        case 18: return true;
        default: return false;
    }
}

// Trees are kept out of the middle block, 8 to 12 on both axes: (10, 12) is refused, while (9, 7)
// is allowed because its z lies below 8.
bool TileManager::CanCreateTree(int x, int z) { return x < 8 || x > 12 || z < 8 || z > 12; }

std::string TileManager::GetEnvName() { return kEnvNames[Random::Range(0, 19)]; }

// Names the fixed models and scenery that the island build spawns. Farm, object and effect models
// are not in this list.
std::vector<std::string> TileManager::ModelPaths() {
    std::vector<std::string> paths{"Floor/SM_Env_FloorTile_01",     "Floor/SM_Env_FloorTile_02", "Floor/SM_Env_FloorTile_03",
                                   "SM_Bld_House_TopRoomSmall_02",  "Prefabs/SM_Bld_Fence_02",   "SelectCube",
                                   "Prefabs/SM_Prop_StoneBlock_01", "Prefabs/SM_UI_Star_01",     "SM_Env_CampFire_01"};
    paths.insert(paths.end(), std::begin(kEnvNames), std::end(kEnvNames));
    return paths;
}

void TileManager::LoadMapData() {
    PlayerData* record = PlayerData::Instance();
    // A new island is drawn only when initFlg is set and none has been drawn yet; every other
    // start reads the record.
    if (!record->initFlg || record->islandDrawn) {
        for (int x = 0; x < TILE_ROW_NUM; ++x)
            for (int z = 0; z < TILE_ROW_NUM; ++z) {
                // A missing entry (a damaged record) becomes an uncleared bush rather than a hole.
                auto saved = record->GetMapData(x, z);
                MapData tile = saved ? *saved : MapData{};
                // The coordinates come from the loop and not from the saved entry, because floors,
                // walls and fences are placed by tile.x and tile.z; an entry with wrong ones would
                // put them on another tile.
                tile.x = x, tile.z = z;
                if (tile.HasUnknownFarm()) {
                    // Shown as cleared land; the entry is rewritten only when the player builds here.
                    Log::Line("TileManager: tile " + std::to_string(x) + "," + std::to_string(z) + " holds a farm of kind " +
                              std::to_string(tile.foodType) + " at level " + std::to_string(tile.lv) +
                              ", shown as cleared land");
                    ClearFarm(tile);
                    tile.Mend();
                }
                if (tile.HasUnknownObj()) {
                    Log::Line("TileManager: tile " + std::to_string(x) + "," + std::to_string(z) +
                              " holds an object of kind " + std::to_string(tile.objType) + ", shown as cleared land");
                    tile.type = MapData::TYPE_CLEARED;
                    tile.objType = -1;
                    tile.createTime = 0;
                    tile.Mend();
                }
                _mapData[size_t(x)][size_t(z)] = tile;
            }
        // The island the opening drew is written now, as if it had been drawn here.
        if (record->initFlg && _saveNewIsland) record->Save();
        return;
    }
    for (int x = 0; x < TILE_ROW_NUM; ++x)
        for (int z = 0; z < TILE_ROW_NUM; ++z) {
            MapData tile;
            tile.x = x;
            tile.z = z;
            // The tile reaches from -3 to 0 on both axes, so -1.5 is its middle and the scenery
            // stands at most 0.3 off it on each axis.
            tile.objx = Random::Range(-1.8f, -1.2f);
            tile.objz = Random::Range(-1.8f, -1.2f);
            tile.rotationy = Random::Range(0, 360);
            // The upper bound is left out for whole numbers, so this gives 1 to 3, matching the
            // three floor models; the turn below gives 0 to 3 quarter turns.
            tile.floorType = Random::Range(1, 4);
            tile.floorRotate = (x == HOUSE_X && z == HOUSE_Z) ? 0 : Random::Range(0, 4);
            if (IsHome(x, z)) {
                tile.name = "";
                tile.type = MapData::TYPE_CLEARED;
            } else if (x == 9 && z == 7) {
                tile.name = "Prefabs/SM_Env_Rock_01";
            } else if ((x == 10 && z == 7) || (x == 11 && z == 7) || (x == 10 && z == 13)) {
                tile.name = "Prefabs/SM_Env_TreeLog_01";
            } else {
                tile.name = GetEnvName();
            }
            tile.reapTime = 0;
            tile.lv = 0;
            tile.foodType = -1;
            tile.objType = -1;
            tile.createTime = 0;
            _mapData[size_t(x)][size_t(z)] = tile;
            record->SetMapData(x, z, tile);
        }
    // Set even when nothing is saved below, so a later load with this record reads the same island
    // instead of drawing another one.
    record->islandDrawn = true;
    if (_saveNewIsland) record->Save();
}

SceneObject* TileManager::SpawnFloor(const MapData& tile) {
    glm::vec3 position = TileAnchor(tile.x, tile.z);
    // The floor turns about its corner, which would swing it off its tile, so the position is
    // shifted to bring it back. With one quarter turn the square that covered -3 to 0 in z lands
    // on 0 to 3, and moving it by -3 puts it in place again.
    switch (tile.floorRotate) {
        case 1: position.z -= 3; break;
        case 2: position.x -= 3, position.z -= 3; break;
        case 3: position.x -= 3; break;
        default: break;
    }
    SceneObject* floor = ModelSpawner::Spawn("Floor/SM_Env_FloorTile_0" + std::to_string(tile.floorType), GetSceneObject());
    // A bare object stands in for a model that fails to load, so the tile still has a tagged floor
    // with a panel for FindFloor and a parent for whatever stands on it.
    if (!floor) floor = SceneObject::Create("Floor", GetSceneObject());
    floor->SetPosition(position);
    floor->SetRotation(Yaw(90.0f * float(tile.floorRotate)));
    floor->SetTag("Floor");
    auto* panel = floor->GetComponent<FloorPanel>();
    if (!panel) panel = floor->AddComponent<FloorPanel>();
    panel->x = tile.x;
    panel->z = tile.z;
    return floor;
}

void TileManager::SpawnOnFloor(const std::string& path, SceneObject* floor, glm::vec3 local, float yawDegrees) {
    SceneObject* object = ModelSpawner::Spawn(path, floor);
    if (!object) return;
    Layers::SetLayerRecursively(object, "Env");   // scenery the follow camera sees through
    object->localPosition = local;
    object->localRotation = Yaw(yawDegrees);
}

void TileManager::BuildIsland() {
    LoadMapData();
    const int naviLayer = Layers::NameToLayer("NaviMesh");
    for (int x = 0; x < TILE_ROW_NUM; ++x)
        for (int z = 0; z < TILE_ROW_NUM; ++z) {
            const MapData& t = _mapData[size_t(x)][size_t(z)];
            SceneObject* floor = SpawnFloor(t);
            // The house tile gets its floor and the house and nothing else; the jump past the rest
            // also keeps its floor off the walkable layer.
            if (x == HOUSE_X && z == HOUSE_Z) {
                SceneObject* house = ModelSpawner::Spawn("SM_Bld_House_TopRoomSmall_02", floor);
                if (house) {
                    Layers::SetLayerRecursively(house, "Env");
                    house->localPosition = {t.objx, 0, t.objz};
                    house->SetRotation(Yaw(-90.0f));
                    _house = house->GetHandle();
                }
                continue;
            }
            // The tile in front of the house stays bare, and its floor is not put on the walkable
            // layer here.
            if (x == FRONT_X && z == FRONT_Z) continue;
            bool treeFarm = t.type == MapData::TYPE_FARM && IsTree(t.foodType);
            if (IsUsable(t) && !treeFarm) {
                floor->SetLayer(naviLayer);
                if (t.type == MapData::TYPE_FARM) CreateFarmObj(x, z, t.foodType, false);
                if (t.type == MapData::TYPE_OBJ) CreateObjObj(x, z, t.objType);   // after the poof, as when placed
            } else if (t.type == MapData::TYPE_UNCLEARED) {
                SpawnOnFloor(t.name, floor, {t.objx, 0, t.objz}, float(t.rotationy));
            } else if (treeFarm) {
                CreateFarmObj(x, z, t.foodType, false);   // its floor stays off the walkable layer
            }
        }
    // From here on a farm change also changes models. Before this point CreateFarm and the others
    // only edit the data, and the loop above draws the result; drawing in both places would double
    // the models.
    _built = true;
    // Built after the loop, since the floors must have their layers before the walkable surface is
    // worked out.
    BuildNavMesh();
    CreateWall();
    CreateBait();
    PlayerData* record = PlayerData::Instance();
    if (record->IsInstalledHuntCustom(0))
        if (SceneObject* fire = ModelSpawner::Spawn("SM_Env_CampFire_01")) fire->SetPosition({94, 1.1f, 31});
    SceneObject* stand = ModelSpawner::Spawn(record->IsInstalledHuntCustom(1) ? "Prefabs/SM_UI_Star_01"
                                                                              : "Prefabs/SM_Prop_StoneBlock_01");
    if (stand) {
        stand->SetPosition({90.19f, 0.69f, 26.97f});
        stand->SetTag("HuntStand");
    }
}

void TileManager::BuildNavMesh() {
    if (auto* surface = GetComponent<NavSurface>()) surface->BuildNavMesh();
}

void TileManager::DeleteWall() {
    // Selection cubes change between the tags "SelectCube" and "Wall" as they are offered or set
    // aside, so both must be searched to catch them all.
    for (const char* tag : {"SelectCube", "Wall", "EndWall"})
        for (SceneObject* o : SceneObject::FindGameObjectsWithTag(tag)) SceneObject::Destroy(o);
}

void TileManager::CreateWall() {
    // Everything is cleared and rebuilt from the tile types, so this can be called again after any
    // tile changes without leaving doubles.
    DeleteWall();
    for (SceneObject* o : SceneObject::FindGameObjectsWithTag("Fence")) SceneObject::Destroy(o);
    std::set<std::string> cubed;
    // The two arrays are read in pairs and give the four side neighbours; diagonal tiles do not
    // count as bordering.
    const int dx[4] = {1, 0, 0, -1}, dz[4] = {0, 1, -1, 0};
    for (int x = 0; x < TILE_ROW_NUM; ++x)
        for (int z = 0; z < TILE_ROW_NUM; ++z) {
            if (!IsUsable(_mapData[size_t(x)][size_t(z)])) continue;
            for (int i = 0; i < 4; ++i) {
                MapData* n = GetMapData(x + dx[i], z + dz[i]);
                if (!n || n->type != MapData::TYPE_UNCLEARED) continue;
                std::string key = "x" + std::to_string(n->x) + "z" + std::to_string(n->z);
                // An uncleared tile can border several usable ones but gets one cube. If (4, 5)
                // and (5, 4) are both usable, (5, 5) is reached twice, and the second insert of
                // "x5z5" fails.
                if (cubed.insert(key).second) CreateSelectCube(n->x, n->z);
            }
            CreateFence(x, z);
        }
}

SceneObject* TileManager::SpawnCube(int x, int z, glm::vec4 color, const char* tag) {
    SceneObject* cube = ModelSpawner::Spawn("SelectCube", GetSceneObject());
    // Without the model the cube is an empty object that still carries its place and tag, so
    // DeleteWall finds it.
    if (!cube) cube = SceneObject::Create("SelectCube", GetSceneObject());
    cube->SetPosition(TileCenter(x, z) + glm::vec3(0, 3, 0));
    SetColor(cube, color);
    cube->SetTag(tag);
    return cube;
}

void TileManager::CreateSelectCube(int x, int z) {
    SceneObject* cube = SpawnCube(x, z, {0, 0, 1, 0}, "Wall");   // invisible until the clearing offers it
    // The spawned model may already bring the component; a second one would leave two sets of
    // coordinates on one cube.
    auto* select = cube->GetComponent<SelectCube>();
    if (!select) select = cube->AddComponent<SelectCube>();
    select->x = x;
    select->z = z;
}

void TileManager::CreateFence(int x, int z) {
    struct Side {
        int nx, nz;
        glm::vec3 position;
        float yaw;
    };
    // The tile covers 3 units back from this corner. For tile (10, 10) the corner is (30, 30), so
    // the fences across x stand at 27 and 30, both at z 28.5, and the fences across z stand at 30
    // and 27, both at x 28.5.
    const float fx = 3.0f * x, fz = 3.0f * z;
    const Side sides[4] = {{x - 1, z, {fx - 3, 0, fz - 1.5f}, 90},
                           {x + 1, z, {fx, 0, fz - 1.5f}, 90},
                           {x, z + 1, {fx - 1.5f, 0, fz}, 0},
                           {x, z - 1, {fx - 1.5f, 0, fz - 3}, 0}};
    for (const Side& side : sides) {
        MapData* n = GetMapData(side.nx, side.nz);
        // No fence between two tiles that are both out of the uncleared state. One goes up only
        // toward uncleared land or the island's edge.
        if (n && n->type != MapData::TYPE_UNCLEARED) continue;
        if (SceneObject* fence = ModelSpawner::Spawn("Prefabs/SM_Bld_Fence_02", GetSceneObject())) {
            fence->SetPosition(side.position);
            fence->SetRotation(Yaw(side.yaw));
            fence->localScale = glm::vec3(1.8f);
            fence->SetTag("Fence");
        }
        // A neighbour on the island already has its cube from CreateWall. Past the edge an end
        // wall is added instead; such a place touches just one island tile, so it cannot be made
        // twice.
        if (n) continue;
        SpawnCube(side.nx, side.nz, {0, 1, 0, float(PlayerData::Instance()->ButtonAlpha()) / 255.0f}, "EndWall");
    }
}

void TileManager::EmmissionOn() {
    if (_pointLight) _pointLight->SetActive(true);
    if (_lampostParticle) _lampostParticle->SetActive(true);
}

void TileManager::EmmissionOff() {
    if (_pointLight) _pointLight->SetActive(false);
    if (_lampostParticle) _lampostParticle->SetActive(false);
}

// The pointers lead into _mapData, so they show later edits, and sorting the list leaves the tiles
// where they are.
std::vector<MapData*> TileManager::FarmTiles() {
    std::vector<MapData*> farms;
    for (auto& column : _mapData)
        for (auto& tile : column)
            if (tile.type == MapData::TYPE_FARM) farms.push_back(&tile);
    return farms;
}

// The farm that comes just before (x, z) when the farms are put in order of making, oldest first
// or newest first; none when (x, z) comes first. Farms made at the same second go by tile, so
// browsing either way passes every farm once.
std::optional<MapData> TileManager::FarmBefore(int x, int z, bool newestFirst) {
    auto farms = FarmTiles();
    std::sort(farms.begin(), farms.end(), [newestFirst](auto* a, auto* b) {
        // Tile coordinates break ties in createTime, which gives every farm a fixed place in the
        // order.
        auto key = [](const MapData* t) { return std::tuple(t->createTime, t->x, t->z); };
        return newestFirst ? key(b) < key(a) : key(a) < key(b);
    });
    // Walks the sorted list one step behind. For farms made at 100, 200 and 300, asking from the
    // one at 200 gives 100 when oldest come first and 300 when newest come first. A tile that
    // holds no farm gives none.
    MapData* last = nullptr;
    for (MapData* f : farms) {
        if (f->x == x && f->z == z) return last ? std::optional<MapData>(*last) : std::nullopt;
        last = f;
    }
    return std::nullopt;
}

std::optional<MapData> TileManager::GetPrevFarmMapData(int x, int z) { return FarmBefore(x, z, false); }

// The order is reversed, so the farm just before this one in the list is the one made just after
// it.
std::optional<MapData> TileManager::GetNextFarmMapData(int x, int z) { return FarmBefore(x, z, true); }

MapData* TileManager::FarmAt(int x, int z) {
    MapData* tile = GetMapData(x, z);
    return tile && IsFarm(*tile) ? tile : nullptr;
}

// Reads the tile without a null check, so the coordinates must lie on the island. It updates the
// record only; Save is a separate call.
void TileManager::StoreTile(int x, int z) { PlayerData::Instance()->SetMapData(x, z, *GetMapData(x, z)); }

MapData* TileManager::TileForWait(int x, int z) {
    MapData* tile = GetMapData(x, z);
    const int64_t now = DeviceClock::NowUtcMs();
    // A reap time far in the future would hold growth at zero until the clock caught up with it.
    // Beyond the limit it is pulled back to now and growth starts over; a smaller lead is left
    // alone and merely counts as nothing grown.
    if (tile && IsFarm(*tile) && int64_t(tile->reapTime) - now > int64_t(UnixTime::AHEAD_LIMIT) * 1000) {
        tile->reapTime = double(now);
        StoreTile(x, z);
    }
    return tile;
}

// The share of the first unit that has grown. It is not capped: for a 2-minute kind, 60 seconds
// give 0.5 and 180 seconds give 1.5, so a caller that needs 0 to 1 must clamp it.
double TileManager::GetFarmFoodTimer(const MapData& tile, int64_t nowMs) {
    if (!IsFarm(tile)) return 0;
    return (double(GrownMs(tile, nowMs)) / 1000.0) / double(UnitMinutes(tile.foodType) * 60);
}

int TileManager::GetFarmFoodNum(const MapData& tile, int64_t nowMs) {
    if (!IsFarm(tile)) return 0;
    // Whole units counted in milliseconds, so no rounding of the division can give one early.
    int64_t grown = GrownMs(tile, nowMs) / (UnitMinutes(tile.foodType) * 60'000);
    // The level is the field's capacity. At level 3 with a 2-minute kind, 7 minutes give 3 whole
    // units, and 9 minutes give 4, which is cut to 3.
    return int(std::min<int64_t>(tile.lv, grown));
}

// Seconds until the first unit since the last reap, then 0 for good: it does not start again for
// the second unit.
int TileManager::GetFarmFoodSec(const MapData& tile, int64_t nowMs) {
    if (!IsFarm(tile)) return 0;
    int64_t s = GrownMs(tile, nowMs) / 1000;
    return int(std::max<int64_t>(0, UnitMinutes(tile.foodType) * 60 - s));
}

// Seconds until the field is full. Level 3 of a 2-minute kind needs 360 seconds, so after 100
// seconds 260 are left.
int TileManager::GetFarmMaxFoodSec(const MapData& tile, int64_t nowMs) {
    if (!IsFarm(tile)) return 0;
    int64_t s = GrownMs(tile, nowMs) / 1000;
    return int(std::max<int64_t>(0, int64_t(tile.lv) * UnitMinutes(tile.foodType) * 60 - s));
}

double TileManager::GetFarmFoodTimer(int x, int z) {
    MapData* t = TileForWait(x, z);
    return t ? GetFarmFoodTimer(*t, DeviceClock::NowUtcMs()) : 0;
}

int TileManager::GetFarmFoodNum(int x, int z) {
    MapData* t = TileForWait(x, z);
    return t ? GetFarmFoodNum(*t, DeviceClock::NowUtcMs()) : 0;
}

int TileManager::GetFarmFoodSec(int x, int z) {
    MapData* t = TileForWait(x, z);
    return t ? GetFarmFoodSec(*t, DeviceClock::NowUtcMs()) : 0;
}

int TileManager::GetFarmMaxFoodSec(int x, int z) {
    MapData* t = TileForWait(x, z);
    return t ? GetFarmMaxFoodSec(*t, DeviceClock::NowUtcMs()) : 0;
}

int TileManager::GetFarmFoodType(int x, int z) {
    MapData* t = GetMapData(x, z);
    return t ? t->foodType : -1;
}

int TileManager::GetFarmLv(int x, int z) {
    MapData* t = GetMapData(x, z);
    return t ? t->lv : 0;
}

// The longest wait for a full field over the whole island, or 0 when every farm is full or there
// are none. It reads the tiles as they are, without the correction TileForWait makes.
int TileManager::GetNotificationFoodSec() const {
    const int64_t now = DeviceClock::NowUtcMs();
    int latest = 0;
    for (const auto& column : _mapData)
        for (const MapData& tile : column) latest = std::max(latest, GetFarmMaxFoodSec(tile, now));
    return latest;
}

bool TileManager::IsCreateFarmFloor(int x, int z) {
    MapData* t = GetMapData(x, z);
    return t && t->type == MapData::TYPE_CLEARED && !IsHouseOrFront(x, z);
}

// The kind's range is tested before anything else, so a kind accepted here can be used as a table
// index.
bool TileManager::CanCreateFarm(int x, int z, int foodType) {
    if (foodType < 0 || foodType >= Config::FOOD_SIZE || !IsCreateFarmFloor(x, z)) return false;
    return !IsTree(foodType) || CanCreateTree(x, z);
}

bool TileManager::CreateFarm(int x, int z, int foodType) {
    if (!CanCreateFarm(x, z, foodType)) return false;
    PlayerData* record = PlayerData::Instance();
    record->AddCreateFarmTotalNum();
    const int64_t now = DeviceClock::NowUtcMs();
    MapData& tile = *GetMapData(x, z);
    tile.type = MapData::TYPE_FARM;
    // Growth is measured from this moment, so a new farm has no stock. createTime below is in
    // seconds and serves to order the farms, while reapTime is in milliseconds.
    tile.reapTime = double(now);
    tile.lv = 1;
    tile.foodType = foodType;
    tile.createTime = int32_t(now / 1000);
    StoreTile(x, z);
    record->Save();
    if (_built) CreateFarmObj(x, z, foodType, true);
    return true;
}

bool TileManager::LvupFarm(int x, int z) {
    MapData* tile = FarmAt(x, z);
    // The checks come before the total is counted, so a refused call changes nothing. A successful
    // one is stored but not saved.
    if (!tile || tile->lv >= Config::FARM_MAX_LV) return false;
    PlayerData::Instance()->AddFarmLvupTotalNum();
    const int64_t now = DeviceClock::NowUtcMs();
    // Growth counts at most up to the old capacity: a full farm stays full at its old stock and
    // the new unit starts from now; a farm still growing keeps its progress to the second.
    const int64_t capacity = int64_t(tile->lv) * UnitMinutes(tile->foodType) * 60;
    // Level 2 of a 2-minute kind holds 240 seconds. After 90 seconds 150 are left, so the new reap
    // time is 90 seconds ago and nothing is lost. After 600 seconds none are left, so it becomes
    // 240 seconds ago: 2 units of the new 3.
    tile->reapTime = double(now - (capacity - GetFarmMaxFoodSec(*tile, now)) * 1000);
    // Raised last, because the capacity and the remaining time above must both be those of the old
    // level.
    tile->lv += 1;
    StoreTile(x, z);
    return true;
}

bool TileManager::MovingFarm(int prevX, int prevZ, int nextX, int nextZ) {
    MapData* from = FarmAt(prevX, prevZ);
    // The target must be cleared land, which also rules out a move onto the farm's own tile.
    if (!from || !IsCreateFarmFloor(nextX, nextZ) || (IsTree(from->foodType) && !CanCreateTree(nextX, nextZ))) return false;
    // Only the farm moves: the target keeps its own place, floor and offsets.
    MapData& to = *GetMapData(nextX, nextZ);
    to.type = from->type;
    to.reapTime = from->reapTime;
    to.lv = from->lv;
    to.foodType = from->foodType;
    to.createTime = from->createTime;
    StoreTile(nextX, nextZ);
    // Kept aside because ClearFarm sets the tile's kind to -1, and the models below still need it.
    const int foodType = from->foodType;
    ClearFarm(*from);
    StoreTile(prevX, prevZ);
    if (_built) {
        DeleteFarmObj(prevX, prevZ, false);
        // A tree hands walking back to its old tile; the new tile is taken from walking at once.
        if (IsTree(foodType))
            if (SceneObject* floor = FindFloor(prevX, prevZ)) floor->SetLayer(Layers::NameToLayer("NaviMesh"));
        CreateFarmObj(nextX, nextZ, foodType, true);
    }
    // Saved once, after both tiles are stored, so the saved record never has the farm on two tiles
    // or on none because of this move.
    PlayerData::Instance()->Save();
    return true;
}

// Food still on the field goes with the farm: nothing is credited and no silver is paid back here.
bool TileManager::DestroyFarm(int x, int z) {
    MapData* tile = FarmAt(x, z);
    if (!tile) return false;
    ClearFarm(*tile);
    StoreTile(x, z);
    if (_built) DeleteFarmObj(x, z, true);
    PlayerData::Instance()->Save();
    return true;
}

int TileManager::Reaping(int x, int z) { return Reaping(x, z, 0); }

int TileManager::Reaping(int x, int z, int shown) {
    MapData* tile = FarmAt(x, z);
    if (!tile) return 0;
    const int64_t now = DeviceClock::NowUtcMs();
    // A caller may pass the number of units on screen so that one shown early is paid too: with 0
    // grown, 1 shown and level 1 the result is 1. The level caps the shown count, so it cannot
    // exceed the field's capacity.
    const int num = std::max(GetFarmFoodNum(*tile, now), std::min(shown, int(tile->lv)));
    if (num <= 0) return 0;
    PlayerData* record = PlayerData::Instance();
    record->AddDailyMissionValue(1, num);
    // Ten silver for each minute of growing: 3 units of a 2-minute kind pay 60.
    PaySilver(int64_t(num) * UnitMinutes(tile->foodType) * 10);
    record->AddFoodNum(tile->foodType, num);
    if (GameManager* game = GameManager::InstanceOrNull()) game->ShowFoodNum();
    // Progress toward the next unit is dropped.
    tile->reapTime = double(now);
    StoreTile(x, z);
    record->Save();
    // The field's food models fly to the house and the coin pop-up shows: the tap's pictures.
    return num;
}

bool TileManager::BuyFarm(int x, int z, int foodType) {
    PlayerData* record = PlayerData::Instance();
    // Tested before any silver is taken. CreateFarm makes the same test again, so once this holds
    // the payment cannot end without a farm.
    if (!CanCreateFarm(x, z, foodType)) return false;
    const int64_t price = GameManager::GetCreateFarmPrice(foodType);
    if (record->GetSilver() < price) return false;
    PaySilver(-price);
    CreateFarm(x, z, foodType);   // saves the price with the farm
    // CreateFarm has already saved, so the tutorial step needs a save of its own.
    if (record->GetTutorialState() == 37) {
        record->AddTutorialState();
        record->Save();
    }
    return true;
}

bool TileManager::BuyLvupFarm(int x, int z) {
    MapData* tile = FarmAt(x, z);
    if (!tile || tile->lv >= Config::FARM_MAX_LV) return false;
    PlayerData* record = PlayerData::Instance();
    // The price depends on the current level, so it is read before LvupFarm raises it.
    const int64_t price = GameManager::GetLvupFarmPrice(tile->foodType, tile->lv);
    if (record->GetSilver() < price) return false;
    PaySilver(-price);
    LvupFarm(x, z);
    // LvupFarm does not save, so this one call writes the price and the new level together.
    record->Save();
    return true;
}

void TileManager::CreateBait() {
    // The food set out before comes back where it lay, with its own time, so it still goes off
    // 12 hours after it was set out. An entry that does not read, or lies off the island, is left out.
    constexpr float EDGE = -TILE_SIZE, FAR_EDGE = TILE_SIZE * (TILE_ROW_NUM - 1);
    for (const std::string& entry : PlayerData::Instance()->GetBaitStackString()) {
        std::optional<PlayerData::BaitEntry> bait = PlayerData::ParseBaitEntry(entry);
        // The bounds follow the tiles, which lie on the negative side of their corners: the first
        // begins one tile size below zero and the last ends at its own corner.
        const bool onIsland = bait && bait->px >= EDGE && bait->px <= FAR_EDGE && bait->pz >= EDGE && bait->pz <= FAR_EDGE &&
                              bait->py > -1.0f && bait->py < 10.0f;
        // An entry that did not parse makes onIsland false, so the kind is read only when there is
        // one.
        if (!onIsland || bait->type < 0 || bait->type >= Config::FOOD_SIZE) {
            Log::Line("TileManager: food entry dropped: " + entry);
            continue;
        }
        glm::quat rotation(bait->qw, bait->qx, bait->qy, bait->qz);
        // A rotation of almost no length cannot be normalised without dividing by nearly zero, so
        // it becomes no rotation.
        rotation = glm::length(rotation) > 1e-3f ? glm::normalize(rotation) : glm::quat(1, 0, 0, 0);
        Bait::Spawn(bait->type, {bait->px, bait->py, bait->pz}, rotation, bait->createTime);
    }
}

glm::vec3 TileManager::GetRandomNaviPosition(bool offset) {
    // Every usable tile draws a random key and the lowest key wins: a uniform pick that keeps
    // only the best so far, so a bunny starting a walk allocates nothing.
    bool found = false;
    uint64_t bestKey = 0;
    glm::vec3 best{0.0f};
    for (int x = 0; x < TILE_ROW_NUM; ++x)
        for (int z = 0; z < TILE_ROW_NUM; ++z) {
            if (IsHouseOrFront(x, z)) continue;
            const MapData& t = _mapData[size_t(x)][size_t(z)];
            // Tree farms are left out because their floors are not on the walkable layer.
            if (!IsUsable(t) || (t.type == MapData::TYPE_FARM && IsTree(t.foodType))) continue;
            // The middle of the tile: (10, 12) gives x 28.5 and z 34.5. With an offset each axis
            // shifts by up to half a unit, which keeps the point well inside the tile.
            float ddx = -1.5f, ddz = -1.5f;
            if (offset) {
                ddx = Random::Range(-2.0f, -1.0f);
                ddz = Random::Range(-2.0f, -1.0f);
            }
            const uint64_t key = Random::NextBits();
            // The found flag is needed for the first tile, since no key is lower than the starting
            // 0.
            if (!found || key < bestKey) {
                found = true;
                bestKey = key;
                best = {3.0f * x + ddx, 0, 3.0f * z + ddz};
            }
        }
    // With no usable tile the answer is the middle of the tile two rows before the house, so
    // callers always get a position.
    return found ? best : TileCenter(HOUSE_X, HOUSE_Z - 2);
}

// Goes through every tagged floor and compares the panel's coordinates, so it suits single changes
// better than work done each frame. Null when no floor matches.
SceneObject* TileManager::FindFloor(int x, int z) {
    for (SceneObject* o : SceneObject::FindGameObjectsWithTag("Floor"))
        if (auto* panel = o->GetComponent<FloorPanel>(); panel && panel->x == x && panel->z == z) return o;
    return nullptr;
}

// The name and the places are taken by value because the routine outlives the call: references to
// the caller's temporaries would dangle after the wait.
Routine TileManager::SpawnEffects(std::string name, SceneObject* floorPanel, std::vector<glm::vec3> places, float waitTime) {
    std::vector<Handle<SceneObject>> copies;
    for (glm::vec3 local : places) {
        SceneObject* fx = Effects::HasTemplate(name) ? Effects::SpawnLocal(name, floorPanel, local)
                                                     : ModelSpawner::Spawn(name, floorPanel);
        // An effect that cannot be made is skipped, and the rest still play.
        if (!fx) continue;
        fx->localPosition = local;
        copies.push_back(fx->GetHandle());
    }
    co_await WaitSeconds{waitTime};
    // The floor and its children may be destroyed during the wait, so each handle is tested before
    // its copy is destroyed.
    for (auto& h : copies)
        if (h) SceneObject::Destroy(h.Get());
}

Routine TileManager::StartEffect(std::string name, SceneObject* floorPanel, float waitTime) {
    // Four copies in a one-unit square on the tile, in floor-local places, so they turn with the
    // floor.
    return SpawnEffects(std::move(name), floorPanel, {{-1.5f, 0, -1}, {-1.5f, 0, -2}, {-0.5f, 0, -1}, {-0.5f, 0, -2}},
                        waitTime);
}

Routine TileManager::DustEffect(SceneObject* floorPanel, float waitTime) {
    return SpawnEffects("FX_Vehicle_Dust_01", floorPanel, {{-1.5f, 0, -1}, {-1.5f, 0, -2}}, waitTime);
}
