// Speed of the walkable-surface rebuild and of the physics step on an island-sized scene.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/nav/NavSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {
// The 20 × 20 island of 3 × 3 floor tiles on the walkable layer, and the path from the island's
// edge to the visitor stand beside it.
NavSurface* BuildIsland() {
    Engine::Reset();
    int navi = Layers::Ensure("NaviMesh");
    for (int x = 1; x <= 20; ++x)
        for (int z = 1; z <= 20; ++z) {
            SceneObject* floor = SceneObject::Create("Floor");
            floor->SetTag("Floor");
            floor->localPosition = {3.0f * float(x) - 1.5f, -0.1f, 3.0f * float(z) - 1.5f};
            floor->AddComponent<BoxCollider>(glm::vec3(0), glm::vec3(3, 0.2f, 3));
            // The house tile and its front stay off the layer, as in the game.
            bool walkable = !(x == 10 && (z == 9 || z == 10));
            floor->SetLayer(walkable ? navi : Layers::DEFAULT);
        }
    auto addPath = [&](glm::vec3 centre, glm::vec3 size) {
        SceneObject* path = SceneObject::Create("Path");
        path->localPosition = centre;
        path->AddComponent<BoxCollider>(glm::vec3(0), size);
        path->SetLayer(navi);
    };
    addPath({72.0f, -0.1f, 28.5f}, {30.0f, 0.2f, 3.0f});    // from the island to the stand
    addPath({88.0f, -0.1f, 30.0f}, {10.0f, 0.2f, 10.0f});   // the stand's clearing
    addPath({84.0f, 0.2f, 38.0f}, {3.0f, 0.2f, 14.0f});     // the visitors' way in
    SceneObject* manager = SceneObject::Create("TileManager");
    auto* surface = manager->AddComponent<NavSurface>();
    surface->layerMask = Layers::GetMask({"NaviMesh"});
    return surface;
}

void BM_RebuildIslandSurface(benchmark::State& state) {
    NavSurface* surface = BuildIsland();
    for (auto _ : state) benchmark::DoNotOptimize(surface->BuildNavMesh());
    state.counters["polygons"] = double(surface->PolygonCount());
    Engine::Reset();
}
BENCHMARK(BM_RebuildIslandSurface)->Unit(benchmark::kMillisecond);

void BM_PhysicsStepBunniesAndFood(benchmark::State& state) {
    BuildIsland();
    // Scenery: an obstacle on every outer tile and fences around the cleared middle.
    for (int x = 1; x <= 20; ++x)
        for (int z = 1; z <= 20; ++z) {
            bool middle = x >= 6 && x <= 15 && z >= 6 && z <= 15;
            if (middle) continue;
            SceneObject* rock = SceneObject::Create("Rock");
            rock->localPosition = {3.0f * float(x) - 1.5f, 0.0f, 3.0f * float(z) - 1.5f};
            rock->AddComponent<BoxCollider>(glm::vec3(0, 0.7f, 0), glm::vec3(1.9f, 1.4f, 1.9f));
        }
    for (int i = 0; i < 40; ++i) {
        SceneObject* fence = SceneObject::Create("Fence");
        fence->SetTag("Fence");
        fence->localPosition = {15.0f + 3.0f * float(i % 10), 0.0f, i < 20 ? 15.0f : 45.0f};
        fence->AddComponent<BoxCollider>(glm::vec3(0, 0.33f, 0), glm::vec3(3.0f, 0.66f, 0.14f));
    }
    for (int i = 0; i < 10; ++i) {
        SceneObject* bunny = SceneObject::Create("Bunny");
        bunny->SetTag("Player");
        bunny->localPosition = {18.0f + 2.5f * float(i), 0.0f, 25.0f};
        bunny->AddComponent<BoxCollider>(glm::vec3(0, 0.4f, 0), glm::vec3(0.6f, 0.8f, 0.8f));
        auto* rb = bunny->AddComponent<Rigidbody>();
        rb->mass = 0.1f;
        rb->freezeRotation = true;
    }
    for (int i = 0; i < 50; ++i) {
        SceneObject* food = SceneObject::Create("Food");
        food->SetTag("Bait");
        food->localPosition = {20.0f + 0.8f * float(i % 25), 0.5f + float(i / 25), 30.0f + 0.3f * float(i % 7)};
        food->AddComponent<BoxCollider>(glm::vec3(0, 0.15f, 0), glm::vec3(0.3f));
        food->AddComponent<Rigidbody>()->canSleep = false;   // the worst case: nothing rests
    }
    auto bunnies = SceneObject::FindGameObjectsWithTag("Player");
    PhysicsWorld::Step();
    int frame = 0;
    for (auto _ : state) {
        // The bunnies walk, their poses written by game code every step.
        ++frame;
        for (size_t i = 0; i < bunnies.size(); ++i) bunnies[i]->localPosition.x += (frame / 100) % 2 ? -0.02f : 0.02f;
        PhysicsWorld::Step();
    }
    state.counters["bodies"] = double(PhysicsWorld::BodyCount());
    Engine::Reset();
}
BENCHMARK(BM_PhysicsStepBunniesAndFood)->Unit(benchmark::kMicrosecond);
}   // namespace
