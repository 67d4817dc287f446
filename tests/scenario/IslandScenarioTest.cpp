/*
 * Plays the island headless from the test's data directory and compares the player's record with
 * the objects in the scene. A first run draws the island and saves it, a returning run must load
 * that same island under another seed, and a night run checks the lamp in front of the house. The
 * seed is set before the game is built, then the clock, and then the game runs for about six
 * seconds so that loading is over before anything is read.
 */
#include <cmath>
#include <set>

#include "app/startup/HeadlessGame.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/camera/CameraManager.h"
#include "game/camera/CameraRig.h"
#include "game/core/GameManager.h"
#include "game/farm/TileManager.h"
#include "game/progress/PlayerData.h"
#include "tests/scenario/ScenarioSupport.h"

namespace {
int CountTag(const char* tag) { return int(SceneObject::FindGameObjectsWithTag(tag).size()); }
}   // namespace

using IslandScenario = ScenarioTest;

TEST_F(IslandScenario, FirstRunGeneratesAndSavesTheIsland) {
    Random::Seed(7);
    HeadlessGame game(dataDir);
    ASSERT_TRUE(game.SetClock("2026-12-23T20:30:00+09:00"));
    // The opening looks over the new island, and the farm then takes it up and saves it.
    ASSERT_TRUE(game.RunUntil([] { return SceneObject::Find("openingButton") != nullptr; }, 20.0f));
    ASSERT_EQ(PlayScript(game, "tap openingButton"), "");
    game.RunSeconds(6);

    ASSERT_NE(GameManager::InstanceOrNull(), nullptr);
    EXPECT_TRUE(GameManager::InstanceOrNull()->IsDoneLoading()) << "playable about 4.6 s after the start";
    PlayerData& record = *PlayerData::Instance();
    EXPECT_TRUE(record.ShowOpening()) << "the opening counts as shown on the first run";
    // One entry for each tile of the 20 by 20 island.
    EXPECT_EQ(record._mapdataString.size(), 400u);
    for (int x = 0; x < 20; ++x)
        for (int z = 0; z < 20; ++z) {
            auto tile = record.GetMapData(x, z);
            ASSERT_TRUE(tile) << x << "," << z;
            // The home block is the 5 by 5 square from 8 to 12 both ways; the rocks and logs
            // checked below lie just outside it, at z 7 and 13.
            bool home = x >= 8 && x <= 12 && z >= 8 && z <= 12;
            EXPECT_EQ(tile->type, home ? 1 : 0) << x << "," << z;
        }
    EXPECT_EQ(record.GetMapData(9, 7)->name, "Prefabs/SM_Env_Rock_01");
    for (auto [x, z] : {std::pair{10, 7}, {11, 7}, {10, 13}})
        EXPECT_EQ(record.GetMapData(x, z)->name, "Prefabs/SM_Env_TreeLog_01");

    EXPECT_EQ(CountTag("Floor"), 400);
    EXPECT_EQ(CountTag("Wall"), 20) << "select cubes around the home block, five a side";
    EXPECT_EQ(CountTag("Fence"), 20);
    EXPECT_EQ(CountTag("EndWall"), 0);
    EXPECT_EQ(CountTag("HuntStand"), 1);
    ASSERT_NE(TileManager::InstanceOrNull(), nullptr);
    EXPECT_NE(TileManager::InstanceOrNull()->House(), nullptr);

    // Wandering targets stay on usable land, never on the house or the tile in front of it.
    std::set<std::pair<int, int>> seen;
    // With 23 tiles to draw from evenly, 400 draws leave a given one out about twice in a hundred
    // million, so the count below can ask for all of them.
    for (int i = 0; i < 400; ++i) {
        glm::vec3 p = TileManager::InstanceOrNull()->GetRandomNaviPosition(true);
        // Tile n covers the 3 units that end at 3n, hence the rounding up: 28.5 / 3 = 9.5 belongs
        // to tile 10.
        int x = int(std::ceil(p.x / 3.0f)), z = int(std::ceil(p.z / 3.0f));
        ASSERT_TRUE(x >= 8 && x <= 12 && z >= 8 && z <= 12) << x << "," << z;
        ASSERT_FALSE((x == 10 && z == 10) || (x == 10 && z == 9)) << x << "," << z;
        seen.insert({x, z});
    }
    EXPECT_EQ(seen.size(), 23u) << "every other home tile comes up";
}

TEST_F(IslandScenario, ReturningRunLoadsTheSameIsland) {
    TileEntries first;
    {
        // The first game must be gone before the second starts on the same directory, so only the
        // saved file links the two runs.
        Random::Seed(11);
        HeadlessGame game(dataDir);
        OpeningSeen();
        game.SetClock("2026-12-23T20:30:00+09:00");
        game.RunSeconds(6);
        PlayerData::Instance()->Save();   // the second save marks the record as no longer new
        first = PlayerData::Instance()->_mapdataString;
    }
    // A seed other than 11, so that an island drawn again would not match the first by repeating
    // its random numbers.
    Random::Seed(99);
    HeadlessGame game(dataDir);
    OpeningSeen();
    game.SetClock("2026-12-24T08:00:00+09:00");
    game.RunSeconds(6);
    EXPECT_EQ(PlayerData::Instance()->_mapdataString, first) << "no new island is drawn";
    EXPECT_EQ(CountTag("Floor"), 400);
    // The obstacle on each uncleared tile is the saved one.
    auto* tiles = TileManager::InstanceOrNull();
    ASSERT_NE(tiles, nullptr);
    EXPECT_EQ(tiles->GetMapData(9, 7)->name, "Prefabs/SM_Env_Rock_01");
}

TEST_F(IslandScenario, TheNightLampIsALampPostWhoseLanternLightsAndFlickersAfterDark) {
    Random::Seed(5);
    HeadlessGame game(dataDir);
    OpeningSeen();
    game.SetClock("2026-12-23T22:30:00+09:00");
    game.RunSeconds(6);
    auto* tiles = TileManager::InstanceOrNull();
    ASSERT_NE(tiles, nullptr);
    SceneObject* post = tiles->GetSceneObject()->FindChild("LampPost");
    ASSERT_NE(post, nullptr) << "a lamp stands where the light shines";
    auto* postMesh = post->GetComponent<MeshRenderer>();
    ASSERT_TRUE(postMesh && postMesh->mesh);
    const glm::vec3 foot = post->GetPosition();
    EXPECT_EQ(int(std::ceil(foot.x / 3.0f)), TileManager::FRONT_X) << "on the tile in front of the house";
    EXPECT_EQ(int(std::ceil(foot.z / 3.0f)), TileManager::FRONT_Z);
    ASSERT_NE(tiles->_pointLight, nullptr);
    ASSERT_NE(tiles->_lampostParticle, nullptr);
    ASSERT_NE(tiles->_lampostParticle->GetComponent<ParticleSystem>(), nullptr);
    // Taking away the foot puts the light in the post's own space, where the mesh bounds are
    // given. This holds as long as the post is neither turned nor scaled.
    const glm::vec3 light = tiles->_pointLight->GetPosition() - foot;
    EXPECT_TRUE(glm::all(glm::greaterThan(light, postMesh->mesh->boundsMin)) &&
                glm::all(glm::lessThan(light, postMesh->mesh->boundsMax)))
        << "the light sits in the lantern";
    EXPECT_LT(glm::distance(tiles->_lampostParticle->GetPosition(), tiles->_pointLight->GetPosition()), 0.01f);

    CameraManager* manager = CameraRig::ManagerOf(Camera::main()->GetSceneObject());
    ASSERT_NE(manager, nullptr);
    PlayerData::Instance()->_tutorialState = 150;   // the sky follows the clock once the tutorial is over
    for (auto [clock, night] : {std::pair{"2026-12-23T22:30:00+09:00", true}, {"2026-12-24T12:30:00+09:00", false}}) {
        game.SetClock(clock);
        // Called directly, so the lamp must switch within the call; no frame runs before the
        // checks.
        manager->ChangeSky();
        EXPECT_EQ(tiles->_pointLight->ActiveSelf(), night) << clock;
        EXPECT_EQ(tiles->_lampostParticle->ActiveSelf(), night) << clock;
        // Unlike the light and its particles, the post must not be switched off by day, neither
        // itself nor through a parent.
        EXPECT_TRUE(post->ActiveInHierarchy()) << "the post stands by day too";
    }
}
