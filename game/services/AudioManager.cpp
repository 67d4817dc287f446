/*
 * Plays the game's music, effects and voices by short key. LoadCatalog turns a fixed catalogue
 * into three pools, one for each kind of sound; a play call then looks its key up in the pool of
 * its kind and hands the clip to an audio source. The static calls fetch the single instance and
 * forward to its underscore variants, so a key can be played only after it was registered while an
 * instance existed. Volumes take another path: they set mixer parameters, which the constructor
 * ties to the groups the sources play on.
 */
#include "game/services/AudioManager.h"

#include <cstdio>

namespace {
// The mixer groups the three kinds of sound play on.
constexpr const char* GROUP_BGM = "BGM";
constexpr const char* GROUP_SE = "SE";
constexpr const char* GROUP_VOICE = "VOICE";

// The order of the list is the order of registration. Callers know only the key, so a clip can be
// changed here without touching them: "create_farm" plays the clip "walk-soil1". With the voices
// the list comes to 24 + 20 * 3 + 1 = 85 entries.
std::vector<AudioManager::CatalogEntry> BuildCatalog() {
    using T = AudioManager::eType;
    std::vector<AudioManager::CatalogEntry> c = {
        {T::Bgm, "main", "main"},
        {T::Bgm, "fever", "fever"},
        {T::Se, "error", "error"},
        {T::Se, "click", "click"},
        {T::Se, "camera", "camera"},
        {T::Se, "daily_stamp", "daily_stamp"},
        {T::Se, "timber-fall1", "timber-fall1"},
        {T::Se, "bush1", "bush1"},
        {T::Se, "create_farm", "walk-soil1"},
        {T::Se, "reaping", "decision26"},
        {T::Se, "heart", "decision42"},
        {T::Se, "large_heart", "decision4"},
        {T::Se, "progress", "cursor1"},
        {T::Se, "coin", "coin"},
        {T::Se, "gold", "gold"},
        {T::Se, "gacha_success", "gacha"},
        {T::Se, "gacha_duplicate", "gacha_duplicate"},
        {T::Se, "stroking", "cancel4"},
        {T::Se, "lvup", "decision21"},
        {T::Se, "food", "wallet-open1"},
        {T::Se, "fever_result", "fever_result"},
        {T::Se, "eat", "se_sosyaku"},
        {T::Se, "heart_lvup", "decision37"},
        {T::Se, "reward_window", "reward_window"},
    };
    // Runs from "o_00_0" to "o_19_2"; for voices the key is also the resource name.
    for (int kind = 0; kind < 20; ++kind)
        for (int variant = 0; variant < 3; ++variant) {
            const std::string key = AudioManager::VoiceKey(kind, variant);
            c.push_back({T::Voice, key, key});
        }
    c.push_back({T::Se, "farm_lvup", "decision24"});
    return c;
}
}   // namespace

const std::vector<AudioManager::CatalogEntry>& AudioManager::Catalog() {
    // Built on the first call and then kept, so the returned reference stays good and later calls
    // cost nothing.
    static const std::vector<CatalogEntry> catalog = BuildCatalog();
    return catalog;
}

// The Load calls do nothing and report nothing while there is no instance, so this has to run
// after the component exists.
void AudioManager::LoadCatalog() {
    for (const CatalogEntry& e : Catalog()) {
        switch (e.type) {
            case eType::Bgm: LoadBgm(e.key, e.resName); break;
            case eType::Se: LoadSe(e.key, e.resName); break;
            case eType::Voice: LoadVoice(e.key, e.resName); break;
        }
    }
}

std::string AudioManager::VoiceKey(int kind, int variant) {
    char buf[32];
    // The kind is padded to two digits: 3 and 1 give "o_03_1". Even two ints of 11 characters each
    // need only 26 bytes with the terminator, so the buffer is never too short.
    std::snprintf(buf, sizeof buf, "o_%02d_%d", kind, variant);
    return buf;
}

// Each source is bound to its group here. The parameter names exposed below must match the ones
// _SetBGM, _SetSE and _SetVOICE use.
AudioManager::AudioManager()
    : _sourceBgm(GROUP_BGM),
      _sourceSeDefault(GROUP_SE),
      _sourceSeArray{AudioSource(GROUP_SE), AudioSource(GROUP_SE), AudioSource(GROUP_SE), AudioSource(GROUP_SE)},
      _sourceVoice(GROUP_VOICE) {
    _audioMixer.ExposeParameter("BGMVol", GROUP_BGM);
    _audioMixer.ExposeParameter("SEVol", GROUP_SE);
    _audioMixer.ExposeParameter("VOICEVol", GROUP_VOICE);
}

// ---------------------------------------------------------------- class-level calls

void AudioManager::SetBGM(float volume) {
    if (auto* a = Instance()) a->_SetBGM(volume);
}
void AudioManager::SetSE(float volume) {
    if (auto* a = Instance()) a->_SetSE(volume);
}
void AudioManager::SetVOICE(float volume) {
    if (auto* a = Instance()) a->_SetVOICE(volume);
}
void AudioManager::LoadBgm(const std::string& key, const std::string& resName) {
    if (auto* a = Instance()) a->_LoadBgm(key, resName);
}
void AudioManager::LoadSe(const std::string& key, const std::string& resName) {
    if (auto* a = Instance()) a->_LoadSe(key, resName);
}
void AudioManager::LoadVoice(const std::string& key, const std::string& resName) {
    if (auto* a = Instance()) a->_LoadVoice(key, resName);
}
bool AudioManager::PlayBgm(const std::string& key, bool loop) {
    auto* a = Instance();
    // False means either that there is no instance or that the key is not registered.
    return a && a->_PlayBgm(key, loop);
}
bool AudioManager::StopBgm() {
    auto* a = Instance();
    return a && a->_StopBgm();
}
void AudioManager::Pause() {
    if (auto* a = Instance()) a->_Pause();
}
void AudioManager::UnPause() {
    if (auto* a = Instance()) a->_UnPause();
}
bool AudioManager::PlaySe(const std::string& key, int channel) {
    auto* a = Instance();
    return a && a->_PlaySe(key, channel);
}
bool AudioManager::PlayVoice(const std::string& key) {
    auto* a = Instance();
    return a && a->_PlayVoice(key);
}

// ---------------------------------------------------------------- the instance

void AudioManager::_SetBGM(float volume) { _audioMixer.SetFloat("BGMVol", volume); }
void AudioManager::_SetSE(float volume) { _audioMixer.SetFloat("SEVol", volume); }
void AudioManager::_SetVOICE(float volume) { _audioMixer.SetFloat("VOICEVol", volume); }

void AudioManager::_LoadBgm(const std::string& key, const std::string& resName) { Load(eType::Bgm, key, resName); }
void AudioManager::_LoadSe(const std::string& key, const std::string& resName) { Load(eType::Se, key, resName); }
void AudioManager::_LoadVoice(const std::string& key, const std::string& resName) { Load(eType::Voice, key, resName); }

std::map<std::string, AudioManager::_Data>& AudioManager::Pool(eType type) {
    switch (type) {
        case eType::Bgm: return _poolBgm;
        case eType::Se: return _poolSe;
        case eType::Voice: break;
    }
    // Voice leaves the switch and ends here, so the function returns a pool on every path.
    return _poolVoice;
}

// The old entry is erased first because emplace leaves an existing key as it is. That also ends
// any pointer Find gave out for this key. An entry is stored even when its clip is missing, so
// playing it still answers true.
void AudioManager::Load(eType type, const std::string& key, const std::string& resName) {
    auto& pool = Pool(type);
    pool.erase(key);   // a second registration replaces the first
    _Data data;
    data.Key = key;
    data.ResName = RESOURCE_FOLDER + resName;
    data.Clip = AudioClip::Load(data.ResName);
    pool.emplace(key, std::move(data));
}

const AudioManager::_Data* AudioManager::Lookup(eType type, const std::string& key) const {
    // Pool is not const and cannot be used here, so its mapping from kind to pool is repeated; the
    // two must stay the same.
    const auto& pool = type == eType::Bgm ? _poolBgm : type == eType::Se ? _poolSe : _poolVoice;
    auto it = pool.find(key);
    return it == pool.end() ? nullptr : &it->second;
}

const AudioManager::_Data* AudioManager::Find(eType type, const std::string& key) const { return Lookup(type, key); }

bool AudioManager::_PlayBgm(const std::string& key, bool loop) {
    const _Data* data = Lookup(eType::Bgm, key);
    // Checked before Stop, so an unknown key leaves the current music playing.
    if (!data) return false;
    _sourceBgm.Stop();
    _sourceBgm.loop = loop;
    _sourceBgm.clip = data->Clip;
    _sourceBgm.Play();
    return true;
}

// True even when nothing was playing; StopBgm answers false only without an instance.
bool AudioManager::_StopBgm() {
    _sourceBgm.Stop();
    return true;
}

// Acts on the music source alone; effects and voices are not paused.
void AudioManager::_Pause() { _sourceBgm.Pause(); }
void AudioManager::_UnPause() { _sourceBgm.UnPause(); }

bool AudioManager::_PlaySe(const std::string& key, int channel) {
    const _Data* data = Lookup(eType::Se, key);
    if (!data) return false;
    // Channels 0 to 3 have a source each, and a new sound takes over the clip of its channel. Any
    // other number, such as -1, goes to the shared source as a one-shot.
    if (channel >= 0 && channel < SE_CHANNEL) {
        AudioSource& source = _sourceSeArray[size_t(channel)];
        source.clip = data->Clip;
        source.Play();
    } else {
        _sourceSeDefault.PlayOneShot(data->Clip);
    }
    return true;
}

bool AudioManager::_PlayVoice(const std::string& key) {
    const _Data* data = Lookup(eType::Voice, key);
    if (!data) return false;
    _sourceVoice.PlayOneShot(data->Clip);
    return true;
}
