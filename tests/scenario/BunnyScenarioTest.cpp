// Bunnies on a returning player's island, played headless: who is let out at start-up, running
// to the food set out, the food going off, the food kept over a restart, a carried bunny
// dropped into the sea, and a bunny held for a stroke or a talk.
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "app/startup/HeadlessGame.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "game/bunnies/Bait.h"
#include "game/bunnies/Player.h"
#include "game/bunnies/PlayerGenerator.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/core/UnixTime.h"
#include "game/farm/TileManager.h"
#include "tests/persistence/SaveTestEnv.h"

namespace {
// Runs the island headless from hand-made saves and checks where bunnies and food end up.
// WriteSave turns a short list of kinds and raw food entries into a save file, and Start loads it
// with a fixed seed and clock. The tests then set food out, send touches or hold a bunny, and let
// frames pass before reading the live objects through Bunnies and Baits. Food times are counted in
// seconds on the game clock, so saved times and the clock must stay in step.
constexpr const char* CLOCK = "2026-12-23T20:30:00+09:00";
// The same instant as CLOCK in Unix seconds: 20:30 at +09:00 is 11:30 UTC. Change both together,
// or the saved hunger and food times no longer fit the running clock.
constexpr int32_t CLOCK_S = 1'798'025'400;
const glm::vec3 FOOD_SPOT = TileManager::TileCenter(9, 11) + glm::vec3(0.0f, 0.3f, 0.0f);

// Status 2 is an owned bunny and 1 a visitor. A kind is full unless a test gives a fullness, so by
// default it takes no interest in food.
struct Kind {
    int type, status;
    bool grazing;
    int fullness = 100;
};

std::vector<Player*> Bunnies() {
    std::vector<Player*> out;
    // Searching by tag alone is not enough; objects without a Player component are passed over, so
    // the result holds no null pointers.
    for (SceneObject* o : SceneObject::FindGameObjectsWithTag("Player"))
        if (Player* p = o->GetComponent<Player>()) out.push_back(p);
    return out;
}

// A reference to the game's own list, so a later call sees food added or eaten in between.
std::vector<Handle<SceneObject>>& Baits() { return GameManager::Instance()->GetBaits(); }
}   // namespace

class BunnyScenario : public SaveTestEnv {
protected:
    // A returning player past the tutorial whose home block is usable land.
    void WriteSave(const std::vector<Kind>& kinds, const std::vector<std::string>& baits = {}) {
        PlayerData r;
        r.Init();
        r._lang = 10;
        r._tutorialState = Config::TUTORIAL_END_NUM;
        r._showOpening = true;
        for (int x = 0; x < Config::MAX_TILE_X; ++x)
            for (int z = 0; z < Config::MAX_TILE_Z; ++z) {
                MapData tile;
                tile.objx = tile.objz = -1.5f;
                tile.floorType = 1;
                // Only the home block is open ground. The remaining tiles are uncleared and carry
                // a bush.
                const bool usable = TileManager::IsHome(x, z);
                tile.type = usable ? MapData::TYPE_CLEARED : MapData::TYPE_UNCLEARED;
                tile.name = usable ? "" : "Prefabs/SM_Env_Bush_01";
                r.SetMapData(x, z, tile);
            }
        std::fill(r._grazingTypes.begin(), r._grazingTypes.end(), -1);
        size_t slot = 0;
        for (const Kind& k : kinds) {
            r._charaStatus[size_t(k.type)] = k.status;
            r._hungryNum[size_t(k.type)] = k.fullness;
            r._hungryTime[size_t(k.type)] = CLOCK_S + 10;   // no loss while the island loads
            // Slots are filled without gaps, whatever the kind's number. Kinds 1, 3 and 4 grazing
            // with 2 kept in give slots 1, 3, 4 and then -1 for the rest.
            if (k.grazing) r._grazingTypes[slot++] = k.type;
        }
        // The strings go in unchecked, which lets a test save entries the game has to refuse.
        r._baitStackString = baits;
        WriteBytes(SaveFile(), DataBank::EncodeFile(r.ToJsonText()));
    }

    void Start(HeadlessGame& game) {
        Random::Seed(5);
        game.SetClock(CLOCK);
        // Loading has to be over within these 5.5 seconds, which is also less than the ten seconds
        // by which the saved hunger times lie ahead.
        game.RunSeconds(5.5f);
        ASSERT_TRUE(GameManager::Instance()->IsDoneLoading());
    }

    Player* OnlyBunny() {
        std::vector<Player*> all = Bunnies();
        // Null for no bunny and for several, so one null check in a test covers both.
        return all.size() == 1 ? all[0] : nullptr;
    }
};

TEST_F(BunnyScenario, OnlyOwnedGrazingKindsAreLetOutAtStartUpAndOneCanBeTakenIn) {
    // Kind 2 is owned but not grazing and kind 3 is grazing but not owned; each fails one of the
    // two conditions, leaving 1 and 4.
    WriteSave({{1, 2, true}, {2, 2, false}, {3, 1, true}, {4, 2, true}});
    HeadlessGame game(_dir.string());
    Start(game);
    std::set<int> out;
    for (Player* p : Bunnies()) {
        out.insert(p->charaType);
        const glm::vec3 at = p->GetSceneObject()->GetPosition();
        EXPECT_NEAR(at.y, 0.0f, 0.2f) << "kind " << p->charaType << " stands on the ground";
        EXPECT_EQ(p->GetSceneObject()->GetLayer(), Layers::NameToLayer("Player"));
    }
    EXPECT_EQ(out, (std::set<int>{1, 4})) << "an owned kind kept in and a grazing visitor stay off the island";

    PlayerGenerator::Instance()->DestroyPlayer(7);   // not out: nothing happens
    PlayerGenerator::Instance()->DestroyPlayer(1);
    // The object is looked for only after a frame has passed since it was taken in.
    game.RunFrames(1);
    ASSERT_EQ(Bunnies().size(), 1u);
    EXPECT_EQ(Bunnies()[0]->charaType, 4);
}

TEST_F(BunnyScenario, OnlyAHungryBunnyRunsToTheFoodAndEatsIt) {
    struct Case {
        int fullness;
        bool runs;
    };
    // The two sides of the limit: a bunny runs at a fullness of 49 and stays at 50.
    for (Case c : {Case{49, true}, Case{50, false}}) {
        SCOPED_TRACE(c.fullness);
        WriteSave({{0, 2, true, c.fullness}});
        PlayerData::ResetInstanceForTests();
        HeadlessGame game(_dir.string());
        Start(game);
        Player* bunny = OnlyBunny();
        ASSERT_NE(bunny, nullptr);
        // Put on another tile than the food, so reaching it takes a run that can be observed.
        bunny->GetSceneObject()->SetPosition(TileManager::TileCenter(11, 9));
        ASSERT_NE(Bait::Spawn(2, FOOD_SPOT, glm::quat(1, 0, 0, 0), UnixTime::Now()), nullptr);
        game.RunFrames(2);
        EXPECT_EQ(bunny->_status == Player::Status::RUN, c.runs);
        // The status changes first; the animator gets ten more frames to arrive in its Run state.
        game.RunFrames(10);
        ASSERT_NE(bunny->animator, nullptr);
        EXPECT_EQ(bunny->animator->GetCurrentStateName() == "Run", c.runs) << "a runner hops, not slides";
        if (c.runs) {
            EXPECT_EQ(bunny->GetComponent<Rigidbody>()->mass, Player::MOVING_MASS) << "a runner pushes";
        }
        // Read while the food still lies there, so the meal shows as exactly one more.
        const int eaten = PlayerData::Instance()->_eatFoodTotalNum;
        bool ran = false;
        game.RunUntil(
            [&] {
                // Sampled on each check and kept once seen, because the status has moved on from
                // RUN by the time the food is gone. For the full bunny the wait runs its whole ten
                // seconds and proves that it never set off.
                ran |= bunny->_status == Player::Status::RUN;
                return Baits().empty();
            },
            10.0f);
        EXPECT_EQ(ran, c.runs);
        EXPECT_EQ(Baits().empty(), c.runs) << "the food is eaten only by the hungry bunny";
        if (c.runs) {
            EXPECT_EQ(PlayerData::Instance()->_eatFoodTotalNum, eaten + 1);
            // The food must add at least 30: 49 + 30 = 79. A lower bound leaves room for a larger
            // gain.
            EXPECT_GE(PlayerData::Instance()->GetHungryNum(0), 49 + 30);
            // The food leaves the list first. The EAT status and the removed scene object are
            // checked one frame later.
            game.RunFrames(1);
            EXPECT_EQ(bunny->_status, Player::Status::EAT);
            EXPECT_TRUE(SceneObject::FindGameObjectsWithTag("Bait").empty());
        }
    }
}

TEST_F(BunnyScenario, FoodGoesOffOneSecondAfterTwelveHours) {
    WriteSave({});
    HeadlessGame game(_dir.string());
    Start(game);
    // Both are set out early in a second, so the frame that follows stays inside it.
    game.RunUntil([] { return DeviceClock::NowUtcMs() % 1000 < 400; }, 2.0f);
    const int32_t now = UnixTime::Now();
    // An age of exactly LIFE_SEC is still good, and one second more is not. If the clock passed
    // into the next second before the check, this piece would be too old as well.
    SceneObject* stays = Bait::Spawn(1, FOOD_SPOT, glm::quat(1, 0, 0, 0), now - Bait::LIFE_SEC);
    SceneObject* goes = Bait::Spawn(1, FOOD_SPOT + glm::vec3(1, 0, 0), glm::quat(1, 0, 0, 0), now - Bait::LIFE_SEC - 1);
    ASSERT_TRUE(stays && goes);
    game.RunFrames(2);
    ASSERT_EQ(Baits().size(), 1u);
    // Compares the object itself, since a count of one would also fit if the wrong piece had gone.
    EXPECT_EQ(Baits()[0].Get(), stays);
    EXPECT_EQ(SceneObject::FindGameObjectsWithTag("Bait").size(), 1u);
}

TEST_F(BunnyScenario, ARestartPutsTheFoodBackWhereItLay) {
    WriteSave({});
    std::vector<PlayerData::BaitEntry> before;
    {
        // The inner scope destroys the first game before the second one opens the same folder.
        HeadlessGame game(_dir.string());
        Start(game);
        const int32_t now = UnixTime::Now();
        // Dropped from a height, turned by 0.7 radians and dated 100 seconds back, so that
        // position, rotation and time all differ from plain defaults and from the second piece.
        Bait::Spawn(4, FOOD_SPOT + glm::vec3(0, 2, 0), glm::angleAxis(0.7f, glm::vec3(0, 1, 0)), now - 100);
        Bait::Spawn(11, FOOD_SPOT + glm::vec3(2, 1, 0), glm::quat(1, 0, 0, 0), now);
        game.RunSeconds(4);   // fallen and at rest
        // Taken after the fall and before quitting. Food still in the air would be saved at a
        // height it doesn't keep.
        before = PlayerData::BaitSource();
        ASSERT_EQ(before.size(), 2u);
        game.Quit();
    }
    // Without this the second game could find the first one's record in memory, and the test would
    // prove nothing about the file.
    PlayerData::ResetInstanceForTests();
    HeadlessGame game(_dir.string());
    Start(game);
    std::vector<PlayerData::BaitEntry> after = PlayerData::BaitSource();
    // Must stop the test on a mismatch, because the loop indexes both lists with the same i.
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(after[i].type, before[i].type);
        EXPECT_EQ(after[i].createTime, before[i].createTime);
        EXPECT_NEAR(after[i].px, before[i].px, 0.05f);
        EXPECT_NEAR(after[i].py, before[i].py, 0.05f);
        EXPECT_NEAR(after[i].pz, before[i].pz, 0.05f);
        // A quaternion and its negative describe the same rotation: (0, 0, 0, 1) against (0, 0, 0,
        // -1) gives -1. The absolute value makes both cases count as 1.
        const float dot = std::abs(after[i].qx * before[i].qx + after[i].qy * before[i].qy + after[i].qz * before[i].qz +
                                   after[i].qw * before[i].qw);
        EXPECT_NEAR(dot, 1.0f, 0.01f) << "the same rotation";
    }
}

TEST_F(BunnyScenario, AFoodEntryThatDoesNotReadIsDroppedAndTheOthersKept) {
    const std::string t = std::to_string(CLOCK_S);
    // An entry has nine fields: the food type, the position x, y, z, the rotation x, y, z, w and
    // the creation time. The good entries stand first and last, so a reader that gave up at the
    // first bad one would lose the second.
    WriteSave({}, {"3,25.5,0.2,31.5,0,0,0,1," + t,                     // kept
                   "3,25.5,0.2,31.5,0,0,0,1",                          // a field short
                   "19,25.5,0.2,31.5,0,0,0,1," + t,                    // no such food
                   "3,nan,0.2,31.5,0,0,0,1," + t,                      // not a number
                   "3,525.5,0.2,31.5,0,0,0,1," + t,                    // far out at sea
                   "3,25.5,0.2,-40,0,0,0,1," + t,                      // off the other side
                   "7,28.5,0.2,25.5,0,0,0.7071068,0.7071068," + t});   // kept
    HeadlessGame game(_dir.string());
    Start(game);
    std::vector<PlayerData::BaitEntry> lying = PlayerData::BaitSource();
    ASSERT_EQ(lying.size(), 2u);
    // The kept entries also stay in their saved order.
    EXPECT_EQ(lying[0].type, 3);
    EXPECT_EQ(lying[1].type, 7);
    EXPECT_NEAR(lying[1].px, 28.5f, 0.1f);
}

TEST_F(BunnyScenario, ABunnyDroppedOffTheIslandJumpsBackToWhereItWasPickedUp) {
    WriteSave({{0, 2, true}});
    HeadlessGame game(_dir.string());
    Start(game);
    Player* bunny = OnlyBunny();
    ASSERT_NE(bunny, nullptr);
    const glm::vec3 start = bunny->GetSceneObject()->GetPosition();
    // Something to aim at in the sea, west of the island.
    SceneObject* rock = SceneObject::Create("SeaRock");
    rock->SetPosition({-15.0f, 0.0f, 28.0f});
    rock->AddComponent<BoxCollider>(glm::vec3(0.0f), glm::vec3(12.0f, 1.0f, 12.0f));
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    // The z of a screen point is its depth. Behind the camera it is not positive, and x and y
    // would be no use as a touch position, hence the check before the touch is sent.
    const glm::vec3 screen = camera->WorldToScreenPoint({-15.0f, 0.5f, 28.0f});
    ASSERT_GT(screen.z, 0.0f) << "the rock lies in front of the camera";

    // Set before the touch begins, since this is the camera state in which the drag carries the
    // bunny.
    GameManager::Instance()->cameraState = CameraState::PLAYER_MOVE;
    // Starts the carry from a running bunny, so the IDLE expected at the end is a real change of
    // state.
    bunny->RunAnimation();
    EXPECT_EQ(bunny->_status, Player::Status::RUN);
    // Picked up where it stands, then the finger moves out over the rock.
    Input::InjectTouch(1, TouchPhase::Began, glm::vec2(camera->WorldToScreenPoint(start)));
    game.RunFrames(1);
    float farthest = 0;
    // The finger stays over the rock for ten frames and the greatest distance is kept, measured on
    // the ground plane so that lifting the bunny doesn't count.
    for (int i = 0; i < 10; ++i) {
        Input::InjectTouch(1, TouchPhase::Moved, glm::vec2(screen));
        game.RunFrames(1);
        farthest = std::max(farthest, Player::DistanceXZ(bunny->GetSceneObject()->GetPosition(), start));
    }
    EXPECT_GT(farthest, 10.0f) << "carried out over the sea";
    Input::InjectTouch(1, TouchPhase::Ended, glm::vec2(screen));
    // One second has to be enough for the whole jump back, after which it must stand within 0.3 of
    // the start.
    game.RunSeconds(1.0f);
    EXPECT_LT(Player::DistanceXZ(bunny->GetSceneObject()->GetPosition(), start), 0.3f);
    EXPECT_EQ(bunny->_status, Player::Status::IDLE);
    EXPECT_FALSE(bunny->IsCarried());
}

TEST_F(BunnyScenario, AHungryBunnyHeldForAStrokeOrATalkNeverLeavesForFood) {
    // 10 is well under the limit of 50, and has to be: both passes use this bunny, and it eats at
    // the end of the first. With a gain of 30 it stands at 40 and still wants food in the second.
    WriteSave({{0, 2, true, 10}});
    HeadlessGame game(_dir.string());
    Start(game);
    Player* bunny = OnlyBunny();
    ASSERT_NE(bunny, nullptr);
    for (bool talk : {false, true}) {
        SCOPED_TRACE(talk ? "talk" : "stroke");
        ASSERT_TRUE(talk ? bunny->StartTalk() : bunny->StartStroke());
        EXPECT_FALSE(bunny->StartStroke()) << "no second start";
        EXPECT_FALSE(bunny->StartTalk());
        if (!talk) {
            EXPECT_TRUE(bunny->BeginStroking());
        }
        // Noted after BeginStroking, so for a stroke it is the status of the stroking itself that
        // must survive the three seconds with food lying nearby.
        const Player::Status held = bunny->_status;
        const glm::vec3 at = bunny->GetSceneObject()->GetPosition();
        Bait::Spawn(2, FOOD_SPOT, glm::quat(1, 0, 0, 0), UnixTime::Now());
        game.RunSeconds(3);
        EXPECT_EQ(bunny->_status, held);
        EXPECT_LT(Player::DistanceXZ(bunny->GetSceneObject()->GetPosition(), at), 0.05f);
        EXPECT_EQ(Baits().size(), 1u);
        // Ends the talk as well as the stroke.
        bunny->EndStroke();
        // The food must be gone before the next pass, which expects to find exactly the one piece
        // it sets out.
        game.RunUntil([] { return Baits().empty(); }, 10.0f);
        EXPECT_TRUE(Baits().empty()) << "let go, it goes for the food";
    }
}
