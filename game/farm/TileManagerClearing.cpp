// TileManager: clearing land next to the usable area.
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "game/core/GameManager.h"
#include "game/farm/SelectCube.h"
#include "game/farm/TileManager.h"
#include "game/progress/PlayerData.h"

// Select cubes and border walls carry different tags, so both are searched; an object without a
// SelectCube component is passed over.
void TileManager::ShowOutline() {
    for (const char* tag : {"SelectCube", "Wall"})
        for (SceneObject* o : SceneObject::FindGameObjectsWithTag(tag))
            if (auto* cube = o->GetComponent<SelectCube>()) cube->Offer();
}

bool TileManager::CanClearing(int x, int z) {
    MapData* tile = GetMapData(x, z);
    if (!tile || tile->type != MapData::TYPE_UNCLEARED) return false;
    // The limit counts land beyond the home block and is tested with >=, so at a limit of 3 the
    // third tile can still be cleared and the fourth is refused.
    if (GetClearingSize() >= PlayerData::GetMaxClearingSize(PlayerData::Instance()->GetLevel())) return false;
    // The four side neighbours, no diagonals. GetMapData gives null outside the grid, so tiles on
    // the edge need no special case.
    const int dx[4] = {1, 0, 0, -1}, dz[4] = {0, 1, -1, 0};
    for (int i = 0; i < 4; ++i)
        if (MapData* n = GetMapData(x + dx[i], z + dz[i]); n && IsUsable(*n)) return true;
    return false;
}

bool TileManager::BuyClearing(int x, int z) {
    if (!CanClearing(x, z)) {
        Log::Line("TileManager.BuyClearing: tile " + std::to_string(x) + "," + std::to_string(z) + " cannot be cleared now");
        return false;
    }
    PlayerData* record = PlayerData::Instance();
    const int64_t price = GameManager::GetClearingPrice();
    if (record->GetSilver() < price) return false;
    PaySilver(-price);
    ExecuteClearing(x, z);   // saves the price with the tile
    if (record->GetTutorialState() == 50) {
        record->AddTutorialState();
        record->Save();
    }
    return true;
}

void TileManager::ExecuteClearing(int x, int z) {
    MapData* tile = GetMapData(x, z);
    if (!tile || tile->type != MapData::TYPE_UNCLEARED) return;
    if (SceneObject* floor = FindFloor(x, z)) {
        // An uncleared floor piece carries only its natural obstacle.
        for (int i = floor->ChildCount(); i-- > 0;) SceneObject::Destroy(floor->GetChild(i));
        // The layer must change before Clearing below, which rebuilds the walkable surface.
        floor->SetLayer(Layers::NameToLayer("NaviMesh"));
        StartRoutine(StartEffect("Particle/CFX4DrillAirHit", floor, 2.8f));
    }
    Clearing(x, z);
    CreateWall();
}

void TileManager::Clearing(int x, int z) {
    MapData* tile = GetMapData(x, z);
    // A repeated call stops here, so a tile is not added to the clearing total twice.
    if (!tile || tile->type != MapData::TYPE_UNCLEARED) return;
    PlayerData* record = PlayerData::Instance();
    record->AddClearingTotalNum();
    tile->name = "";
    tile->type = MapData::TYPE_CLEARED;
    StoreTile(x, z);
    record->Save();
    BuildNavMesh();
}

int TileManager::GetClearingSize() const {
    int used = 0;
    for (const auto& column : _mapData)
        for (const MapData& tile : column)
            if (tile.type > MapData::TYPE_UNCLEARED) ++used;
    // The home block, x and z from 8 to 12, is 5 x 5 = 25 tiles. With all of it usable and 3 more
    // tiles cleared, 28 - 25 gives 3.
    return used - 25;
}
