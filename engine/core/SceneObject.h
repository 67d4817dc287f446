#pragma once
// Scene objects: a name, a tag, a layer, an active flag, a transform within a parent, children
// and components. Objects are owned by their parent (or by the scene for roots).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Handle.h"

class Component;
class Scene;

class SceneObject {
public:
    explicit SceneObject(std::string name = "Object");
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    // Creates an object at the root of the active scene, or under a parent.
    static SceneObject* Create(std::string name, SceneObject* parent = nullptr);
    // Destruction is deferred to the end of the frame; until then the object is still found.
    static void Destroy(SceneObject* object);
    static void Destroy(SceneObject* object, float delaySeconds);
    // Keeps a root object alive across scene loads.
    static void DontDestroyOnLoad(SceneObject* object);

    // Lookups over the loaded scenes; only active objects are found, as a player would see them.
    static SceneObject* FindWithTag(std::string_view tag);
    static std::vector<SceneObject*> FindGameObjectsWithTag(std::string_view tag);
    static SceneObject* Find(std::string_view name);

    const std::string& GetName() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& GetTag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    int GetLayer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }
    void SetLayerRecursively(int layer);

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);
    bool IsDestroyed() const { return _destroyPending; }

    // Hierarchy.
    SceneObject* GetParent() const { return _parent; }
    void SetParent(SceneObject* parent, bool worldPositionStays = true);
    const std::vector<std::unique_ptr<SceneObject>>& Children() const { return _children; }
    int ChildCount() const { return int(_children.size()); }
    SceneObject* GetChild(int index) const { return _children[size_t(index)].get(); }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // A descendant by a path of names, "Body/Ears"; inactive ones too.
    SceneObject* FindChild(std::string_view path) const;
    SceneObject* Root();
    Scene* GetScene() const { return _scene; }

    // Transform.
    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};

    glm::mat4 LocalMatrix() const;
    glm::mat4 WorldMatrix() const;
    glm::vec3 GetPosition() const;
    void SetPosition(const glm::vec3& world);
    glm::quat GetRotation() const;
    void SetRotation(const glm::quat& world);
    glm::vec3 GetLossyScale() const;
    glm::vec3 GetEulerAngles() const;                // degrees, world
    void SetEulerAngles(const glm::vec3& degrees);   // world
    glm::vec3 GetLocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);
    glm::vec3 Forward() const;   // +z of the object in world space
    glm::vec3 Right() const;
    glm::vec3 Up() const;
    void LookAt(const glm::vec3& worldTarget, const glm::vec3& up = {0, 1, 0});
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;

    // Components.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsComponentDestroyed(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsComponentDestroyed(c.get())) out.push_back(t);
        return out;
    }
    // Self first, then descendants depth first; inactive ones only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (auto& child : _children)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return;
        for (T* t : GetComponents<T>()) out.push_back(t);
        for (auto& child : _children) child->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->_parent)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    Handle<SceneObject> GetHandle() { return Handle<SceneObject>(_life, this); }
    const std::shared_ptr<LifeToken>& LifeTokenOf() const { return _life; }

private:
    friend class Scene;
    friend class Component;
    friend class Engine;

    void Attach(std::unique_ptr<Component> component);
    static bool IsComponentDestroyed(const Component* c);
    void UpdateActiveInHierarchy(bool parentActive);
    void SetSceneRecursive(Scene* scene);
    // Called by the engine when the deferred destruction happens.
    void DestroyNow();
    std::unique_ptr<SceneObject> DetachFromParent();

    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _destroyPending = false;
    SceneObject* _parent = nullptr;
    Scene* _scene = nullptr;
    std::vector<std::unique_ptr<SceneObject>> _children;
    std::vector<std::unique_ptr<Component>> _components;
    std::shared_ptr<LifeToken> _life = std::make_shared<LifeToken>();
};
