#pragma once
// Turns a template path into scene objects. A path resolves, in this order, to a builder
// registered here (templates made by code: cameras, lights, composite effects), a particle
// effect template, or a model of the asset registry (a MeshRenderer for every part with a mesh,
// tags, and colliders).
#include <functional>
#include <string>

class SceneObject;

class ModelSpawner {
public:
    using Builder = std::function<SceneObject*(SceneObject* parent)>;

    // Null (and a log line) when nothing answers to the path. The new root sits at the parent's
    // origin, or at the world origin.
    static SceneObject* Spawn(const std::string& path, SceneObject* parent = nullptr);
    static bool Exists(const std::string& path);

    static void RegisterBuilder(const std::string& path, Builder builder);
    static void ClearBuilders();
};
