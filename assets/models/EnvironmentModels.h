#pragma once
// The island's scenery: floor tiles, the natural obstacles that cover uncleared land, fences,
// the house and its night lamp, the select cube, and the visitor stand's blocks and camp fire.
#include <string>
#include <vector>

#include "engine/render/Model.h"

class EnvironmentModels {
public:
    // "Floor/SM_Env_FloorTile_01".."03": a 3 × 3 tile whose pivot is its (+x, +z) corner, so it
    // covers local x and z in [-3, 0]; its grass top lies at y = 0.
    static Model FloorTile(int variant);
    static Model Bush(int variant);   // 1..4
    static Model Rock(int variant);   // 1, 5, 11, 12
    static Model Tree(int variant);   // 1..8, 15
    static Model TreeLog();
    static Model TreeStump();
    // "Prefabs/SM_Bld_Fence_02": one segment along local x, 1/1.8 of a tile long (it is placed
    // scaled by 1.8), centred on its pivot.
    static Model Fence();
    // "SM_Bld_House_TopRoomSmall_02": the bunnies' house; its door faces local -x.
    static Model House();
    // "SelectCube": a white unit cube scaled (3, 6, 3); its material colour is set by whoever uses it.
    static Model SelectCube();
    // The visitor stand's block, centred on its pivot, tagged "HuntStand".
    static Model StoneBlock();
    static Model StarBlock();
    // "SM_Env_CampFire_01": placed by a point 1.1 above its base.
    static Model CampFire();
    // "Scene/LampPost": the night lamp in front of the house, standing on its pivot; its lantern
    // glass is centred LAMP_HEIGHT above it. "Scene/LampGlow": the lit glass that covers the
    // pane after dark, centred on its pivot.
    static constexpr float LAMP_HEIGHT = 1.95f;
    static Model LampPost();
    static Model LampGlow();
    // The stand's islet by the island, and the sea the island sits in.
    static Model HuntIslet();
    static Model Sea();
    // "Scene/SkyCloud_01".."03": a drifting cloud, about 18 long, its flat underside on its pivot.
    static Model SkyCloud(int variant);

    // The obstacle paths a new island is covered with, in the order they are drawn.
    static const std::vector<std::string>& ObstaclePaths();
    // Registers every model above under its path.
    static void Register();
};
