#pragma once
// The game's sound player. Sounds are registered once under short keys, each pointing to a clip
// "Sounds/" + resource name, and then played by key on one music channel, the numbered
// sound-effect channels (or the shared one-shot source) and one voice channel. The volume of
// each kind is a mixer parameter in decibels: "BGMVol", "SEVol", "VOICEVol".
//
// Every operation also exists as a class-level call that forwards to the single instance; the
// instance variants carry a leading underscore (_PlaySe and so on). With no instance in the
// scene the class-level calls do nothing and answer false.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SingletonComponent.h"

class AudioManager : public SingletonComponent<AudioManager> {
public:
    static constexpr int SE_CHANNEL = 4;   // numbered effect channels 0..3
    static constexpr const char* RESOURCE_FOLDER = "Sounds/";

    enum class eType { Bgm = 0, Se = 1, Voice = 2 };

    struct _Data {
        std::string Key;
        std::string ResName;                     // "Sounds/" + the resource name
        std::shared_ptr<const AudioClip> Clip;   // empty when the clip is missing: plays silence
    };

    // One line of the sound catalogue.
    struct CatalogEntry {
        eType type;
        std::string key;
        std::string resName;
    };
    // Every sound the game registers on its first frame, in registration order: music, effects,
    // the 60 bunny voices "o_{0:D2}_{1}", then "farm_lvup".
    static const std::vector<CatalogEntry>& Catalog();
    // Registers the whole catalogue with LoadBgm, LoadSe and LoadVoice, in that order.
    static void LoadCatalog();
    // The key of bunny kind `kind`'s voice `variant` ("o_03_1").
    static std::string VoiceKey(int kind, int variant);

    AudioManager();

    // ---------------------------------------------------------------- class-level calls
    static void SetBGM(float volume);
    static void SetSE(float volume);
    static void SetVOICE(float volume);
    static void LoadBgm(const std::string& key, const std::string& resName);
    static void LoadSe(const std::string& key, const std::string& resName);
    static void LoadVoice(const std::string& key, const std::string& resName);
    static bool PlayBgm(const std::string& key, bool loop);
    static bool StopBgm();
    static void Pause();
    static void UnPause();
    static bool PlaySe(const std::string& key, int channel);
    static bool PlayVoice(const std::string& key);

    // ---------------------------------------------------------------- the instance
    void _SetBGM(float volume);
    void _SetSE(float volume);
    void _SetVOICE(float volume);
    void _LoadBgm(const std::string& key, const std::string& resName);
    void _LoadSe(const std::string& key, const std::string& resName);
    void _LoadVoice(const std::string& key, const std::string& resName);
    bool _PlayBgm(const std::string& key, bool loop);
    bool _StopBgm();
    void _Pause();
    void _UnPause();
    bool _PlaySe(const std::string& key, int channel);
    bool _PlayVoice(const std::string& key);

    // Read access for the game's tools and tests.
    const AudioMixer& GetAudioMixer() const { return _audioMixer; }
    const _Data* Find(eType type, const std::string& key) const;
    const AudioSource& GetSourceBgm() const { return _sourceBgm; }
    const AudioSource& GetSourceSeDefault() const { return _sourceSeDefault; }
    const AudioSource& GetSourceSe(int channel) const { return _sourceSeArray[size_t(channel)]; }
    const AudioSource& GetSourceVoice() const { return _sourceVoice; }

private:
    std::map<std::string, _Data>& Pool(eType type);
    void Load(eType type, const std::string& key, const std::string& resName);
    const _Data* Lookup(eType type, const std::string& key) const;

    AudioMixer _audioMixer;
    AudioSource _sourceBgm;
    AudioSource _sourceSeDefault;
    std::array<AudioSource, SE_CHANNEL> _sourceSeArray;
    AudioSource _sourceVoice;
    std::map<std::string, _Data> _poolBgm;
    std::map<std::string, _Data> _poolSe;
    std::map<std::string, _Data> _poolVoice;
};
