/*
 * Drives the frame and owns the lists behind it: registered components, hooks and the queues of
 * things to destroy. Components are visited by index in the registry; one that goes away leaves a
 * null slot, and FlushDestroyed closes the gaps later. Destruction is a request first:
 * QueueDestroy marks the target and stores a handle, and the flush near the end of Tick, or in
 * Reset, delivers the last callbacks and releases ownership.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <map>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/sched/RoutineRunner.h"
#include "engine/sched/ScheduledCalls.h"

namespace {
struct Hook {
    int id;
    Engine::Phase phase;
    std::function<void()> fn;
};
// The handle lets the object go earlier by another route; the entry is then simply dropped.
struct DelayedDestroy {
    Handle<SceneObject> object;
    float remaining;
};
struct EngineState {
    std::vector<Component*> registry;
    bool registryHasHoles = false;
    std::vector<Hook> hooks;
    std::vector<std::function<void()>> resetHooks;
    std::vector<void (*)()> globalResetHooks;
    int nextHookId = 1;
    std::vector<Handle<SceneObject>> objectsToDestroy;
    std::vector<DelayedDestroy> delayed;
    std::vector<Handle<Component>> componentsToDestroy;
};
// Built on first use, so GlobalReset objects at file scope can add hooks during start-up whatever
// the initialization order.
EngineState& State() {
    static EngineState state;
    return state;
}

void RunHooks(Engine::Phase phase) {
    auto& hooks = State().hooks;
    for (size_t i = 0; i < hooks.size(); ++i)
        if (hooks[i].phase == phase) {
            // Called through a copy, because a hook that adds or removes hooks can move or destroy
            // the stored function.
            auto fn = hooks[i].fn;
            fn();
        }
}

// Walks by index because a callback may add components and reallocate the registry. FlushDestroyed
// shrinks the registry, so it must not be called from inside a pass: count would then be too
// large.
template <class Fn>
void ForEachLive(const Fn& fn) {
    auto& reg = State().registry;
    size_t count = reg.size();   // components added during the pass wait for the next frame
    for (size_t i = 0; i < count; ++i) {
        Component* c = reg[i];
        if (c && c->IsActiveAndEnabled()) fn(c);
    }
}
}   // namespace

std::vector<Component*>& Engine::Registry() { return State().registry; }

void Engine::Register(Component* component) { State().registry.push_back(component); }

void Engine::Unregister(Component* component) {
    auto& reg = State().registry;
    auto it = std::find(reg.begin(), reg.end(), component);
    if (it != reg.end()) {
        *it = nullptr;
        State().registryHasHoles = true;
    }
}

int Engine::AddHook(Phase phase, std::function<void()> hook) {
    int id = State().nextHookId++;
    State().hooks.push_back({id, phase, std::move(hook)});
    return id;
}

void Engine::AddResetHook(std::function<void()> hook) { State().resetHooks.push_back(std::move(hook)); }

void Engine::AddGlobalResetHook(void (*reset)()) {
    auto& hooks = State().globalResetHooks;
    // Adding the same function twice keeps the first entry and its place in the order.
    if (std::find(hooks.begin(), hooks.end(), reset) == hooks.end()) hooks.push_back(reset);
}

void Engine::ResetGlobals() {
    const std::vector<void (*)()> hooks = State().globalResetHooks;   // a hook may add another
    for (auto it = hooks.rbegin(); it != hooks.rend(); ++it) (*it)();
}

void Engine::RemoveHook(int id) {
    std::erase_if(State().hooks, [id](const Hook& h) { return h.id == id; });
}

void Engine::QueueDestroy(SceneObject* object, float delaySeconds) {
    // A delayed request does not set _destroyPending, so the object stays fully active until the
    // time runs out.
    if (delaySeconds > 0) {
        State().delayed.push_back({object->GetHandle(), delaySeconds});
        return;
    }
    if (object->_destroyPending) return;
    object->_destroyPending = true;
    State().objectsToDestroy.push_back(object->GetHandle());
}

void Engine::QueueDestroy(Component* component) {
    if (component->_destroyPending) return;
    // From here IsActiveAndEnabled answers false, so the per-frame calls stop at once, while
    // OnDisable and OnDestroy wait for the flush.
    component->_destroyPending = true;
    State().componentsToDestroy.push_back(component->GetHandle());
}

void Engine::FlushDestroyed() {
    EngineState& s = State();
    // OnDisable and OnDestroy may queue more destruction, so this repeats until both queues are
    // empty.
    while (!s.componentsToDestroy.empty() || !s.objectsToDestroy.empty()) {
        // The batch is moved out so that callbacks append to the member queue and not to the
        // vector being walked.
        auto components = std::move(s.componentsToDestroy);
        s.componentsToDestroy.clear();
        for (auto& handle : components) {
            Component* c = handle.Get();
            if (!c) continue;
            if (c->_enabledCalled) {
                c->_enabledCalled = false;
                RoutineRunner::StopAll(c);
                c->OnDisable();
            }
            c->_destroyed = true;
            // A component that never awoke gets no OnDestroy.
            if (c->_awoken) c->OnDestroy();
            SceneObject* owner = c->_object;
            auto& list = owner->_components;
            for (auto it = list.begin(); it != list.end(); ++it)
                if (it->get() == c) {
                    // Ownership leaves the list before the slot is erased, so the destructor runs
                    // when owned goes out of scope and finds the list already consistent.
                    auto owned = std::move(*it);
                    list.erase(it);
                    break;
                }
        }
        auto objects = std::move(s.objectsToDestroy);
        s.objectsToDestroy.clear();
        for (auto& handle : objects) {
            SceneObject* o = handle.Get();
            if (!o) continue;   // went with an ancestor
            o->DestroyNow();
            auto owned = o->DetachFromParent();
        }
    }
    if (s.registryHasHoles) {
        std::erase(s.registry, nullptr);
        s.registryHasHoles = false;
    }
}

void Engine::Tick(float deltaSeconds) {
    Time::unscaledDeltaTime = deltaSeconds;
    // With timeScale 0.5, a 0.02 s frame adds 0.01 to time and 0.02 to unscaledTime. Delayed
    // destruction counts scaled time, so it stands still at scale 0.
    Time::deltaTime = deltaSeconds * Time::timeScale;
    Time::unscaledTime += Time::unscaledDeltaTime;
    Time::time += Time::deltaTime;
    Time::realtimeSinceStartup += deltaSeconds;
    ++Time::frameCount;

    EngineState& s = State();
    for (auto& d : s.delayed) {
        d.remaining -= Time::deltaTime;
        // Without a delay argument QueueDestroy never adds to s.delayed, so this loop's iteration
        // stays valid. A 0.05 s delay at 0.02 s a frame runs out on the third Tick.
        if (d.remaining <= 0 && d.object) QueueDestroy(d.object.Get());
    }
    std::erase_if(s.delayed, [](const DelayedDestroy& d) { return d.remaining <= 0 || !d.object; });

    ScheduledCalls::Tick(Time::deltaTime);
    RunHooks(Phase::BeforeUpdate);
    ForEachLive([](Component* c) {
        if (!c->_started) {
            c->_started = true;
            c->Start();
        }
    });
    ForEachLive([](Component* c) {
        // A component added or enabled during the Start pass has not started yet, so its first
        // Update waits until a later frame has called Start.
        if (c->_started) c->Update();
    });
    RunHooks(Phase::AfterUpdate);
    RoutineRunner::Tick(Time::deltaTime, Time::unscaledDeltaTime);
    ForEachLive([](Component* c) {
        if (c->_started) c->LateUpdate();
    });
    RunHooks(Phase::AfterLateUpdate);
    RoutineRunner::TickEndOfFrame();
    RunHooks(Phase::EndOfFrame);
    FlushDestroyed();
    SceneManager::ApplyPendingLoad();
}

void Engine::SendFocus(bool hasFocus) {
    // Disabled components and those on inactive objects are not told, here or in the two calls
    // below.
    ForEachLive([hasFocus](Component* c) { c->OnApplicationFocus(hasFocus); });
}

void Engine::SendPause(bool paused) {
    ForEachLive([paused](Component* c) { c->OnApplicationPause(paused); });
}

void Engine::SendQuit() {
    ForEachLive([](Component* c) { c->OnApplicationQuit(); });
}

void Engine::Reset() {
    for (auto& hook : State().resetHooks) hook();
    RoutineRunner::Clear();
    ScheduledCalls::Clear();
    SceneManager::Reset();
    EngineState& s = State();
    s.delayed.clear();   // hooks belong to the systems that added them and stay
    // Runs before the clock is reset, so OnDisable and OnDestroy still see the old time.
    FlushDestroyed();
    Time::Reset();
    _quitRequested = false;
}
