// Stepping the tweens of a busy screen: spinning previews, pulsing marks, endless squash
// sequences with callbacks and colour fades, as many as a full island shows at once. Reports the
// heap allocations per frame, which must stay at zero once everything runs.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"

namespace {
void BM_TweenFrame(benchmark::State& state) {
    Engine::Reset();
    Tweens::Clear();
    const int groups = int(state.range(0));
    std::vector<glm::vec4> colours(size_t(groups), glm::vec4(1.0f));
    int steps = 0;
    for (int i = 0; i < groups; ++i) {
        SceneObject* spin = SceneObject::Create("spin");
        Tweens::LocalRotate(spin, {0, 360, 0}, 3.0f, RotateMode::Add)
            .SetEase(Ease::Linear)
            .SetLoops(-1, LoopType::Incremental);
        SceneObject* mark = SceneObject::Create("mark");
        Tweens::Scale(mark, 0.7f, 0.05f).SetLoops(-1, LoopType::Yoyo);
        SceneObject* squash = SceneObject::Create("squash");
        Tweens::Sequence(squash)
            .Append(Tweens::Scale(squash, {1, 0.8f, 1}, 0.5f))
            .Append(Tweens::Scale(squash, {1, 1, 1}, 0.5f))
            .AppendCallback([&steps] { ++steps; })
            .SetLoops(-1);
        glm::vec4* c = &colours[size_t(i)];
        Tweens::Fade([c] { return *c; }, [c](glm::vec4 v) { *c = v; }, 0.0f, 0.7f).SetLoops(-1, LoopType::Yoyo);
    }
    for (int i = 0; i < 120; ++i) Engine::Tick(1.0f / 60.0f);   // every loop has turned at least once

    uint64_t allocations = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        uint64_t before = AllocationCounter::Count();
        Engine::Tick(1.0f / 60.0f);
        allocations += AllocationCounter::Count() - before;
        ++frames;
    }
    state.counters["tweens"] = double(Tweens::ActiveCount());
    state.counters["allocs_per_frame"] = double(allocations) / double(frames ? frames : 1);
    benchmark::DoNotOptimize(steps);
    Tweens::Clear();
    Engine::Reset();
}
BENCHMARK(BM_TweenFrame)->Arg(50)->Arg(250);
}   // namespace
