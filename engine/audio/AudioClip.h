#pragma once
// A sound the game can play, named by its asset path. The samples are built on first use, so
// registering a long piece of music costs nothing until it is heard.
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/PcmClip.h"

class AudioClip {
public:
    // The clip registered under `path` in the sound library; null when there is none.
    static std::shared_ptr<const AudioClip> Load(const std::string& path);

    // Where clips find their samples by path. The asset registry sets itself here when its
    // first sound is registered; with none set, no path has a sound.
    struct Library {
        std::function<bool(const std::string& path)> has;
        std::function<std::shared_ptr<const PcmClip>(const std::string& path)> get;
    };
    static void SetLibrary(Library library);

    // A clip over samples that already exist (tests, tools).
    AudioClip(std::string path, std::shared_ptr<const PcmClip> pcm);

    const std::string& Path() const { return _path; }
    // The last part of the path ("Sounds/coin" → "coin").
    std::string Name() const;
    // Built on first use; null when the library has nothing under the path any more.
    std::shared_ptr<const PcmClip> Pcm() const;
    float LengthSeconds() const;

private:
    explicit AudioClip(std::string path) : _path(std::move(path)) {}
    std::string _path;
    mutable std::shared_ptr<const PcmClip> _pcm;
    mutable bool _resolved = false;
};
