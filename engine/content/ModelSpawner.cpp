/*
 * Creates scene objects from a path by trying code builders, then effect templates, then
 * registered models. For a model, Build walks the node tree from the root down, making an object
 * with its renderer and collider for a node before its children. The builders sit in one static
 * map that lasts for the whole program.
 */
#include "engine/content/ModelSpawner.h"

#include <map>

#include "engine/content/AssetRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Effects.h"
#include "engine/render/MeshRenderer.h"

namespace {
std::map<std::string, ModelSpawner::Builder>& Builders() {
    static std::map<std::string, ModelSpawner::Builder> builders;
    return builders;
}

// A mesh collider on a node without a mesh adds nothing, as does a type other than box or mesh.
void AddCollider(SceneObject* object, const ModelNode& node) {
    const ColliderDesc& d = node.collider;
    if (d.type == ColliderDesc::Type::Box) {
        auto* box = object->AddComponent<BoxCollider>(d.center, d.size);
        box->isTrigger = d.isTrigger;
    } else if (d.type == ColliderDesc::Type::Mesh && node.mesh) {
        auto* mesh = object->AddComponent<MeshCollider>(node.mesh);
        mesh->isTrigger = d.isTrigger;
    }
}

SceneObject* Build(const ModelNode& node, SceneObject* parent) {
    SceneObject* o = SceneObject::Create(node.name.empty() ? "Object" : node.name, parent);
    if (!node.tag.empty()) o->SetTag(node.tag);
    // Copied before the children are built, so the parent's layer passes down the whole tree.
    if (parent) o->SetLayer(parent->GetLayer());
    o->localPosition = node.position;
    o->localRotation = node.rotation;
    o->localScale = node.scale;
    if (node.mesh) {
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = node.mesh;
        r->color = node.color;
        r->castShadows = node.castShadows;
        r->isStatic = node.isStatic;
    }
    AddCollider(o, node);
    for (const ModelNode& child : node.children) Build(child, o);
    return o;
}
}   // namespace

void ModelSpawner::RegisterBuilder(const std::string& path, Builder builder) { Builders()[path] = std::move(builder); }
void ModelSpawner::ClearBuilders() { Builders().clear(); }

bool ModelSpawner::Exists(const std::string& path) {
    // Asking for a model builds it if it is not built yet, so this check can cost as much as a
    // first spawn.
    return Builders().count(path) || Effects::HasTemplate(path) || AssetRegistry::GetModel(path) != nullptr;
}

SceneObject* ModelSpawner::Spawn(const std::string& path, SceneObject* parent) {
    // The builder's answer is final: a null from it is returned without trying the effects or
    // models.
    if (auto it = Builders().find(path); it != Builders().end()) return it->second(parent);
    if (Effects::HasTemplate(path)) return Effects::SpawnLocal(path, parent, glm::vec3(0.0f));
    std::shared_ptr<const Model> model = AssetRegistry::GetModel(path);
    if (!model) {
        Log::Line("ModelSpawner: no template at " + path);
        return nullptr;
    }
    SceneObject* root = Build(model->root, parent);
    // An unnamed root takes the last part of the path, so props/crate gives crate. Without a
    // slash, npos plus 1 wraps to 0 and the whole path is used.
    if (model->root.name.empty()) root->SetName(path.substr(path.find_last_of('/') + 1));
    return root;
}
