#pragma once
// The frame loop. Each Tick runs, in order: scheduled calls, the hooks before the updates
// (physics steps), Start for new components, Update, the hooks after the updates (tweens,
// animation), routines, LateUpdate, the hooks after late update (rendering), end-of-frame
// routines, then deferred destruction and scene switches.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

class Engine {
public:
    enum class Phase { BeforeUpdate, AfterUpdate, AfterLateUpdate, EndOfFrame };

    static void Tick(float deltaSeconds);
    // Removes every object, routine and scheduled call; time back to zero.
    static void Reset();

    static int AddHook(Phase phase, std::function<void()> hook);
    static void RemoveHook(int id);
    // Runs on every Reset, so that systems holding per-world state (tweens, ...) drop it too.
    static void AddResetHook(std::function<void()> hook);

    // State outside the world that tests and tools change: the frozen clock, a fixed language, a
    // record held in memory, ... Whoever owns such a global adds here, next to its definition, how
    // to put it back; ResetGlobals puts all of it back at once, newest first. The game never
    // calls it, and a new global is not forgotten by any test that resets through it.
    static void AddGlobalResetHook(void (*reset)());
    static void ResetGlobals();
    // At file scope, `const Engine::GlobalReset CLOCK_RESET{&DeviceClock::Reset};` adds the hook
    // at start-up.
    struct GlobalReset {
        explicit GlobalReset(void (*reset)()) { AddGlobalResetHook(reset); }
    };

    // Application events forwarded to every live component.
    static void SendFocus(bool hasFocus);
    static void SendPause(bool paused);
    static void SendQuit();
    static void RequestQuit() { _quitRequested = true; }
    static bool QuitRequested() { return _quitRequested; }

    // First component of type T on an active object.
    template <class T>
    static T* FindComponent() {
        for (Component* c : Registry())
            if (c && !c->_destroyPending && c->_object->ActiveInHierarchy())
                if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    template <class T>
    static std::vector<T*> FindComponents() {
        std::vector<T*> out;
        for (Component* c : Registry())
            if (c && !c->_destroyPending && c->_object->ActiveInHierarchy())
                if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        return out;
    }

    // Internal bookkeeping used by objects and components.
    static std::vector<Component*>& Registry();
    static void Register(Component* component);
    static void Unregister(Component* component);
    static void QueueDestroy(SceneObject* object, float delaySeconds = 0);
    static void QueueDestroy(Component* component);
    static void FlushDestroyed();

private:
    static inline bool _quitRequested = false;
};
