#pragma once
// The island: a 20 x 20 grid of tile records, the 3D island built from them, the fences and
// invisible walls around the usable land, and the walkable surface the bunnies move on.
#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/SingletonComponent.h"
#include "game/progress/MapData.h"

class FloorPanel;
class RectTransform;
class SceneObject;

class TileManager : public SingletonComponent<TileManager> {
public:
    static constexpr int TILE_ROW_NUM = 20;
    static constexpr float TILE_SIZE = 3.0f;
    static constexpr int HOUSE_X = 10, HOUSE_Z = 10;   // the house tile
    static constexpr int FRONT_X = 10, FRONT_Z = 9;    // in front of the house, always empty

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
    int GetNotificationFoodSec() const;

    // Farm production, a pure function of the tile record and the clock (Unix milliseconds); 0
    // for a tile that is not a farm. A clock earlier than the last reap counts as no time grown.
    // Units grown since the last reap, fractional and not capped at the level.
    static double GetFarmFoodTimer(const MapData& tile, int64_t nowMs);
    // Whole units in stock, at most the level.
    static int GetFarmFoodNum(const MapData& tile, int64_t nowMs);
    // Seconds until the first unit after the last reap, and until the farm is full.
    static int GetFarmFoodSec(const MapData& tile, int64_t nowMs);
    static int GetFarmMaxFoodSec(const MapData& tile, int64_t nowMs);
    // The same for the tile (x, z) at the device clock's time.
    double GetFarmFoodTimer(int x, int z);
    int GetFarmFoodNum(int x, int z);
    int GetFarmFoodSec(int x, int z);
    int GetFarmMaxFoodSec(int x, int z);
    int GetFarmFoodType(int x, int z);
    int GetFarmLv(int x, int z);

    // A cleared, empty tile a farm or object may be put on (never the house or its front).
    bool IsCreateFarmFloor(int x, int z);
    // Whether a farm of foodType may be made on (x, z): a free tile, a known kind, and no tree
    // kind on the home block.
    bool CanCreateFarm(int x, int z, int foodType);
    // The farm operations on the record: each changes the grid and the player record, and is
    // refused (false, nothing changed) when the tile does not allow it. The farm's scene model
    // and overlay are the farm scene's part.
    bool CreateFarm(int x, int z, int foodType);                   // a level-1 farm, empty; saved
    bool LvupFarm(int x, int z);                                   // one level more, up to FARM_MAX_LV; not saved
    bool MovingFarm(int prevX, int prevZ, int nextX, int nextZ);   // with all its state; saved
    bool DestroyFarm(int x, int z);                                // back to a cleared tile; saved
    // Reaps the whole stock: its silver, its food and the daily mission count are credited
    // and production restarts from now, all saved at once. Gives the units reaped; a farm
    // with nothing grown keeps its progress.
    int Reaping(int x, int z);
    // The same after the field showed `shown` units: what the player saw is credited even when
    // the stock is smaller (the tutorial shows a unit before it has grown), up to the level.
    int Reaping(int x, int z, int shown);
    // The purchases behind the farm list and the level-up button: the price is taken only
    // when the farm was made or levelled; false, with nothing paid, otherwise.
    bool BuyFarm(int x, int z, int foodType);
    bool BuyLvupFarm(int x, int z);
    // The farm's scene side: its field model with the food and trees growing on it, and its
    // overlay. build: a new or moved farm (dust first, the field after 2 s); false at start-up.
    void CreateFarmObj(int x, int z, int foodType, bool build);
    // Removes the field model and its overlay; build: with the smoke, handing the tile back to
    // walking.
    void DeleteFarmObj(int x, int z, bool build);
    // Re-makes the farm's model from the record, without effects.
    void ResetFarmColor(int x, int z);
    // Where a farm's overlay hangs from its field, by the floor piece's quarter turn.
    static glm::vec3 GetFarmUIOffset(int rotateType);

    // Placement markers on every free tile, for a new farm or for moving the remembered one.
    void ShowSelectFarm();
    void ShowMovingSelectFarm();
    void ShowFarm(bool isCreate);
    void DestroyAllSelectFarm();
    // Decorative objects. The record side refuses (false, nothing changed) a tile that does not
    // allow it: placing needs a free tile and one of the kind in stock, moving and removing an
    // object on the source and moving a free target. Each saves.
    bool CreateObj(int x, int z, int objType);
    bool DestroyObj(int x, int z);   // back to stock, with dust
    bool MovingObj(int prevX, int prevZ, int nextX, int nextZ);
    // The object's model and overlay, after the poof (2 s); removing them, with dust or not.
    void CreateObjObj(int x, int z, int objType);
    void DeleteObjObj(int x, int z, bool isShowEffect);
    // The object model on (x, z); null when none stands there.
    static SceneObject* FindObj(int x, int z);
    // Object markers on every free tile, for placing objType or moving the remembered object.
    void ShowSelectObj(int objType);
    void ShowMovingSelectObj();
    void ShowObj(bool isCreate, int objType);

    // The overlay of the farm, object or marker on (x, z); null when it has none.
    RectTransform* FindTileOverlay(int x, int z);
    // The field model on (x, z); null when none stands there.
    static SceneObject* FindFarmField(int x, int z);
    // Whether the island stands in the scene (farm operations then also change what is shown).
    bool IsBuilt() const { return _built; }

    // Clearing: the select cubes offered, one chosen tile cleared, and the count cleared beyond
    // the home block.
    void ShowOutline();
    // Whether (x, z) may be cleared now: an uncleared tile beside usable land, with the count
    // still under the player's level limit.
    bool CanClearing(int x, int z);
    // The purchase behind the confirm dialog: checks the tile, the limit and the price, then
    // pays and clears. False, with nothing paid or cleared, when any check fails.
    bool BuyClearing(int x, int z);
    // The scene side of clearing one uncleared tile: the obstacle goes with an effect, the floor
    // joins the walkable layer, the record follows and the walls are rebuilt.
    void ExecuteClearing(int x, int z);
    // The record side: the tile becomes cleared land, saved, and the walkable surface is rebuilt.
    void Clearing(int x, int z);
    int GetClearingSize() const;
    // Silver in or out, shown on the header counter when the game runs.
    static void PaySilver(int64_t amount);
    // Colours every mesh of the object and its children.
    static void SetColor(SceneObject* object, glm::vec4 color);

    Routine StartEffect(std::string name, SceneObject* floorPanel, float waitTime);
    Routine DustEffect(SceneObject* floorPanel, float waitTime);

    // The floor piece of a tile, looked up by tag.
    static SceneObject* FindFloor(int x, int z);
    // Usable land: cleared, farmed or holding an object.
    static bool IsUsable(const MapData& tile) { return tile.type >= MapData::TYPE_CLEARED; }
    static bool IsHome(int x, int z) { return x >= 8 && x <= 12 && z >= 8 && z <= 12; }
    static bool IsHouseOrFront(int x, int z) { return (x == HOUSE_X && z == HOUSE_Z) || (x == FRONT_X && z == FRONT_Z); }
    // Tile centre and corner (the anchor where its floor piece stands).
    static glm::vec3 TileCenter(int x, int z) { return {3.0f * x - 1.5f, 0.0f, 3.0f * z - 1.5f}; }
    static glm::vec3 TileAnchor(int x, int z) { return {3.0f * x, 0.0f, 3.0f * z}; }

    SceneObject* House() const { return _house.Get(); }
    // False for the opening: it looks over a new island without writing the record, so that
    // quitting there leaves the save as it was; the farm writes the island when it takes it up.
    bool _saveNewIsland = true;
    SceneObject* _pointLight = nullptr;   // the night lamp, set by the scene
    SceneObject* _lampostParticle = nullptr;
    SceneObject* _charaUI = nullptr;    // overlays of farms and objects
    SceneObject* _charaUI2 = nullptr;   // overlays of placement markers
    // The overlay layers, taken from the main screen when the scene did not set them.
    SceneObject* CharaUI();
    SceneObject* CharaUI2();

protected:
    void Awake() override;

private:
    void BuildIsland();
    SceneObject* SpawnFloor(const MapData& tile);
    // A cube over tile (x, z): a select cube, or a border cube at the island's edge.
    SceneObject* SpawnCube(int x, int z, glm::vec4 color, const char* tag);
    void SpawnOnFloor(const std::string& path, SceneObject* floor, glm::vec3 local, float yawDegrees);
    std::vector<MapData*> FarmTiles();
    MapData* FarmAt(int x, int z);   // the tile when it holds a farm, else null
    // The tile for reading its production: a reap time left more than a day ahead by a clock set
    // back becomes now (in the record too), so the farm grows on instead of standing still.
    MapData* TileForWait(int x, int z);
    void StoreTile(int x, int z);   // the grid's tile into the player record
    std::optional<MapData> FarmBefore(int x, int z, bool newestFirst);
    SceneObject* MakeFarmModel(SceneObject* floor, int x, int z, int foodType);
    Routine DelayCreateFarmObj(int x, int z, int foodType);
    MapData* ObjAt(int x, int z);   // the tile when it holds an object of a known kind, else null
    SceneObject* MakeObjModel(SceneObject* floor, int x, int z, int objType);
    Routine DelayCreateObjObj(int x, int z, int objType);
    Routine SpawnEffects(std::string name, SceneObject* floorPanel, std::vector<glm::vec3> places, float waitTime);

    std::array<std::array<MapData, TILE_ROW_NUM>, TILE_ROW_NUM> _mapData{};
    Handle<SceneObject> _house;
    bool _built = false;
};
