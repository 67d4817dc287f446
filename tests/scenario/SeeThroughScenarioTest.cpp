// Following a bunny on the real island: a tree that stands between the camera and the bunny
// fades out of the way and comes back once it no longer does.
#include <string>

#include "app/startup/HeadlessGame.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/StaticBatcher.h"
#include "engine/ui/RectTransform.h"
#include "game/bunnies/CharaFollowUIController.h"
#include "game/bunnies/Player.h"
#include "game/camera/SCCameraCoverTransparent.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/core/ScenarioScript.h"
#include "tests/persistence/SaveTestEnv.h"

namespace {
constexpr const char* CLOCK = "2026-12-23T12:30:00+09:00";
constexpr int32_t CLOCK_S = 1'798'000'200;
constexpr int KIND = 0;
}   // namespace

class SeeThroughScenario : public SaveTestEnv {
protected:
    // Cleared land with one tree left standing in a far corner, and one bunny out.
    void WriteSave() {
        PlayerData r;
        r.Init();
        r._lang = 10;
        r._tutorialState = Config::TUTORIAL_END_NUM;
        r._showOpening = true;
        r._lv = 30;
        for (int x = 0; x < Config::MAX_TILE_X; ++x)
            for (int z = 0; z < Config::MAX_TILE_Z; ++z) {
                MapData tile;
                tile.objx = tile.objz = -1.5f;
                tile.floorType = 1;
                tile.type = MapData::TYPE_CLEARED;
                if (x == 0 && z == 0) {
                    tile.type = MapData::TYPE_UNCLEARED;
                    tile.name = "Prefabs/SM_Env_Tree_01";
                }
                r.SetMapData(x, z, tile);
            }
        std::fill(r._grazingTypes.begin(), r._grazingTypes.end(), -1);
        r._grazingTypes[0] = KIND;
        r._charaStatus[KIND] = 2;
        r._hungryNum[KIND] = 100;
        r._hungryTime[KIND] = CLOCK_S + 10;
        r._balloonTime = CLOCK_S + 3000;
        WriteBytes(SaveFile(), DataBank::EncodeFile(r.ToJsonText()));
    }

    void Play(HeadlessGame& game, const std::string& script) {
        ScenarioScript s;
        std::string error;
        ASSERT_TRUE(ScenarioScript::Parse(script, s, error)) << error;
        ASSERT_TRUE(s.Run(game.Loop(), error)) << error;
    }
};

TEST_F(SeeThroughScenario, AFollowedBunnyBehindATreeMakesTheTreeFadeUntilItIsNoLongerBetween) {
    WriteSave();
    HeadlessGame game(_dir.string());
    Random::Seed(7);
    game.SetClock(CLOCK);
    game.RunSeconds(5.5f);
    ASSERT_TRUE(GameManager::Instance()->IsDoneLoading());

    // The bunny where the camera looks, staying put.
    Camera* camera = Camera::main();
    camera->fieldOfView = 40.0f;
    SceneObject* eye = camera->GetSceneObject();
    Player* bunny = nullptr;
    for (SceneObject* o : SceneObject::FindGameObjectsWithTag("Player")) bunny = o->GetComponent<Player>();
    ASSERT_NE(bunny, nullptr);
    bunny->GetSceneObject()->SetPosition(eye->GetPosition() + eye->Forward() * (-eye->GetPosition().y / eye->Forward().y));
    bunny->_maxRandomWalkCount = 1 << 30;
    game.RunFrames(2);

    // The player follows it: a long press opens its buttons, then the follow button.
    Play(game, "longpress-bunny 0 0.8");
    CharaFollowUIController* overlay = bunny->_ui;
    ASSERT_TRUE(overlay->IsButtonsOpen());
    const glm::vec2 follow = RectTransform::Of(overlay->_targetButton)->GetScreenCenter();
    Play(game, "press " + std::to_string(int(follow.x)) + " " + std::to_string(int(follow.y)) + " 0\nwait 0.5");
    GameManager* gm = GameManager::Instance();
    ASSERT_EQ(gm->cameraState, CameraState::TARGET);
    auto* cover = SCCameraCoverTransparent::Instance();
    ASSERT_TRUE(cover->IsEnable());

    // The corner tree is on the scenery layer; it is carried onto the line of sight, just in
    // front of the bunny.
    SceneObject* tree = nullptr;
    for (SceneObject* o : SceneObject::FindGameObjectsWithTag("Floor"))
        if (SceneObject* t = o->FindChild("SM_Env_Tree_01")) tree = t;
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->GetLayer(), Layers::NameToLayer("Env"));
    MeshRenderer* look = tree->GetComponent<MeshRenderer>();
    ASSERT_NE(look, nullptr);
    ASSERT_TRUE(StaticBatcher::IsBatched(look));
    const glm::vec3 home = tree->GetPosition();
    const glm::vec3 bunnyAt = bunny->GetSceneObject()->GetPosition();
    glm::vec3 between = glm::mix(eye->GetPosition(), bunnyAt, 0.85f);
    tree->SetPosition({between.x, bunnyAt.y, between.z});
    game.RunSeconds(0.5f);
    EXPECT_FLOAT_EQ(look->fade, SCCameraCoverTransparent::COVER_FADE);
    EXPECT_FALSE(StaticBatcher::IsBatched(look)) << "drawn see-through on its own";
    for (MeshRenderer* r : bunny->GetSceneObject()->GetComponents<MeshRenderer>()) EXPECT_EQ(r->fade, 1.0f);
    std::vector<MeshRenderer*> parts;
    bunny->GetSceneObject()->GetComponentsInChildren<MeshRenderer>(parts);
    for (MeshRenderer* r : parts) EXPECT_EQ(r->fade, 1.0f) << "the followed bunny stays whole";

    // Back in its corner it is no longer between: whole again, and merged with the scenery.
    tree->SetPosition(home);
    game.RunSeconds(0.5f);
    EXPECT_EQ(look->fade, 1.0f);
    EXPECT_TRUE(StaticBatcher::IsBatched(look));

    // Faded again, then the orbit button ends the follow: everything whole.
    tree->SetPosition({between.x, bunnyAt.y, between.z});
    game.RunSeconds(0.5f);
    ASSERT_LT(look->fade, 1.0f);
    Play(game, "tap openMoveButton\nwait 0.5\ntap cameraRotateButton\nwait 0.5");
    EXPECT_EQ(gm->cameraState, CameraState::ROTATE);
    EXPECT_FALSE(cover->IsEnable());
    EXPECT_EQ(look->fade, 1.0f);
}
