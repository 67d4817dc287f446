// A frame of the playable island while the game waits on its web service: a request to a slow
// server on loopback stays in flight for the whole run (as the clock check, the house ads or a
// score report would), and the frame must not wait for it. Budget: well under 2 ms.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

#include "app/startup/HeadlessGame.h"
#include "engine/content/AssetRegistry.h"
#include "engine/core/Random.h"
#include "engine/platform/WebRequests.h"
#include "game/progress/PlayerData.h"
#include "game/services/GameServer.h"
#include "tests/support/LoopbackServer.h"

namespace {
// Answers nothing until released, or after 30 s.
class SlowServer {
public:
    SlowServer() {
        server.http.Get(R"(/.*)", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock<std::mutex> lock(_mutex);
            _wake.wait_for(lock, std::chrono::seconds(30), [this] { return _released; });
            res.set_content("{}", "application/json");
        });
        server.Start();
    }
    ~SlowServer() {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _released = true;
        }
        _wake.notify_all();
        server.Stop();
    }
    LoopbackServer server;

private:
    std::mutex _mutex;
    std::condition_variable _wake;
    bool _released = false;
};

void BM_IslandFrameWithARequestInFlight(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "hopisle-bench-web";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    SlowServer slow;
    GameServer::SetBase(slow.server.Base());
    Random::Seed(3);
    {
        HeadlessGame game(dir.string());
        game.SetClock("2026-12-23T12:00:00+09:00");
        PlayerData::Instance()->SetShowOpening(true);
        PlayerData::Instance()->_tutorialState = 150;
        game.RunSeconds(6);
        AssetRegistry::WaitForBackgroundBuilds();
        auto pending = WebRequests::Send({.url = slow.server.Base() + "/slow", .timeoutSeconds = 60});
        int64_t inFlight = 0, frames = 0;
        for (auto _ : state) {
            game.RunFrames(1);
            inFlight += pending->IsDone() ? 0 : 1;
            ++frames;
        }
        state.counters["in_flight"] = double(inFlight) / double(frames ? frames : 1);
        state.counters["running_requests"] = double(WebRequests::Running());
        pending->Abort();
    }
    GameServer::SetBase("");
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_IslandFrameWithARequestInFlight)->Unit(benchmark::kMicrosecond);
}   // namespace
