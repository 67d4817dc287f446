/*
 * Keeps the registered builders, the active scene, a persistent scene and the name of a pending
 * load in one shared state. LoadScene only records a name; ApplyPendingLoad destroys the old
 * roots, puts an empty scene in place and runs the builder on it. Loads leave the persistent scene
 * alone.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Engine.h"

SceneObject* Scene::AddRoot(std::unique_ptr<SceneObject> object) {
    SceneObject* raw = object.get();
    _roots.push_back(std::move(object));
    return raw;
}

// Hands ownership to the caller, or null when the object is not a root here; dropping the result
// deletes the object.
std::unique_ptr<SceneObject> Scene::TakeRoot(SceneObject* object) {
    for (auto it = _roots.begin(); it != _roots.end(); ++it)
        if (it->get() == object) {
            auto owned = std::move(*it);
            _roots.erase(it);
            return owned;
        }
    return nullptr;
}

int Scene::RootIndex(const SceneObject* object) const {
    for (size_t i = 0; i < _roots.size(); ++i)
        if (_roots[i].get() == object) return int(i);
    return 0;
}

void Scene::MoveRoot(SceneObject* object, int index) {
    auto owned = TakeRoot(object);
    if (!owned) return;
    // The object is already out of the list, so size() is the end: with three roots, index 9
    // becomes 2.
    index = std::max(0, std::min(index, int(_roots.size())));
    _roots.insert(_roots.begin() + index, std::move(owned));
}

namespace {
struct SceneState {
    std::map<std::string, SceneManager::Builder> builders;
    std::unique_ptr<Scene> active = std::make_unique<Scene>("Untitled");
    std::unique_ptr<Scene> persistent = std::make_unique<Scene>("DontDestroyOnLoad");
    std::string pending;
};
SceneState& State() {
    static SceneState state;
    return state;
}
}   // namespace

void SceneManager::Register(const std::string& name, Builder builder) { State().builders[name] = std::move(builder); }

bool SceneManager::IsRegistered(const std::string& name) { return State().builders.count(name) > 0; }

void SceneManager::LoadScene(const std::string& name) {
    if (!IsRegistered(name)) throw std::runtime_error("no scene is registered under the name " + name);
    State().pending = name;
}

void SceneManager::LoadSceneNow(const std::string& name) {
    LoadScene(name);
    ApplyPendingLoad();
}

Scene& SceneManager::GetActiveScene() { return *State().active; }
Scene& SceneManager::PersistentScene() { return *State().persistent; }
bool SceneManager::HasPendingLoad() { return !State().pending.empty(); }

void SceneManager::ApplyPendingLoad() {
    SceneState& s = State();
    if (s.pending.empty()) return;
    // Cleared before the builder runs, so a builder can request another scene without losing that
    // request.
    std::string name = std::move(s.pending);
    s.pending.clear();
    // The old scene goes as if every root were destroyed.
    for (auto& root : s.active->Roots()) SceneObject::Destroy(root.get());
    // Destroy only queues, so the flush comes before the scene that owns these objects is
    // released.
    Engine::FlushDestroyed();
    // Made active before building, because SceneObject::Create puts parentless objects into the
    // active scene.
    s.active = std::make_unique<Scene>(name);
    s.builders.at(name)(*s.active);
}

void SceneManager::Reset() {
    SceneState& s = State();
    for (Scene* scene : {s.active.get(), s.persistent.get()})
        for (auto& root : scene->Roots()) SceneObject::Destroy(root.get());
    Engine::FlushDestroyed();
    s.active = std::make_unique<Scene>("Untitled");
    s.persistent = std::make_unique<Scene>("DontDestroyOnLoad");
    s.pending.clear();
    s.builders.clear();
}
