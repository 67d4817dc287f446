/*
 * Runs the object tree: ownership, active state, transforms and the life of components. An object
 * is owned by its parent's child list or by its scene's root list, and reparenting moves that
 * ownership. Only local transforms are stored; world values are worked out through the parents on
 * each call. The active state is cached per object and pushed down the tree, waking components on
 * their first activation and enabling or disabling them as it changes. Destruction is queued with
 * the engine, and DestroyNow later sends the closing callbacks.
 */
#include "engine/core/SceneObject.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/sched/RoutineRunner.h"

namespace {
constexpr float kRadToDeg = 57.29577951308232f;
constexpr float kDegToRad = 0.017453292519943295f;

// fmod keeps the sign, so -90 stays -90 and becomes 270 here. Values within 0.0005 of a full turn
// snap to 0, so rounding noise does not show up as 359.9999 or 360.
float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0) d += 360.0f;
    if (d >= 359.9995f) d = 0;
    return d;
}

// Rotations compose as yaw (y) · pitch (x) · roll (z): roll first, then pitch, then yaw.
glm::quat FromEuler(const glm::vec3& deg) {
    return glm::angleAxis(deg.y * kDegToRad, glm::vec3(0, 1, 0)) * glm::angleAxis(deg.x * kDegToRad, glm::vec3(1, 0, 0)) *
           glm::angleAxis(deg.z * kDegToRad, glm::vec3(0, 0, 1));
}

// Reads the angles back from the rotation matrix, where row 1, column 2 holds -sin(pitch). The
// result describes the same rotation but not necessarily the angles it was made from.
glm::vec3 ToEuler(const glm::quat& q) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // glm indexes the column first; this lets the formulas use row and column order.
    auto R = [&](int row, int col) { return m[col][row]; };
    float sx = -R(1, 2);
    // Rounding can push the sine slightly past 1, and asin would then return NaN.
    sx = std::fmax(-1.0f, std::fmin(1.0f, sx));
    float x = std::asin(sx), y, z;
    if (std::fabs(sx) < 0.99999f) {
        y = std::atan2(R(0, 2), R(2, 2));
        z = std::atan2(R(1, 0), R(1, 1));
    } else {
        // At a pitch of about 90 degrees up or down, yaw and roll turn about the same axis and
        // cannot be told apart. The whole turn goes into yaw: (90, 30, 10) comes back as about
        // (90, 20, 0).
        y = std::atan2(-R(2, 0), R(0, 0));
        z = 0;
    }
    return {Wrap360(x * kRadToDeg), Wrap360(y * kRadToDeg), Wrap360(z * kRadToDeg)};
}
}   // namespace

SceneObject::SceneObject(std::string name) : _name(std::move(name)) { _life->target = this; }

SceneObject::~SceneObject() {
    // Cleared before the teardown, so holders of the life token no longer see this object while
    // its children and components go.
    _life->target = nullptr;
    // Children first, then our own components, each told once.
    _children.clear();
    _components.clear();
}

SceneObject* SceneObject::Create(std::string name, SceneObject* parent) {
    auto object = std::make_unique<SceneObject>(std::move(name));
    SceneObject* raw = object.get();
    if (parent) {
        raw->_parent = parent;
        raw->_scene = parent->_scene;
        parent->_children.push_back(std::move(object));
        // Set directly instead of through UpdateActiveInHierarchy, since a new object has no
        // components to wake. Under an inactive parent it starts inactive in the hierarchy.
        raw->_activeInHierarchy = parent->_activeInHierarchy && raw->_activeSelf;
    } else {
        Scene& scene = SceneManager::GetActiveScene();
        raw->_scene = &scene;
        scene.AddRoot(std::move(object));
        raw->_activeInHierarchy = raw->_activeSelf;
    }
    return raw;
}

void SceneObject::Destroy(SceneObject* object) { Destroy(object, 0); }

void SceneObject::Destroy(SceneObject* object, float delaySeconds) {
    if (object) Engine::QueueDestroy(object, delaySeconds);
}

void SceneObject::DontDestroyOnLoad(SceneObject* object) {
    if (!object) return;
    // Only whole trees can change scene, so passing a child keeps its root and everything below
    // that root.
    object = object->Root();
    Scene& persistent = SceneManager::PersistentScene();
    if (object->_scene == &persistent) return;
    auto owned = object->_scene->TakeRoot(object);
    persistent.AddRoot(std::move(owned));
    object->SetSceneRecursive(&persistent);
}

namespace {
// Visits a parent before its children and stops at the first object for which fn returns true. An
// inactive object cuts off its whole subtree. The loops hold iterators into the child lists, so fn
// must not add or remove objects.
template <class Fn>
bool Walk(SceneObject* o, const Fn& fn) {
    if (!o->ActiveInHierarchy()) return false;
    if (fn(o)) return true;
    for (auto& child : o->Children())
        if (Walk(child.get(), fn)) return true;
    return false;
}
// The active scene is walked before the persistent one, so a single lookup prefers a match in the
// active scene.
template <class Fn>
void WalkScenes(const Fn& fn) {
    for (Scene* scene : {&SceneManager::GetActiveScene(), &SceneManager::PersistentScene()})
        for (auto& root : scene->Roots())
            if (Walk(root.get(), fn)) return;
}
}   // namespace

SceneObject* SceneObject::FindWithTag(std::string_view tag) {
    SceneObject* found = nullptr;
    WalkScenes([&](SceneObject* o) { return o->_tag == tag ? (found = o, true) : false; });
    return found;
}

std::vector<SceneObject*> SceneObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<SceneObject*> found;
    WalkScenes([&](SceneObject* o) {
        if (o->_tag == tag) found.push_back(o);
        // Returning false keeps the walk going, so the matches are collected from both scenes.
        return false;
    });
    return found;
}

SceneObject* SceneObject::Find(std::string_view name) {
    SceneObject* found = nullptr;
    WalkScenes([&](SceneObject* o) { return o->_name == name ? (found = o, true) : false; });
    return found;
}

void SceneObject::SetLayerRecursively(int layer) {
    _layer = layer;
    for (auto& child : _children) child->SetLayerRecursively(layer);
}

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    // Under an inactive parent this changes only the object's own flag; the components hear of it
    // once the parent becomes active.
    UpdateActiveInHierarchy(_parent ? _parent->_activeInHierarchy : true);
}

// Recomputes the cached active state and tells the components only when it changes, this object's
// own before those of its children. The flag is stored before the callbacks, so they already see
// the new state.
void SceneObject::UpdateActiveInHierarchy(bool parentActive) {
    bool now = parentActive && _activeSelf;
    if (now != _activeInHierarchy) {
        _activeInHierarchy = now;
        // Index loop: a component may add others while it wakes.
        for (size_t i = 0; i < _components.size(); ++i) {
            Component* c = _components[i].get();
            if (!c || c->_destroyPending) continue;
            if (now) {
                if (!c->_awoken) {
                    c->_awoken = true;
                    if (!c->AllowCreation()) {
                        // Taken back because DestroyNow calls OnDestroy only on awoken components,
                        // and a refused one never ran Awake.
                        c->_awoken = false;
                        Component::Destroy(c);
                        continue;
                    }
                    c->Awake();
                }
                // The state is read again because Awake may have switched this object off;
                // OnEnable is then left for the next activation.
                if (c->_enabled && !c->_enabledCalled && _activeInHierarchy) {
                    c->_enabledCalled = true;
                    c->OnEnable();
                }
            } else if (c->_enabledCalled) {
                c->_enabledCalled = false;
                // Routines stop before OnDisable, and _enabledCalled is already false, so a nested
                // deactivation cannot send OnDisable twice.
                RoutineRunner::StopAll(c);
                c->OnDisable();
            }
        }
    }
    for (size_t i = 0; i < _children.size(); ++i) _children[i]->UpdateActiveInHierarchy(_activeInHierarchy);
}

void SceneObject::SetSceneRecursive(Scene* scene) {
    _scene = scene;
    for (auto& child : _children) child->SetSceneRecursive(scene);
}

// Gives the caller ownership from whichever list holds the object, or null when none does. _scene
// keeps its old value, which SetParent uses when the object becomes a root.
std::unique_ptr<SceneObject> SceneObject::DetachFromParent() {
    if (_parent) {
        auto& siblings = _parent->_children;
        for (auto it = siblings.begin(); it != siblings.end(); ++it) {
            if (it->get() == this) {
                auto owned = std::move(*it);
                siblings.erase(it);
                _parent = nullptr;
                return owned;
            }
        }
        return nullptr;
    }
    return _scene ? _scene->TakeRoot(this) : nullptr;
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    for (SceneObject* p = parent; p; p = p->_parent)
        if (p == this) return;   // never under our own descendant
    // World values depend on the old parent, so they are read before detaching.
    glm::vec3 worldPos = GetPosition();
    glm::quat worldRot = GetRotation();
    glm::vec3 worldScale = GetLossyScale();
    auto owned = DetachFromParent();
    if (!owned) return;
    if (parent) {
        _parent = parent;
        SetSceneRecursive(parent->_scene);
        parent->_children.push_back(std::move(owned));
    } else {
        // An unparented object stays in its current scene, so one from the persistent scene
        // remains persistent.
        Scene& scene = _scene ? *_scene : SceneManager::GetActiveScene();
        scene.AddRoot(std::move(owned));
        SetSceneRecursive(&scene);
    }
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        glm::vec3 parentScale = parent ? parent->GetLossyScale() : glm::vec3(1);
        // Divides per axis by the parent's scale and restores the sign: a world scale of 6 under a
        // parent scale of -2 gives -3, and -2 * -3 is 6 again. The lower bound avoids dividing by
        // zero; a zero parent axis gives a local scale of 0.
        localScale = worldScale / glm::max(glm::abs(parentScale), glm::vec3(1e-6f)) * glm::sign(parentScale);
    }
    // The new parent may differ in active state, so the components are woken or disabled last,
    // when the transform is already in place.
    UpdateActiveInHierarchy(_parent ? _parent->_activeInHierarchy : true);
}

int SceneObject::GetSiblingIndex() const {
    if (!_parent) return _scene ? _scene->RootIndex(this) : 0;
    for (size_t i = 0; i < _parent->_children.size(); ++i)
        if (_parent->_children[i].get() == this) return int(i);
    return 0;
}

void SceneObject::SetSiblingIndex(int index) {
    if (!_parent) {
        if (_scene) _scene->MoveRoot(this, index);
        return;
    }
    auto& siblings = _parent->_children;
    int from = GetSiblingIndex();
    // The index is the final position, counted after removal: moving A to 2 in A B C D gives B C A
    // D. The highest valid index is therefore size - 1.
    index = std::max(0, std::min(index, int(siblings.size()) - 1));
    auto owned = std::move(siblings[size_t(from)]);
    siblings.erase(siblings.begin() + from);
    siblings.insert(siblings.begin() + index, std::move(owned));
}

// The huge index is clamped to the last position, for roots as well as children.
void SceneObject::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void SceneObject::SetAsFirstSibling() { SetSiblingIndex(0); }

// Follows the path one name at a time and returns null when a part has no match. An empty path
// gives the object itself. The first child with a matching name is taken without backtracking, so
// a later sibling of the same name is not searched.
SceneObject* SceneObject::FindChild(std::string_view path) const {
    const SceneObject* current = this;
    while (!path.empty() && current) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (auto& child : current->_children)
            if (child->_name == part) {
                next = child.get();
                break;
            }
        current = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(current);
}

SceneObject* SceneObject::Root() {
    SceneObject* o = this;
    while (o->_parent) o = o->_parent;
    return o;
}

glm::mat4 SceneObject::LocalMatrix() const {
    // Scale applies first, then rotation, then translation; the parent's matrix multiplies from
    // the left in WorldMatrix.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition) * glm::mat4_cast(localRotation);
    return glm::scale(m, localScale);
}

glm::mat4 SceneObject::WorldMatrix() const { return _parent ? _parent->WorldMatrix() * LocalMatrix() : LocalMatrix(); }

glm::vec3 SceneObject::GetPosition() const {
    return _parent ? glm::vec3(_parent->WorldMatrix() * glm::vec4(localPosition, 1.0f)) : localPosition;
}

void SceneObject::SetPosition(const glm::vec3& world) {
    localPosition = _parent ? glm::vec3(glm::inverse(_parent->WorldMatrix()) * glm::vec4(world, 1.0f)) : world;
}

glm::quat SceneObject::GetRotation() const { return _parent ? _parent->GetRotation() * localRotation : localRotation; }

void SceneObject::SetRotation(const glm::quat& world) {
    localRotation = _parent ? glm::inverse(_parent->GetRotation()) * world : world;
}

// Multiplies the scales axis by axis and ignores rotation, so under a rotated parent with uneven
// scale it is only an approximation.
glm::vec3 SceneObject::GetLossyScale() const { return _parent ? _parent->GetLossyScale() * localScale : localScale; }

glm::vec3 SceneObject::GetEulerAngles() const { return ToEuler(GetRotation()); }
void SceneObject::SetEulerAngles(const glm::vec3& degrees) { SetRotation(FromEuler(degrees)); }
glm::vec3 SceneObject::GetLocalEulerAngles() const { return ToEuler(localRotation); }
void SceneObject::SetLocalEulerAngles(const glm::vec3& degrees) { localRotation = FromEuler(degrees); }

glm::vec3 SceneObject::Forward() const { return GetRotation() * glm::vec3(0, 0, 1); }
glm::vec3 SceneObject::Right() const { return GetRotation() * glm::vec3(1, 0, 0); }
glm::vec3 SceneObject::Up() const { return GetRotation() * glm::vec3(0, 1, 0); }

void SceneObject::LookAt(const glm::vec3& worldTarget, const glm::vec3& up) {
    glm::vec3 dir = worldTarget - GetPosition();
    // A target at the object's own position gives no direction, so the rotation stays as it is.
    if (glm::dot(dir, dir) < 1e-12f) return;
    dir = glm::normalize(dir);
    // When up is nearly parallel to the view direction it cannot fix the roll, so world z takes
    // its place. The left-handed variant points +z at the target, as Forward expects.
    glm::vec3 u = std::fabs(glm::dot(dir, glm::normalize(up))) > 0.9999f ? glm::vec3(0, 0, 1) : up;
    SetRotation(glm::quatLookAtLH(dir, u));
}

glm::vec3 SceneObject::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(WorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 SceneObject::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(glm::inverse(WorldMatrix()) * glm::vec4(world, 1.0f));
}

// Takes ownership and registers the component even on an inactive object; Awake then waits for
// UpdateActiveInHierarchy. The owner is set first because AllowCreation and Awake may use it.
void SceneObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->_object = this;
    _components.push_back(std::move(component));
    Engine::Register(c);
    if (!_activeInHierarchy) return;   // wakes on first activation
    c->_awoken = true;
    if (!c->AllowCreation()) {
        c->_awoken = false;
        Component::Destroy(c);
        return;
    }
    c->Awake();
    // Awake may have disabled or destroyed the component, deactivated the object or already caused
    // OnEnable, so each is checked again.
    if (c->_enabled && _activeInHierarchy && !c->_destroyPending && !c->_enabledCalled) {
        c->_enabledCalled = true;
        c->OnEnable();
    }
}

bool SceneObject::IsComponentDestroyed(const Component* c) { return c->IsDestroyed(); }

// Sends the closing callbacks and marks everything dead without freeing memory; the owner of the
// object releases it.
void SceneObject::DestroyNow() {
    // Deactivation first (OnDisable), then OnDestroy, deepest objects first.
    for (auto& child : _children) child->DestroyNow();
    for (auto& c : _components) {
        if (!c || c->_destroyed) continue;
        if (c->_enabledCalled) {
            c->_enabledCalled = false;
            RoutineRunner::StopAll(c.get());
            c->OnDisable();
        }
        // Set before OnDestroy, so another pass over this object skips the component.
        c->_destroyed = true;
        if (c->_awoken) c->OnDestroy();
        c->_life->target = nullptr;
    }
    _activeInHierarchy = false;
    _life->target = nullptr;
}
