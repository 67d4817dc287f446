#pragma once
// Behaviour attached to a scene object. Life cycle, called by the engine:
//   Awake (created, on first activation) → OnEnable → Start (before the first Update) →
//   Update every frame → LateUpdate after all updates → OnDisable → OnDestroy.
// Inactive objects and disabled components get no per-frame calls.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/sched/Routine.h"

class Component {
public:
    Component() { _life->target = this; }
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject* GetSceneObject() const { return _object; }
    SceneObject* gameObject() const { return _object; }
    bool IsEnabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled, and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;
    bool IsDestroyed() const { return _destroyPending; }

    // Deferred to the end of the frame, like objects.
    static void Destroy(Component* component);

    // Timed sequences: stop when this component is disabled or destroyed.
    int StartRoutine(Routine routine);
    void StopRoutine(int id);
    void StopAllRoutines();

    // Calls by name after a delay: survive hiding, end with destruction.
    void Schedule(std::string name, float delaySeconds, std::function<void()> call);
    template <class T>
    void Schedule(std::string name, float delaySeconds, void (T::*method)()) {
        T* self = static_cast<T*>(this);
        Schedule(std::move(name), delaySeconds, [self, method] { (self->*method)(); });
    }
    void ScheduleRepeating(std::string name, float delaySeconds, float repeatSeconds, std::function<void()> call);
    void Cancel(const std::string& name);
    void CancelAll();
    bool IsScheduled(const std::string& name) const;

    template <class T = Component>
    Handle<T> GetHandle() {
        return Handle<T>(_life, dynamic_cast<T*>(this));
    }
    const std::shared_ptr<LifeToken>& LifeTokenOf() const { return _life; }

    // Convenience forwarding to the object.
    template <class T>
    T* GetComponent() const {
        return _object->GetComponent<T>();
    }

    // Engine events.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

protected:
    // Runs before Awake; a component that answers false is removed at once and never awakes.
    virtual bool AllowCreation() { return true; }

private:
    friend class SceneObject;
    friend class Engine;

    SceneObject* _object = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enabledCalled = false;   // OnEnable delivered and not yet matched by OnDisable
    bool _destroyPending = false;
    bool _destroyed = false;   // OnDestroy delivered
    std::shared_ptr<LifeToken> _life = std::make_shared<LifeToken>();
};
