/*
 * Finds clips by path in one library shared by the whole process, and asks it for samples only
 * when Pcm or LengthSeconds first needs them.
 */
#include "engine/audio/AudioClip.h"

namespace {
AudioClip::Library& TheLibrary() {
    static AudioClip::Library library;
    return library;
}
}   // namespace

void AudioClip::SetLibrary(Library library) { TheLibrary() = std::move(library); }

std::shared_ptr<const AudioClip> AudioClip::Load(const std::string& path) {
    if (!TheLibrary().has || !TheLibrary().has(path)) return nullptr;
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
        _pcm = TheLibrary().get ? TheLibrary().get(_path) : nullptr;
        // Set for a null result too, so a failed lookup is not repeated by this clip.
        _resolved = true;
    }
    return _pcm;
}

float AudioClip::LengthSeconds() const {
    auto pcm = Pcm();
    return pcm ? pcm->LengthSeconds() : 0.0f;
}
