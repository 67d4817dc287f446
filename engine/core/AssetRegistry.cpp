/*
 * Stores builders for models, atlases and sounds by name and runs them on the first Get, on the
 * calling thread. A Shelf holds the builders and the finished assets of one kind; later requests
 * share the same object until the name is registered again or Clear is called.
 */
#include "engine/core/AssetRegistry.h"

#include <map>

#include "engine/render/TextureStore.h"

namespace {
template <class T>
struct Shelf {
    std::map<std::string, std::function<T()>> builders;
    std::map<std::string, std::shared_ptr<const T>> built;

    // An unknown name gives null and is not remembered, so registering it later works. The finish
    // step runs once for a build, before the asset is stored and shared as const.
    std::shared_ptr<const T> Get(const std::string& name, const std::function<void(T&)>& finish = {}) {
        if (auto it = built.find(name); it != built.end()) return it->second;
        auto b = builders.find(name);
        if (b == builders.end()) return nullptr;
        auto made = std::make_shared<T>(b->second());
        if (finish) finish(*made);
        built[name] = made;
        return made;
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
}  // namespace

void AssetRegistry::RegisterModel(const std::string& path, std::function<Model()> builder) {
    Models().builders[path] = std::move(builder);
    // Dropping the stored model makes the next Get run the new builder; without this it would go
    // on returning the old one. Existing holders keep theirs.
    Models().built.erase(path);
}
void AssetRegistry::RegisterAtlas(const std::string& name, std::function<SpriteAtlas()> builder) {
    Atlases().builders[name] = std::move(builder);
    Atlases().built.erase(name);
}
void AssetRegistry::RegisterSound(const std::string& key, std::function<PcmClip()> builder) {
    Sounds().builders[key] = std::move(builder);
    Sounds().built.erase(key);
}

std::shared_ptr<const Model> AssetRegistry::GetModel(const std::string& path) { return Models().Get(path); }

std::shared_ptr<const SpriteAtlas> AssetRegistry::GetAtlas(const std::string& name) {
    // The page becomes a texture once, and every sprite learns its id.
    return Atlases().Get(name, [](SpriteAtlas& atlas) {
        // An atlas that comes with a texture id keeps it, and one without a page adds no texture.
        if (atlas.page && atlas.texture == 0) atlas.texture = TextureStore::Add(atlas.page);
        for (auto& [_, sprite] : atlas.sprites) sprite.texture = atlas.texture;
    });
}

std::shared_ptr<const PcmClip> AssetRegistry::GetSound(const std::string& key) { return Sounds().Get(key); }

// Lists what is registered, built or not, in the sorted order of the map.
std::vector<std::string> AssetRegistry::ModelPaths() { return Models().Names(); }
std::vector<std::string> AssetRegistry::AtlasNames() { return Atlases().Names(); }
std::vector<std::string> AssetRegistry::SoundKeys() { return Sounds().Names(); }

// Drops builders as well as assets, so names must be registered again before a Get finds them.
void AssetRegistry::Clear() {
    Models() = {};
    Atlases() = {};
    Sounds() = {};
}
