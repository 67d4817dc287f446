/*
 * Lays out small worlds of tiles, builds a walkable surface over them and compares paths, sampled
 * points and agents with distances worked out by hand. The usual order is ground first, then
 * BuildNavMesh(), then queries and destinations; tests that change a layer or the source of the
 * geometry build again before they look. CalculatePath and SamplePosition are static queries,
 * while an agent holds a path of its own and advances with Engine::Tick. Agents given speed 0 only
 * plan, which lets a test check a route or move the object itself.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshRenderer.h"
#include "tests/engine/EngineTestSupport.h"

namespace {
// Thirty ticks make one second, so the 300-tick loop below covers ten.
constexpr float FRAME = 1.0f / 30.0f;

// Tile (x, z) covers [3x − 3, 3x] × [3z − 3, 3z] with its top at height 0.
glm::vec3 TileCentre(int x, int z) { return {3.0f * float(x) - 1.5f, 0.0f, 3.0f * float(z) - 1.5f}; }

class NavigationTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Must come before GetMask(), which leaves out names it does not know: the mask would be
        // empty and no tile would be walkable.
        naviLayer = Layers::Ensure("NaviMesh");
        SceneObject* manager = SceneObject::Create("TileManager");
        surface = manager->AddComponent<NavSurface>();
        surface->layerMask = Layers::GetMask({"NaviMesh"});
    }
    void TearDown() override {
        Layers::ResetToBuiltIn();
        EngineTest::TearDown();
    }

    // Walkable or not is purely a matter of layer. An unwalkable tile still has its collider, but
    // lies on a layer the surface's mask leaves out.
    SceneObject* Tile(int x, int z, bool walkable = true) {
        SceneObject* floor = SceneObject::Create("Floor");
        floor->SetTag("Floor");
        // The box is 0.2 thick and centred 0.1 down, which puts its top at height 0.
        floor->localPosition = TileCentre(x, z) - glm::vec3(0, 0.1f, 0);
        floor->AddComponent<BoxCollider>(glm::vec3(0), glm::vec3(3, 0.2f, 3));
        floor->SetLayer(walkable ? naviLayer : Layers::DEFAULT);
        // Kept by column and row so that a test can later take one tile off the layer.
        tiles[{x, z}] = floor;
        return floor;
    }
    void Tiles(int columns, int rows) {
        for (int x = 1; x <= columns; ++x)
            for (int z = 1; z <= rows; ++z) Tile(x, z);
    }
    // Speed 0 gives an agent that plans but does not walk. The tests call this after the surface
    // is built, so the agent has ground to stand on.
    NavAgent* Agent(glm::vec3 at, float speed) {
        SceneObject* o = SceneObject::Create("Walker");
        o->localPosition = at;
        auto* agent = o->AddComponent<NavAgent>();
        agent->speed = speed;
        return agent;
    }
    // True when a straight piece of the path passes over the tile's square (shrunk a little).
    static bool Crosses(const NavPath& path, int x, int z) {
        glm::vec3 c = TileCentre(x, z);
        // A path with fewer than two corners has no pieces and crosses nothing, so a false result
        // means little unless the path's status is checked too.
        for (size_t i = 1; i < path.corners.size(); ++i)
            for (int k = 0; k <= 50; ++k) {
                // Each piece is sampled at 51 points. A piece 12 long is tested every 0.24, far
                // finer than the 2.6 wide square it is looking for.
                glm::vec3 p = glm::mix(path.corners[i - 1], path.corners[i], float(k) / 50.0f);
                // The tile reaches 1.5 from its centre, so a path may cut up to 0.2 into its edge
                // without counting as crossing.
                if (std::fabs(p.x - c.x) < 1.3f && std::fabs(p.z - c.z) < 1.3f) return true;
            }
        return false;
    }
    static float Length(const NavPath& path) {
        float total = 0;
        for (size_t i = 1; i < path.corners.size(); ++i) total += glm::distance(path.corners[i - 1], path.corners[i]);
        return total;
    }

    int naviLayer = -1;
    // The surface and the tiles belong to the engine's world, which the base fixture empties, so
    // these pointers are of no use after the tear-down.
    NavSurface* surface = nullptr;
    std::map<std::pair<int, int>, SceneObject*> tiles;
};
}   // namespace

TEST_F(NavigationTest, SurfaceRebuiltAfterAFloorLeavesTheLayerNoLongerRoutesAcrossIt) {
    Tiles(5, 3);
    ASSERT_TRUE(surface->BuildNavMesh());
    NavPath path;
    ASSERT_TRUE(NavSurface::CalculatePath(TileCentre(1, 2), TileCentre(5, 2), path));
    EXPECT_EQ(path.status, NavPathStatus::PathComplete);
    EXPECT_TRUE(Crosses(path, 3, 2));
    // The centres are at x = 1.5 and x = 13.5 in the same row, so the straight way is 12 long.
    EXPECT_NEAR(Length(path), 12.0f, 0.1f);
    NavAgent* walker = Agent(TileCentre(1, 2), 0.0f);
    // Set only once. The later checks on the walker show that a rebuild makes it plan again
    // without a new call.
    ASSERT_TRUE(walker->SetDestination(TileCentre(5, 2)));

    tiles[{3, 2}]->SetLayer(Layers::DEFAULT);
    ASSERT_TRUE(surface->BuildNavMesh());
    ASSERT_TRUE(NavSurface::CalculatePath(TileCentre(1, 2), TileCentre(5, 2), path));
    EXPECT_EQ(path.status, NavPathStatus::PathComplete);
    EXPECT_FALSE(Crosses(path, 3, 2)) << "goes round the tile that left the layer";
    // Round the bare corners of the missing tile the way is 4.74 + 3 + 4.74, about 12.49. Keeping
    // the walker's radius off the edge makes it longer still.
    EXPECT_GT(Length(path), 12.5f);
    EXPECT_FALSE(Crosses(walker->path(), 3, 2)) << "agents plan again on the new surface";
    EXPECT_NEAR(walker->remainingDistance(), Length(path), 0.1f);

    // With the whole third column gone there is no ground between x = 6 and x = 9, so the path has
    // to end short of 6.
    for (int z = 1; z <= 3; ++z) tiles[{3, z}]->SetLayer(Layers::DEFAULT);
    ASSERT_TRUE(surface->BuildNavMesh());
    // A partial path still returns true; only the status tells that the goal was not reached.
    ASSERT_TRUE(NavSurface::CalculatePath(TileCentre(1, 2), TileCentre(5, 2), path));
    EXPECT_EQ(path.status, NavPathStatus::PathPartial) << "the far side is cut off";
    EXPECT_LT(path.corners.back().x, 6.0f);
    EXPECT_EQ(walker->pathStatus(), NavPathStatus::PathPartial);
}

TEST_F(NavigationTest, WholeIslandAndTheWayToTheVisitorStand) {
    for (int x = 1; x <= 20; ++x)
        for (int z = 1; z <= 20; ++z) Tile(x, z, !(x == 10 && (z == 9 || z == 10)));   // the house stays off
    SceneObject* way = SceneObject::Create("Way");
    // Covers x from 57 to 87, overlapping the island, which ends at 60, and the stand, which
    // begins at 83. The three pieces of ground must join into one surface.
    way->localPosition = {72.0f, -0.1f, 28.5f};
    way->AddComponent<BoxCollider>(glm::vec3(0), glm::vec3(30, 0.2f, 3));
    way->SetLayer(naviLayer);
    SceneObject* stand = SceneObject::Create("StandGround");
    stand->localPosition = {88.0f, -0.1f, 30.0f};
    stand->AddComponent<BoxCollider>(glm::vec3(0), glm::vec3(10, 0.2f, 10));
    stand->SetLayer(naviLayer);
    ASSERT_TRUE(surface->BuildNavMesh());

    NavPath path;
    // The straight line between these tiles runs through both house tiles, so the path has to bend
    // round them.
    ASSERT_TRUE(NavSurface::CalculatePath(TileCentre(10, 8), TileCentre(10, 11), path));
    EXPECT_EQ(path.status, NavPathStatus::PathComplete);
    EXPECT_FALSE(Crosses(path, 10, 9));
    EXPECT_FALSE(Crosses(path, 10, 10));

    NavAgent* visitor = Agent(TileCentre(1, 1), 0.0f);
    // x = 89.5 lies beyond the end of the way at 87, so this point is on the stand alone.
    ASSERT_TRUE(visitor->SetDestination({89.5f, 0.0f, 28.7f}));
    EXPECT_EQ(visitor->pathStatus(), NavPathStatus::PathComplete);
    EXPECT_NEAR(visitor->path().corners.back().x, 89.5f, 0.01f);
    // The x axis alone accounts for 88, from 1.5 to 89.5, and the path also has to gain height in
    // z.
    EXPECT_GT(visitor->remainingDistance(), 88.0f);
}

TEST_F(NavigationTest, AgentReachesItsDestinationAndStopsAtTheStoppingDistance) {
    Tiles(4, 4);
    ASSERT_TRUE(surface->BuildNavMesh());
    NavAgent* agent = Agent(TileCentre(1, 1), 3.5f);
    agent->stoppingDistance = 0.5f;
    glm::vec3 goal = TileCentre(4, 4);
    // Replaced at once by the next call. Had this goal stayed, the distance would read 9 and not
    // the diagonal of about 12.73.
    ASSERT_TRUE(agent->SetDestination(TileCentre(4, 1)));
    ASSERT_TRUE(agent->SetDestination(goal));
    EXPECT_FALSE(agent->pathPending());
    EXPECT_TRUE(agent->hasPath());
    EXPECT_NEAR(agent->remainingDistance(), glm::distance(TileCentre(1, 1), goal), 0.05f)
        << "the new destination counts at once";

    float last = agent->remainingDistance();
    // Some 12.2 units at 3.5 a second take about three and a half seconds. The rest of the ten
    // shows that the agent stays put after stopping.
    for (int i = 0; i < 300; ++i) {
        Engine::Tick(FRAME);
        // The distance may never grow, which would mean overshooting or wandering; the small
        // allowance is for rounding.
        EXPECT_LE(agent->remainingDistance(), last + 1e-4f);
        last = agent->remainingDistance();
    }
    EXPECT_LE(agent->remainingDistance(), 0.5f + 0.02f);
    // The lower bound catches an agent that ignores the stopping distance and walks on to the
    // goal.
    EXPECT_GE(agent->remainingDistance(), 0.3f);
    EXPECT_LT(glm::length(agent->velocity()), 0.05f);
    SceneObject* o = agent->GetSceneObject();
    EXPECT_NEAR(glm::distance(o->GetPosition(), goal), agent->remainingDistance(), 0.05f);
    EXPECT_NEAR(o->GetPosition().y, 0.0f, 0.03f);
    glm::vec3 forward = o->Forward();
    // Only the heading on the ground is compared. A dot product of 0.95 allows about 18 degrees
    // off the diagonal.
    EXPECT_GT(glm::dot(glm::normalize(glm::vec2(forward.x, forward.z)), glm::normalize(glm::vec2(1, 1))), 0.95f)
        << "turned towards its way";
}

TEST_F(NavigationTest, UnreachableAndMissingDestinationsAreReportedAsSuch) {
    Tiles(3, 3);
    // Covers x from 15 to 18, while the other tiles end at 9.
    Tile(6, 2);   // a walkable tile of its own, cut off from the rest
    ASSERT_TRUE(surface->BuildNavMesh());
    NavAgent* agent = Agent(TileCentre(1, 1), 0.0f);
    ASSERT_TRUE(agent->isOnNavMesh());

    // Accepted although it cannot be reached: the agent gets a path to the near side, and the
    // status says it is partial.
    ASSERT_TRUE(agent->SetDestination(TileCentre(6, 2)));
    EXPECT_EQ(agent->pathStatus(), NavPathStatus::PathPartial);
    EXPECT_TRUE(agent->hasPath());
    EXPECT_LT(agent->path().corners.back().x, 9.0f) << "ends on the near side";

    ASSERT_TRUE(agent->SetDestination(TileCentre(3, 3)));
    EXPECT_EQ(agent->pathStatus(), NavPathStatus::PathComplete);

    // Unlike a cut-off goal, one without ground nearby is refused, and the complete path from the
    // call before is dropped with it.
    EXPECT_FALSE(agent->SetDestination(TileCentre(10, 10))) << "no ground there at all";
    EXPECT_EQ(agent->pathStatus(), NavPathStatus::PathInvalid);
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->remainingDistance(), 0.0f);
    EXPECT_TRUE(agent->path().corners.empty());
}

TEST_F(NavigationTest, NearestWalkablePointWithinARadius) {
    Tiles(2, 1);
    ASSERT_TRUE(surface->BuildNavMesh());
    NavMeshHit hit;
    // The point hangs 0.5 above the tile, so the whole distance to the hit is vertical.
    ASSERT_TRUE(NavSurface::SamplePosition({1.5f, 0.5f, 1.5f}, hit, 1.0f));
    EXPECT_NEAR(hit.position.x, 1.5f, 1e-3f);
    EXPECT_NEAR(hit.position.y, 0.0f, 0.02f);
    EXPECT_NEAR(hit.distance, 0.5f, 0.02f);
    // 0.4 past the edge at x = 6. The surface stops an agent's radius short of that edge, to
    // within one cell.
    ASSERT_TRUE(NavSurface::SamplePosition({6.4f, 0.0f, 1.5f}, hit, 1.0f));
    EXPECT_NEAR(hit.position.x, 6.0f - surface->agentRadius, surface->cellSize) << "the walker's radius from the edge";

    // 1.5 past the edge, so no ground lies within the radius of 1.
    EXPECT_FALSE(NavSurface::SamplePosition({7.5f, 0.0f, 1.5f}, hit, 1.0f));
    EXPECT_FALSE(hit.hit);
    // A miss overwrites the earlier result, so callers can tell it from the position as well as
    // from the flag.
    EXPECT_TRUE(std::isinf(hit.position.y) && hit.position.y > 0) << "none found reads as +infinity";

    surface->GetSceneObject()->SetActive(false);
    EXPECT_FALSE(NavSurface::SamplePosition({1.5f, 0.0f, 1.5f}, hit, 1.0f)) << "the surface went with its owner";
}

TEST_F(NavigationTest, PlanningOnlyAgentFollowsItsObjectMovedByGameCode) {
    Tiles(4, 1);
    ASSERT_TRUE(surface->BuildNavMesh());
    NavAgent* agent = Agent(TileCentre(1, 1), 0.0f);
    // Negative, so the object stands 0.1 below the surface; the height check at the end relies on
    // it.
    agent->baseOffset = -0.1f;
    agent->angularSpeed = 0;
    agent->acceleration = 0;
    SceneObject* o = agent->GetSceneObject();
    ASSERT_TRUE(agent->SetDestination(TileCentre(4, 1)));
    EXPECT_NEAR(agent->remainingDistance(), 9.0f, 0.05f);
    for (int i = 0; i < 30; ++i) {
        // Thirty steps of 0.1 make 3 units, which brings the remaining distance from 9 down to 6.
        o->localPosition.x += 0.1f;   // game code walks it along its path
        Engine::Tick(FRAME);
    }
    EXPECT_NEAR(o->localPosition.x, TileCentre(1, 1).x + 3.0f, 1e-4f) << "the agent never moves its object";
    EXPECT_NEAR(agent->nextPosition().x, o->localPosition.x, 1e-3f);
    EXPECT_NEAR(agent->remainingDistance(), 6.0f, 0.05f);
    EXPECT_NEAR(agent->path().corners.front().x, o->localPosition.x, 1e-3f) << "corners start at the agent";

    // Halting the way a standing walker does every frame keeps it where it stands.
    glm::vec3 here = o->GetPosition();
    agent->SetVelocity(glm::vec3(0.0f));
    agent->Stop();
    agent->updatePosition = false;
    agent->SetDestination(here);
    agent->Resume();
    // The sync is back on before the tick, so any drift between agent and object would show in the
    // position compared below.
    agent->updatePosition = true;
    Engine::Tick(FRAME);
    EXPECT_EQ(o->GetPosition(), here);
    EXPECT_LT(agent->remainingDistance(), 0.2f);

    // Carried off the surface with the sync off, then put back with a jump.
    agent->updatePosition = false;
    // Well outside the tiles, which end at x = 12 and z = 3.
    o->localPosition = {30, 0, 30};
    Engine::Tick(FRAME);
    NavMeshHit hit;
    EXPECT_FALSE(NavSurface::SamplePosition(o->localPosition, hit, 1.0f));
    // The jump comes before the sync is turned on again, so the next tick joins agent and object
    // on the surface and not out at (30, 0, 30).
    ASSERT_TRUE(agent->Warp(here));
    agent->updatePosition = true;
    Engine::Tick(FRAME);
    EXPECT_NEAR(o->GetPosition().x, here.x, 1e-3f);
    EXPECT_NEAR(o->GetPosition().y, -0.1f, 0.02f) << "the object stands at the base offset";
    EXPECT_NEAR(agent->nextPosition().x, here.x, 1e-3f);
}

TEST_F(NavigationTest, GroundFromMeshesAndTurnedBoxes) {
    Tile(1, 1);
    auto quad = std::make_shared<Mesh>();
    for (glm::vec3 p : {glm::vec3(0, 0, 0), glm::vec3(0, 0, 3), glm::vec3(3, 0, 3), glm::vec3(3, 0, 0)}) {
        Vertex v;
        v.position = p;
        quad->vertices.push_back(v);
    }
    // Two triangles sharing the diagonal from corner 0 to corner 2, wound so that the cross
    // product of their edges points up.
    quad->indices = {0, 1, 2, 0, 2, 3};
    SceneObject* sheet = SceneObject::Create("Sheet");
    sheet->localPosition = {3, 0, 0};   // tile (2, 1)
    sheet->AddComponent<MeshCollider>(quad);
    sheet->SetLayer(naviLayer);
    SceneObject* turned = Tile(3, 1);
    // Turned by 30 degrees, the box reaches about 2.05 from its centre instead of 1.5, so one
    // corner overlaps the sheet and the path can pass from one to the other.
    turned->SetEulerAngles({0, 30, 0});
    ASSERT_TRUE(surface->BuildNavMesh());
    NavPath path;
    ASSERT_TRUE(NavSurface::CalculatePath(TileCentre(1, 1), TileCentre(3, 1), path));
    EXPECT_EQ(path.status, NavPathStatus::PathComplete);
    NavMeshHit hit;
    // After the turn the point lies about 1.78 from the centre along one axis, where an unturned
    // box would already have ended at 1.5.
    glm::vec3 corner = turned->TransformPoint({1.3f, 0.1f, 1.3f});   // a corner turned out of the tile's square
    EXPECT_TRUE(NavSurface::SamplePosition(corner, hit, 0.3f));
}

TEST_F(NavigationTest, GroundFromDrawnMeshesWhenAsked) {
    auto quad = std::make_shared<Mesh>();
    for (glm::vec3 p : {glm::vec3(0, 0, 0), glm::vec3(0, 0, 3), glm::vec3(3, 0, 3), glm::vec3(3, 0, 0)}) {
        Vertex v;
        v.position = p;
        quad->vertices.push_back(v);
    }
    quad->indices = {0, 1, 2, 0, 2, 3};
    SceneObject* drawn = SceneObject::Create("Drawn");
    // The object has a renderer but no collider, so it counts as ground only once the surface is
    // told to read drawn meshes.
    drawn->AddComponent<MeshRenderer>()->mesh = quad;
    drawn->SetLayer(naviLayer);
    NavMeshHit hit;
    EXPECT_FALSE(surface->BuildNavMesh()) << "no colliders, nothing to walk on";
    surface->useGeometry = NavSurface::Geometry::RenderMeshes;
    ASSERT_TRUE(surface->BuildNavMesh());
    EXPECT_TRUE(NavSurface::SamplePosition({1.5f, 0, 1.5f}, hit, 0.2f));
}

TEST_F(NavigationTest, DisabledAgentsLeaveTheSurface) {
    Tiles(2, 1);
    ASSERT_TRUE(surface->BuildNavMesh());
    NavAgent* agent = Agent(TileCentre(1, 1), 2.0f);
    agent->SetEnabled(false);
    // A disabled agent refuses the destination even though the ground is there.
    EXPECT_FALSE(agent->SetDestination(TileCentre(2, 1)));
    EXPECT_FALSE(agent->isOnNavMesh());
    // Enabling is enough to put the agent back on the surface; no rebuild is needed.
    agent->SetEnabled(true);
    EXPECT_TRUE(agent->SetDestination(TileCentre(2, 1)));
    glm::vec3 start = agent->GetSceneObject()->GetPosition();
    // A third of a second at speed 2 covers at most about 0.67, so the 0.1 asked for leaves time
    // to accelerate.
    for (int i = 0; i < 10; ++i) Engine::Tick(FRAME);
    EXPECT_GT(agent->GetSceneObject()->GetPosition().x, start.x + 0.1f);
}
