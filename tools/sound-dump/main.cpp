// sound-dump: renders the game's sounds and writes them as WAV files with a level report.
//   sound-dump [--out DIR] [--no-wav] [NAME...]
// NAME is an asset path ("Sounds/coin") or its last part ("coin"); none means every sound.
// Columns: length, channels, peak and RMS level, clipped samples, synthesis time, the step from
// the last frame to the first (a loop's seam; for a one-shot, how abruptly it ends), the 99.9th
// percentile of steps inside the clip, and the dominant pitch of short sounds.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "assets/sounds/SoundAnalysis.h"
#include "assets/sounds/SoundCatalog.h"
#include "engine/audio/PcmClip.h"
#include "engine/content/AssetRegistry.h"
#include "game/core/GameIdentity.h"

namespace {
void Put16(std::ofstream& f, uint16_t v) { f.put(char(v & 0xFF)).put(char(v >> 8)); }
void Put32(std::ofstream& f, uint32_t v) {
    for (int i = 0; i < 4; ++i) f.put(char((v >> (8 * i)) & 0xFF));
}

bool WriteWav(const std::string& path, const PcmClip& clip) {
    std::ofstream f(path, std::ios::binary);
    if (!f) return false;
    const uint32_t bytes = uint32_t(clip.samples.size() * 2);
    f.write("RIFF", 4);
    Put32(f, 36 + bytes);
    f.write("WAVEfmt ", 8);
    Put32(f, 16);
    Put16(f, 1);
    Put16(f, uint16_t(clip.channels));
    Put32(f, uint32_t(clip.sampleRate));
    Put32(f, uint32_t(clip.sampleRate * clip.channels * 2));
    Put16(f, uint16_t(clip.channels * 2));
    Put16(f, 16);
    f.write("data", 4);
    Put32(f, bytes);
    for (int16_t s : clip.samples) Put16(f, uint16_t(s));
    return bool(f);
}

}   // namespace

int main(int argc, char** argv) {
    GameIdentity::Apply();
    std::string outDir = "sounds";
    bool wav = true;
    std::vector<std::string> wanted;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--out" && i + 1 < argc) {
            outDir = argv[++i];
        } else if (a == "--no-wav") {
            wav = false;
        } else if (a == "--help" || a == "-h") {
            std::puts("usage: sound-dump [--out DIR] [--no-wav] [NAME...]");
            return 0;
        } else {
            wanted.push_back(a.rfind("Sounds/", 0) == 0 ? a : "Sounds/" + a);
        }
    }
    RegisterGameSounds();
    const std::vector<std::string> paths = wanted.empty() ? GameSoundPaths() : wanted;
    if (wav) std::filesystem::create_directories(outDir);

    std::printf("%-34s %7s %3s %8s %8s %7s %6s %8s %8s %7s\n", "sound", "seconds", "ch", "peak dB", "rms dB", "clipped",
                "ms", "seam", "jump", "pitch");
    int problems = 0;
    double totalMs = 0;
    for (const std::string& path : paths) {
        const auto t0 = std::chrono::steady_clock::now();
        auto clip = AssetRegistry::GetSound(path);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        totalMs += ms;
        if (!clip || clip->samples.empty()) {
            std::printf("%-34s missing or empty\n", path.c_str());
            ++problems;
            continue;
        }
        const SoundAnalysis::Levels l = SoundAnalysis::Measure(*clip);
        // The pitch is what a voice is known by; long pieces have no single one.
        const double pitch = clip->LengthSeconds() < 3.0f ? SoundAnalysis::DominantPitch(*clip) : 0.0;
        std::printf("%-34s %7.2f %3d %8.1f %8.1f %7zu %6.1f %8.4f %8.4f %7.0f\n", path.c_str(), clip->LengthSeconds(),
                    clip->channels, SoundAnalysis::Decibels(l.peak), SoundAnalysis::Decibels(l.rms), l.clipped, ms,
                    l.seamJump, l.typicalJump, pitch);
        if (l.clipped > 0 || l.peak < 0.05 || std::fabs(l.dc) > 0.02) ++problems;
        if (wav) {
            std::string file = path.substr(path.find_last_of('/') + 1) + ".wav";
            if (!WriteWav(outDir + "/" + file, *clip)) {
                std::fprintf(stderr, "sound-dump: cannot write %s/%s\n", outDir.c_str(), file.c_str());
                return 1;
            }
        }
    }
    std::printf("%zu sounds, %.0f ms of synthesis, %d with problems\n", paths.size(), totalMs, problems);
    return problems ? 1 : 0;
}
