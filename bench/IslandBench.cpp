// The island's own costs: building it from a saved record, the work of each loading step (a
// frame of the loading screen must never stall), and a steady frame of the playable island.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>

#include "app/startup/HeadlessGame.h"
#include "engine/content/AssetRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/StoragePaths.h"
#include "game/core/GameManager.h"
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

// One frame of the playable island, once loading is over.
void BM_SteadyIslandFrame(benchmark::State& state) {
    const std::string dir = BenchDataDir();
    HeadlessGame game(dir);
    game.SetClock("2026-12-23T12:00:00+09:00");
    game.RunSeconds(6);
    for (auto _ : state) game.RunFrames(1);
}
BENCHMARK(BM_SteadyIslandFrame)->Unit(benchmark::kMicrosecond);
}   // namespace
