// Synthesis time of the game's sounds: the main theme is rendered the first time it plays, so
// its cost is a pause the player could notice.
#include <benchmark/benchmark.h>

#include "assets/sounds/EffectSynth.h"
#include "assets/sounds/MusicSynth.h"
#include "assets/sounds/VoiceSynth.h"

static void BM_SynthMainTheme(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(MusicSynth::MainTheme());
    state.SetLabel("71 s of stereo music");
}
BENCHMARK(BM_SynthMainTheme)->Unit(benchmark::kMillisecond);

static void BM_SynthFeverTheme(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(MusicSynth::FeverTheme());
}
BENCHMARK(BM_SynthFeverTheme)->Unit(benchmark::kMillisecond);

static void BM_SynthAllVoices(benchmark::State& state) {
    for (auto _ : state)
        for (int kind = 0; kind < VoiceSynth::KINDS; ++kind)
            for (int variant = 0; variant < VoiceSynth::VARIANTS; ++variant)
                benchmark::DoNotOptimize(VoiceSynth::Voice(kind, variant));
    state.SetLabel("60 voices");
}
BENCHMARK(BM_SynthAllVoices)->Unit(benchmark::kMillisecond);

static void BM_SynthAllEffects(benchmark::State& state) {
    for (auto _ : state)
        for (const std::string& name : EffectSynth::Names()) benchmark::DoNotOptimize(EffectSynth::Make(name));
}
BENCHMARK(BM_SynthAllEffects)->Unit(benchmark::kMillisecond);
