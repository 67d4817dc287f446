#pragma once
// The island: a 20 x 20 grid of tile records, the 3D island built from them, the fences and
// invisible walls around the usable land, and the walkable surface the bunnies move on.
#include <array>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/SingletonComponent.h"
#include "game/progress/MapData.h"

class FloorPanel;
class SceneObject;

class TileManager : public SingletonComponent<TileManager> {
public:
    static constexpr int TILE_ROW_NUM = 20;
    static constexpr float TILE_SIZE = 3.0f;
    static constexpr int HOUSE_X = 10, HOUSE_Z = 10;          // the house tile
    static constexpr int FRONT_X = 10, FRONT_Z = 9;           // in front of the house, always empty

    // The record at [x, z]; null outside the grid.
    MapData* GetMapData(int x, int z);
    static bool IsTree(int foodType);
    static bool CanCreateTree(int x, int z);

    void LoadMapData();
    void BuildNavMesh();
    void CreateWall();
    void DeleteWall();
    void CreateFence(int x, int z);
    void CreateSelectCube(int x, int z);
    static std::string GetEnvName();
    // Every model template the island is built from (floors, obstacles, house, fences, cubes, stand).
    static std::vector<std::string> ModelPaths();
    void EmmissionOn();
    void EmmissionOff();
    std::optional<MapData> GetPrevFarmMapData(int x, int z);
    std::optional<MapData> GetNextFarmMapData(int x, int z);
    void CreateBait();
    glm::vec3 GetRandomNaviPosition(bool offset);
    // Seconds until every farm is full; 0 while the island has no farms.
    int GetNotificationFoodSec() const { return 0; }
    Routine StartEffect(std::string name, SceneObject* floorPanel, float waitTime);
    Routine DustEffect(SceneObject* floorPanel, float waitTime);

    // The floor piece of a tile, looked up by tag.
    static SceneObject* FindFloor(int x, int z);
    // Usable land: cleared, farmed or holding an object.
    static bool IsUsable(const MapData& tile) { return tile.type >= MapData::TYPE_CLEARED; }
    static bool IsHome(int x, int z) { return x >= 8 && x <= 12 && z >= 8 && z <= 12; }
    static bool IsHouseOrFront(int x, int z) {
        return (x == HOUSE_X && z == HOUSE_Z) || (x == FRONT_X && z == FRONT_Z);
    }
    // Tile centre and corner (the anchor where its floor piece stands).
    static glm::vec3 TileCenter(int x, int z) { return {3.0f * x - 1.5f, 0.0f, 3.0f * z - 1.5f}; }
    static glm::vec3 TileAnchor(int x, int z) { return {3.0f * x, 0.0f, 3.0f * z}; }

    SceneObject* House() const { return _house.Get(); }
    SceneObject* _pointLight = nullptr;        // the night lamp, set by the scene
    SceneObject* _lampostParticle = nullptr;
    SceneObject* _charaUI = nullptr;           // overlays of farms and objects
    SceneObject* _charaUI2 = nullptr;          // overlays of placement markers

protected:
    void Awake() override;

private:
    void BuildIsland();
    SceneObject* SpawnFloor(const MapData& tile);
    // A cube over tile (x, z): a select cube, or a border cube at the island's edge.
    SceneObject* SpawnCube(int x, int z, glm::vec4 color, const char* tag);
    void SpawnOnFloor(const std::string& path, SceneObject* floor, glm::vec3 local, float yawDegrees);
    std::vector<MapData*> FarmTiles();
    std::optional<MapData> FarmBefore(int x, int z, bool newestFirst);
    Routine SpawnEffects(std::string name, SceneObject* floorPanel, std::vector<glm::vec3> places, float waitTime);

    std::array<std::array<MapData, TILE_ROW_NUM>, TILE_ROW_NUM> _mapData{};
    Handle<SceneObject> _house;
};
