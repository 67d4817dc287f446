// TileManager: the farms' scene side (field models, overlays) and the placement markers.
#include "game/farm/TileManager.h"

void TileManager::CreateFarmObj(int, int, int, bool) {}
void TileManager::DeleteFarmObj(int, int, bool) {}
void TileManager::ResetFarmColor(int, int) {}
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
void TileManager::ShowFarm(bool) {}
void TileManager::DestroyAllSelectFarm() {}
