#pragma once
// Every template path, picture atlas and sound key the game names resolves here to a builder of
// ours. Builders run on first use and their results are kept.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/PcmClip.h"
#include "engine/render/Model.h"
#include "engine/render/SpriteAtlas.h"

class AssetRegistry {
public:
    static void RegisterModel(const std::string& path, std::function<Model()> builder);
    static void RegisterAtlas(const std::string& name, std::function<SpriteAtlas()> builder);
    static void RegisterSound(const std::string& key, std::function<PcmClip()> builder);

    // Null when nothing is registered under the name.
    static std::shared_ptr<const Model> GetModel(const std::string& path);
    static std::shared_ptr<const SpriteAtlas> GetAtlas(const std::string& name);
    static std::shared_ptr<const PcmClip> GetSound(const std::string& key);
    // Start making a sound or an atlas on a worker thread (builders are pure functions), so that
    // a long tune or a big picture page is ready when first used; Get waits for it if asked sooner.
    static void BuildSoundInBackground(const std::string& key);
    static void BuildAtlasInBackground(const std::string& name);
    // Waits for every background build (before a world is reset or the program ends, so no
    // worker outlives what it reads).
    static void WaitForBackgroundBuilds();

    // Builds the given models not built yet until about budgetSeconds have passed, so that a
    // loading screen can spread the work over its frames. True once all of them are built.
    static bool PrewarmModels(const std::vector<std::string>& paths, double budgetSeconds);

    static std::vector<std::string> ModelPaths();
    static std::vector<std::string> AtlasNames();
    static std::vector<std::string> SoundKeys();
    static void Clear();
};
