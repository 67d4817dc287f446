#pragma once
// Scenes are built by code and loaded by name. Loading replaces every root object except the
// ones kept with DontDestroyOnLoad.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"

class Scene {
public:
    explicit Scene(std::string name) : _name(std::move(name)) {}
    const std::string& GetName() const { return _name; }
    const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return _roots; }
    SceneObject* AddRoot(std::unique_ptr<SceneObject> object);
    std::unique_ptr<SceneObject> TakeRoot(SceneObject* object);
    int RootIndex(const SceneObject* object) const;
    void MoveRoot(SceneObject* object, int index);

private:
    std::string _name;
    std::vector<std::unique_ptr<SceneObject>> _roots;
};

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;
    static void Register(const std::string& name, Builder builder);
    static bool IsRegistered(const std::string& name);
    // The switch happens at the end of the current frame.
    static void LoadScene(const std::string& name);
    // Replaces the scene at once (start-up, tests).
    static void LoadSceneNow(const std::string& name);
    static Scene& GetActiveScene();
    static Scene& PersistentScene();   // objects kept across loads
    static bool HasPendingLoad();
    static void ApplyPendingLoad();
    static void Reset();
};
