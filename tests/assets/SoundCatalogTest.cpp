/*
 * Measures the registered sounds as sample data, so that loudness, length, looping and pitch are
 * checked without anyone listening. The names come from the audio manager's catalogue, the clips
 * from the asset registry and the figures from the analysis helpers. Registration happens once for
 * the whole suite, and its tests only read from the registry. A last test calls the voice
 * synthesiser directly.
 */
#include "assets/sounds/SoundCatalog.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "assets/sounds/SoundAnalysis.h"
#include "assets/sounds/VoiceSynth.h"
#include "engine/content/AssetRegistry.h"
#include "game/services/AudioManager.h"

namespace {
class SoundCatalogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterGameSounds(); }
    static void TearDownTestSuite() { AssetRegistry::Clear(); }
};

bool IsMusic(const std::string& path) { return path == "Sounds/main" || path == "Sounds/fever"; }
}   // namespace

TEST_F(SoundCatalogTest, EverySoundTheGameNamesIsThereAudibleAndClean) {
    // A set, so a file named by several catalogue entries is measured once.
    std::set<std::string> paths;
    for (const auto& e : AudioManager::Catalog()) paths.insert(AudioManager::RESOURCE_FOLDER + e.resName);
    // The opening's own two.
    paths.insert("Sounds/walk-fallen-leaves1_1sec");
    paths.insert("Sounds/karuizawa-birds-1");
    const std::vector<std::string> registered = AssetRegistry::SoundKeys();
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        ASSERT_NE(std::find(registered.begin(), registered.end(), path), registered.end());
        auto clip = AssetRegistry::GetSound(path);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->sampleRate, 44100);
        const float seconds = clip->LengthSeconds();
        // rfind with position 0 can only match at the start, so this is a prefix test.
        const bool voice = path.rfind("Sounds/o_", 0) == 0;
        if (IsMusic(path)) {
            EXPECT_EQ(clip->channels, 2);
            EXPECT_GE(seconds, 8.0f);
        } else if (voice) {
            EXPECT_GE(seconds, 0.1f);
            EXPECT_LE(seconds, 1.0f);
        } else {
            EXPECT_GE(seconds, 0.02f);
            EXPECT_LE(seconds, 10.0f);
        }
        const SoundAnalysis::Levels l = SoundAnalysis::Measure(*clip);
        // Samples at full scale mean the waveform was cut flat. The peak limits leave headroom
        // below that and rule out near silence, while rms also catches a clip that has a single
        // loud click.
        EXPECT_EQ(l.clipped, 0u);
        EXPECT_GT(l.peak, 0.2);
        EXPECT_LT(l.peak, 0.95);
        EXPECT_GT(l.rms, 0.01) << "audible, not a faint blip";
        EXPECT_LT(std::abs(l.dc), 0.01);
        // Music is left out because it loops: its last sample should lead into the first, not fade
        // to silence.
        if (!IsMusic(path)) {
            EXPECT_LT(l.seamJump, 0.01) << "ends in silence, not cut off";
        }
    }
}

TEST_F(SoundCatalogTest, TheMainThemeIsOverAMinuteAndLoopsWithoutASeam) {
    auto main = AssetRegistry::GetSound("Sounds/main");
    ASSERT_TRUE(main);
    EXPECT_GE(main->LengthSeconds(), 60.0f);
    const SoundAnalysis::Levels l = SoundAnalysis::Measure(*main);
    EXPECT_LT(l.seamJump, l.typicalJump) << "the last frame runs on into the first like any other two";
    // Not silent at either end: the loop does not pause before it starts again.
    const size_t frames = main->samples.size() / 2;
    double head = 0, tail = 0;
    // 4410 frames are a tenth of a second at 44100 Hz. Samples alternate between left and right,
    // so 2 * i reads the left channel, and dividing by 32768 scales it to the range -1 to 1.
    for (size_t i = 0; i < 4410; ++i) {
        head = std::max(head, std::abs(main->samples[2 * i] / 32768.0));
        tail = std::max(tail, std::abs(main->samples[2 * (frames - 1 - i)] / 32768.0));
    }
    EXPECT_GT(head, 0.02);
    EXPECT_GT(tail, 0.02);
}

TEST_F(SoundCatalogTest, EachBunnyKindHasItsOwnPitchAndEachVariantDiffers) {
    std::vector<double> pitches;
    for (int kind = 0; kind < VoiceSynth::KINDS; ++kind) {
        auto talk = AssetRegistry::GetSound("Sounds/" + AudioManager::VoiceKey(kind, 0));
        ASSERT_TRUE(talk);
        const double pitch = SoundAnalysis::DominantPitch(*talk);
        EXPECT_NEAR(pitch, VoiceSynth::KindPitch(kind), VoiceSynth::KindPitch(kind) * 0.1) << "kind " << kind;
        pitches.push_back(pitch);
        std::set<std::vector<int16_t>> variants;
        for (int v = 0; v < VoiceSynth::VARIANTS; ++v)
            variants.insert(AssetRegistry::GetSound("Sounds/" + AudioManager::VoiceKey(kind, v))->samples);
        // The set compares whole sample buffers, so two identical variants would collapse into one
        // and leave fewer than 3.
        EXPECT_EQ(variants.size(), 3u) << "kind " << kind;
    }
    for (int a = 0; a < VoiceSynth::KINDS; ++a)
        for (int b = a + 1; b < VoiceSynth::KINDS; ++b) {
            // The larger over the smaller, so order does not matter. 400 and 410 Hz give 1.025 and
            // fail; 400 and 415 Hz give 1.0375 and pass.
            const double ratio = std::max(pitches[a], pitches[b]) / std::min(pitches[a], pitches[b]);
            EXPECT_GT(ratio, 1.03) << "kinds " << a << " and " << b << " sound alike: " << pitches[a] << " Hz, "
                                   << pitches[b] << " Hz";
        }
}

TEST(SoundSynthesis, IsTheSameEveryTime) {
    EXPECT_EQ(VoiceSynth::Voice(4, 2).samples, VoiceSynth::Voice(4, 2).samples);
    // A kind or variant past the end yields an empty clip.
    EXPECT_TRUE(VoiceSynth::Voice(20, 0).samples.empty());
    EXPECT_TRUE(VoiceSynth::Voice(0, 3).samples.empty());
}
