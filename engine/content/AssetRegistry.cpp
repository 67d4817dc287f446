/*
 * Keeps builders for models, atlases and sounds by name, and the finished assets they make, one
 * Shelf for each kind. A Get returns the stored asset, or takes over a background build, or runs
 * the builder on the spot, and then stores the result. Sounds and atlases can be started early on
 * a worker, while PrewarmModels builds models on the calling thread within a time budget. The
 * shelves have no locks: a worker touches just its own copy of the builder, and the maps are
 * changed by the caller.
 */
#include "engine/content/AssetRegistry.h"

#include <chrono>
#include <future>
#include <map>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/render/TextureStore.h"

namespace {
// A name is in built or in pending, not in both: Get moves it from one to the other, and
// registering it again removes it from both.
template <class T>
struct Shelf {
    std::map<std::string, std::function<T()>> builders;
    std::map<std::string, std::shared_ptr<const T>> built;
    // Being made on a worker thread; builders are pure functions of nothing.
    std::map<std::string, std::shared_future<std::shared_ptr<T>>> pending;

    // Blocks until the worker is done when the name is pending. The finish step runs once for a
    // build, while the asset can still be changed and before others can see it; an unknown name
    // gives null and stores nothing.
    std::shared_ptr<const T> Get(const std::string& name, const std::function<void(T&)>& finish = {}) {
        if (auto it = built.find(name); it != built.end()) return it->second;
        std::shared_ptr<T> made;
        if (auto p = pending.find(name); p != pending.end()) {
            made = p->second.get();
            pending.erase(p);
        } else {
            auto b = builders.find(name);
            if (b == builders.end()) return nullptr;
            made = std::make_shared<T>(b->second());
        }
        if (finish) finish(*made);   // on the main thread: textures and the like
        built[name] = made;
        return made;
    }
    void BuildInBackground(const std::string& name) {
        if (built.count(name) || pending.count(name)) return;
        auto b = builders.find(name);
        if (b == builders.end()) return;
        // The builder is copied into the task, so the worker does not read the map while it may be
        // changing. The async policy makes it start at once on its own thread rather than inside
        // the later get.
        pending[name] = std::async(std::launch::async, [build = b->second] { return std::make_shared<T>(build()); }).share();
    }
    void Register(const std::string& name, std::function<T()> builder) {
        Forget(name);
        builders[name] = std::move(builder);
    }
    // A worker cannot be cancelled, so its build is waited for and thrown away. Whoever already
    // holds the old asset keeps it alive through the shared pointer.
    void Forget(const std::string& name) {
        if (auto p = pending.find(name); p != pending.end()) {
            p->second.wait();
            pending.erase(p);
        }
        built.erase(name);
    }
    // Results stay in pending, where a later Get collects and finishes them.
    void WaitAll() {
        for (auto& [_, future] : pending) future.wait();
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (auto& [name, _] : builders) names.push_back(name);
        return names;
    }
};
Shelf<Model>& Models() {
    static Shelf<Model> shelf;
    return shelf;
}
Shelf<SpriteAtlas>& Atlases() {
    static Shelf<SpriteAtlas> shelf;
    return shelf;
}
Shelf<PcmClip>& Sounds() {
    static Shelf<PcmClip> shelf;
    return shelf;
}

// No worker may outlive what it reads: a world reset waits for the builds in flight.
void WaitOnReset() {
    static bool hooked = false;
    if (hooked) return;
    hooked = true;
    Engine::AddResetHook(&AssetRegistry::WaitForBackgroundBuilds);
}

}   // namespace

void AssetRegistry::RegisterModel(const std::string& path, std::function<Model()> builder) {
    Models().Register(path, std::move(builder));
}
void AssetRegistry::RegisterAtlas(const std::string& name, std::function<SpriteAtlas()> builder) {
    // The page it replaces lets its texture go (each new game in a process registers afresh).
    if (auto it = Atlases().built.find(name); it != Atlases().built.end() && it->second->texture > 0)
        TextureStore::Remove(it->second->texture);
    // This must follow the texture's removal, because it drops the stored atlas and the texture id
    // with it.
    Atlases().Register(name, std::move(builder));
}
void AssetRegistry::RegisterSound(const std::string& key, std::function<PcmClip()> builder) {
    static bool installed = false;
    if (!installed) {
        installed = true;
        // The callbacks look into the shelf when called, so installing them once also covers
        // sounds registered later.
        AudioClip::SetLibrary({[](const std::string& path) { return Sounds().builders.count(path) > 0; },
                               [](const std::string& path) { return Sounds().Get(path); }});
    }
    Sounds().Register(key, std::move(builder));
}

std::shared_ptr<const Model> AssetRegistry::GetModel(const std::string& path) { return Models().Get(path); }

std::shared_ptr<const SpriteAtlas> AssetRegistry::GetAtlas(const std::string& name) {
    // The page becomes a texture once, and every sprite learns its id.
    return Atlases().Get(name, [](SpriteAtlas& atlas) {
        // A page never changes once painted: the renderer may keep the only copy.
        if (atlas.page && atlas.texture == 0) atlas.texture = TextureStore::Add(atlas.page, true, false);
        for (auto& [_, sprite] : atlas.sprites) sprite.texture = atlas.texture;
    });
}

std::shared_ptr<const PcmClip> AssetRegistry::GetSound(const std::string& key) { return Sounds().Get(key); }

void AssetRegistry::BuildSoundInBackground(const std::string& key) {
    WaitOnReset();
    Sounds().BuildInBackground(key);
}
void AssetRegistry::BuildAtlasInBackground(const std::string& name) {
    WaitOnReset();
    Atlases().BuildInBackground(name);
}

bool AssetRegistry::PrewarmModels(const std::vector<std::string>& paths, double budgetSeconds) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() +
                          std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(budgetSeconds));
    auto& shelf = Models();
    for (const auto& path : paths) {
        // Built and unregistered paths are passed over, so an unknown name cannot keep the result
        // from becoming true.
        if (shelf.built.count(path) || !shelf.builders.count(path)) continue;
        // Time is checked between builds, not during one, so a slow model can overrun the budget.
        // A budget of 0 builds nothing and returns false at the first model still to be made.
        if (Clock::now() >= deadline) return false;
        shelf.Get(path);
    }
    return true;
}

std::vector<std::string> AssetRegistry::ModelPaths() { return Models().Names(); }
std::vector<std::string> AssetRegistry::AtlasNames() { return Atlases().Names(); }
std::vector<std::string> AssetRegistry::SoundKeys() { return Sounds().Names(); }

void AssetRegistry::WaitForBackgroundBuilds() {
    Models().WaitAll();
    Atlases().WaitAll();
    Sounds().WaitAll();
}

void AssetRegistry::Clear() {
    // Workers finish before the shelves that hold their futures are replaced.
    WaitForBackgroundBuilds();
    Models() = {};
    Atlases() = {};
    Sounds() = {};
}
