// The island's own costs: building it from a saved record, the work of each loading step (a
// frame of the loading screen must never stall), and a steady frame of the playable island.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>

#include "app/startup/HeadlessGame.h"
#include "bench/AllocationCounter.h"
#include "engine/content/AssetRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/StoragePaths.h"
#include "game/bunnies/Bait.h"
#include "game/bunnies/Player.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/core/UnixTime.h"
#include "game/farm/TileManager.h"
#include "game/progress/PlayerData.h"

namespace {
std::string BenchDataDir() {
    static const std::string dir = [] {
        auto path = std::filesystem::temp_directory_path() / "hopisle-bench-island";
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
        // A returning player's island: generated once and saved twice.
        Random::Seed(3);
        HeadlessGame game(path.string());
        game.SetClock("2026-12-23T12:00:00+09:00");
        game.RunSeconds(6);
        PlayerData::Instance()->Save();
        return path.string();
    }();
    return dir;
}

// A full island: every tile cleared, 60 full level-5 farms of every kind (a fifth of them
// trees) spread over it, each with its overlay and five food models, and one object of each
// kind with its overlay.
std::string FarmIslandDataDir() {
    static const std::string dir = [] {
        auto path = std::filesystem::temp_directory_path() / "hopisle-bench-farms";
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
        Random::Seed(3);
        HeadlessGame game(path.string());
        game.SetClock("2026-12-23T12:00:00+09:00");
        game.RunSeconds(6);
        PlayerData* record = PlayerData::Instance();
        record->_tutorialState = 150;
        const double longAgo = 1'700'000'000'000.0;
        int farms = 0, objs = 0;
        for (int x = 0; x < TileManager::TILE_ROW_NUM; ++x)
            for (int z = 0; z < TileManager::TILE_ROW_NUM; ++z) {
                MapData tile = *record->GetMapData(x, z);
                tile.name = "";
                tile.type = MapData::TYPE_CLEARED;
                const bool farm = !TileManager::IsHouseOrFront(x, z) && (x * 7 + z * 3) % 6 == 0 && farms < 60;
                if (farm) {
                    int kind = farms % 19;
                    if (TileManager::IsTree(kind) && !TileManager::CanCreateTree(x, z)) kind = 0;
                    tile.type = MapData::TYPE_FARM;
                    tile.foodType = kind;
                    tile.lv = 5;
                    tile.reapTime = longAgo;
                    tile.createTime = 1'700'000'000 + farms;
                    ++farms;
                } else if (!TileManager::IsHouseOrFront(x, z) && (x * 5 + z * 11) % 31 == 0 && objs < Config::OBJ_SIZE) {
                    tile.type = MapData::TYPE_OBJ;
                    tile.objType = objs;
                    tile.createTime = 1'700'000'000 + objs;
                    record->AddObjNum(objs++);
                }
                record->SetMapData(x, z, tile);
            }
        record->Save();
        record->Save();
        return path.string();
    }();
    return dir;
}

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Activating the island's manager builds floors, obstacles, fences, cubes and the walkable surface.
void BM_IslandBuildFromSavedRecord(benchmark::State& state) {
    const std::string dir = BenchDataDir();
    for (auto _ : state) {
        state.PauseTiming();
        auto game = std::make_unique<HeadlessGame>(dir);
        game->SetClock("2026-12-23T12:00:00+09:00");
        game->RunFrames(1);
        SceneObject* island = GameManager::Instance()->_tileManager;
        state.ResumeTiming();
        island->SetActive(true);
        state.PauseTiming();
        benchmark::DoNotOptimize(SceneObject::FindGameObjectsWithTag("Floor").size());
        game.reset();   // tearing the world down is not part of the build
        state.ResumeTiming();
    }
}
BENCHMARK(BM_IslandBuildFromSavedRecord)->Unit(benchmark::kMillisecond);

// The longest frame of the loading sequence after the first (the step that builds the island is
// the heaviest); the first frame, which builds the scene and shows the loading screen, is
// reported on its own.
void BM_LoadingLongestFrame(benchmark::State& state) {
    const std::string dir = BenchDataDir();
    double longest = 0, first = 0;
    for (auto _ : state) {
        state.PauseTiming();
        HeadlessGame game(dir);
        game.SetClock("2026-12-23T12:00:00+09:00");
        double worst = 0;
        state.ResumeTiming();
        for (int frame = 0; frame < 150; ++frame) {   // five seconds at 30 frames a second
            auto start = std::chrono::steady_clock::now();
            game.RunFrames(1);
            double spent = Seconds(std::chrono::steady_clock::now() - start);
            if (frame == 0) first = std::max(first, spent);
            else worst = std::max(worst, spent);
            // Headless frames run far faster than the clock; in a window the tunes and the
            // picture page made on worker threads are ready long before they are needed.
            if (frame == 0) AssetRegistry::WaitForBackgroundBuilds();
        }
        state.SetIterationTime(worst);
        longest = std::max(longest, worst);
    }
    state.counters["longest_ms"] = longest * 1000.0;
    state.counters["first_frame_ms"] = first * 1000.0;
}
BENCHMARK(BM_LoadingLongestFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Times one frame at a time once the island has settled, and reports the frame's allocations.
void TimeSteadyFrames(benchmark::State& state, HeadlessGame& game) {
    // The tunes are still being made on a worker thread; their allocations are not the frame's.
    AssetRegistry::WaitForBackgroundBuilds();
    uint64_t allocations = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        const uint64_t before = AllocationCounter::Count();
        game.RunFrames(1);
        allocations += AllocationCounter::Count() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = double(allocations) / double(frames ? frames : 1);
}

// One frame of the playable island, once loading is over.
void BM_SteadyIslandFrame(benchmark::State& state) {
    const std::string dir = BenchDataDir();
    HeadlessGame game(dir);
    game.SetClock("2026-12-23T12:00:00+09:00");
    game.RunSeconds(6);
    TimeSteadyFrames(state, game);
}
BENCHMARK(BM_SteadyIslandFrame)->Unit(benchmark::kMicrosecond);

// One frame of a full island with 60 ripe farms: the fields, their food and sparkles, and 60
// overlays following them on screen. Nothing is allocated once every model stands.
void BM_SteadyFarmIslandFrame(benchmark::State& state) {
    const std::string dir = FarmIslandDataDir();
    HeadlessGame game(dir);
    game.SetClock("2026-12-23T12:00:00+09:00");
    game.RunSeconds(7);
    TimeSteadyFrames(state, game);
    state.counters["farms"] = double(SceneObject::FindGameObjectsWithTag("Farm").size());
    state.counters["objs"] = double(SceneObject::FindGameObjectsWithTag("Obj").size());
}
BENCHMARK(BM_SteadyFarmIslandFrame)->Unit(benchmark::kMicrosecond);

// The full island with ten bunnies out: half of them hungry, running to the ten pieces of food
// lying about and eating, the others standing and wandering. Eaten food is set out again (and
// the eaters made hungry again) between timed frames, so that every frame has bunnies walking,
// running and eating.
std::string BunnyIslandDataDir() {
    static const std::string dir = [] {
        auto path = std::filesystem::temp_directory_path() / "hopisle-bench-bunnies";
        std::filesystem::remove_all(path);
        std::filesystem::copy(FarmIslandDataDir(), path, std::filesystem::copy_options::recursive);
        HeadlessGame game(path.string());
        game.SetClock("2026-12-23T12:00:00+09:00");
        game.RunSeconds(6);
        PlayerData* record = PlayerData::Instance();
        for (int kind = 0; kind < 10; ++kind) {
            record->_charaStatus[size_t(kind)] = 2;
            record->_grazingTypes[size_t(kind)] = kind;
        }
        record->Save();
        return path.string();
    }();
    return dir;
}

void SetOutFood(int pieces) {
    TileManager* tiles = TileManager::Instance();
    for (int i = 0; i < pieces; ++i) {
        glm::vec3 at = tiles->GetRandomNaviPosition(true);
        at.y = 0.3f;
        Bait::Spawn(i % 19, at, glm::quat(1, 0, 0, 0), UnixTime::Now());
    }
}

void MakeHungry() {
    PlayerData* record = PlayerData::Instance();
    for (int kind = 0; kind < 5; ++kind) {
        record->_hungryNum[size_t(kind)] = 0;
        record->_hungryTime[size_t(kind)] = UnixTime::Now();
    }
    for (int kind = 5; kind < 10; ++kind) {
        record->_hungryNum[size_t(kind)] = 100;
        record->_hungryTime[size_t(kind)] = UnixTime::Now();
    }
}

void BM_SteadyBunnyIslandFrame(benchmark::State& state) {
    const std::string dir = BunnyIslandDataDir();
    HeadlessGame game(dir);
    game.SetClock("2026-12-23T12:00:00+09:00");
    game.RunSeconds(7);
    MakeHungry();
    SetOutFood(10);
    game.RunSeconds(20);   // every bunny has stood, wandered or run, and the food has landed
    AssetRegistry::WaitForBackgroundBuilds();
    std::vector<Handle<SceneObject>>& baits = GameManager::Instance()->GetBaits();
    uint64_t allocations = 0, allocatingFrames = 0;
    int64_t frames = 0, running = 0, walking = 0, eating = 0;
    std::vector<Player*> bunnies;
    for (SceneObject* o : SceneObject::FindGameObjectsWithTag("Player")) bunnies.push_back(o->GetComponent<Player>());
    for (auto _ : state) {
        if (baits.size() < 10) {
            state.PauseTiming();
            MakeHungry();
            SetOutFood(int(10 - baits.size()));
            game.RunFrames(1);
            state.ResumeTiming();
        }
        const size_t before = baits.size();
        const uint64_t count = AllocationCounter::Count();
        game.RunFrames(1);
        const uint64_t spent = AllocationCounter::Count() - count;
        // A meal (the food destroyed, the record's bookkeeping) is an event, not the steady frame.
        if (baits.size() == before) {
            allocations += spent;
            allocatingFrames += spent > 0;
            ++frames;
        }
        for (Player* p : bunnies) {
            running += p->_status == Player::Status::RUN;
            walking += p->_status == Player::Status::WALK;
            eating += p->_status == Player::Status::EAT;
        }
    }
    const double n = double(frames ? frames : 1);
    state.counters["bunnies"] = double(bunnies.size());
    state.counters["allocs_per_frame"] = double(allocations) / n;
    state.counters["allocating_frames"] = double(allocatingFrames) / n;
    state.counters["running"] = double(running) / n;
    state.counters["walking"] = double(walking) / n;
    state.counters["eating"] = double(eating) / n;
}
BENCHMARK(BM_SteadyBunnyIslandFrame)->Unit(benchmark::kMicrosecond);

// The walkable surface rebuilt as after making, moving or removing a tree farm on the full
// island: one floor leaves (or rejoins) the walkable layer and the surface is built again.
void BM_FarmNavRebuild(benchmark::State& state) {
    const std::string dir = FarmIslandDataDir();
    HeadlessGame game(dir);
    game.SetClock("2026-12-23T12:00:00+09:00");
    game.RunSeconds(7);
    TileManager* tiles = TileManager::Instance();
    SceneObject* floor = TileManager::FindFloor(2, 3);
    const int navi = Layers::NameToLayer("NaviMesh"), other = Layers::NameToLayer("Default");
    bool off = false;
    for (auto _ : state) {
        off = !off;
        floor->SetLayer(off ? other : navi);
        tiles->BuildNavMesh();
    }
}
BENCHMARK(BM_FarmNavRebuild)->Unit(benchmark::kMillisecond);
}   // namespace
