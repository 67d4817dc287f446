#include "engine/audio/AudioClip.h"

#include <algorithm>

#include "engine/core/AssetRegistry.h"

std::shared_ptr<const AudioClip> AudioClip::Load(const std::string& path) {
    const std::vector<std::string> keys = AssetRegistry::SoundKeys();
    if (std::find(keys.begin(), keys.end(), path) == keys.end()) return nullptr;
    return std::shared_ptr<const AudioClip>(new AudioClip(path));
}

AudioClip::AudioClip(std::string path, std::shared_ptr<const PcmClip> pcm)
    : _path(std::move(path)), _pcm(std::move(pcm)), _resolved(true) {}

std::string AudioClip::Name() const {
    const auto slash = _path.find_last_of('/');
    return slash == std::string::npos ? _path : _path.substr(slash + 1);
}

std::shared_ptr<const PcmClip> AudioClip::Pcm() const {
    if (!_resolved) {
        _pcm = AssetRegistry::GetSound(_path);
        _resolved = true;
    }
    return _pcm;
}

float AudioClip::LengthSeconds() const {
    auto pcm = Pcm();
    return pcm ? pcm->LengthSeconds() : 0.0f;
}
