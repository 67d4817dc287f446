// TileManager: clearing land next to the usable area.
#include "game/farm/TileManager.h"

void TileManager::ShowOutline() {}
void TileManager::ExecuteClearing() {}
void TileManager::Clearing(int, int) {}
int TileManager::GetClearingSize() const {
    int used = 0;
    for (const auto& column : _mapData)
        for (const MapData& tile : column)
            if (tile.type > MapData::TYPE_UNCLEARED) ++used;
    return used - 25;
}
