/*
 * Ties a component to the engine: enable changes become paired OnEnable and OnDisable calls, while
 * routines, delayed calls and destruction go to shared runners and queues with the component as
 * their owner. The destructor first empties every handle through the shared life token, then gives
 * up the registry slot.
 */
#include "engine/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/sched/RoutineRunner.h"
#include "engine/sched/ScheduledCalls.h"

Component::~Component() {
    _life->target = nullptr;
    Engine::Unregister(this);
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // The flag is already stored, so on an inactive object only the setting changes and no
    // callback runs here.
    if (!_object || !_object->ActiveInHierarchy() || _destroyPending) return;
    // _enabledCalled changes before the callback, so an OnEnable that calls SetEnabled(false)
    // still gets its matching OnDisable.
    if (enabled && _awoken && !_enabledCalled) {
        _enabledCalled = true;
        OnEnable();
    } else if (!enabled && _enabledCalled) {
        _enabledCalled = false;
        // Routines end before OnDisable runs; scheduled calls are left alone.
        RoutineRunner::StopAll(this);
        OnDisable();
    }
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && !_destroyPending && _object && _object->ActiveInHierarchy();
}

void Component::Destroy(Component* component) {
    if (component) Engine::QueueDestroy(component);
}

int Component::StartRoutine(Routine routine) { return RoutineRunner::Start(this, std::move(routine)); }
void Component::StopRoutine(int id) { RoutineRunner::Stop(id); }
void Component::StopAllRoutines() { RoutineRunner::StopAll(this); }

void Component::Schedule(std::string name, float delaySeconds, std::function<void()> call) {
    ScheduledCalls::Schedule(this, std::move(name), delaySeconds, std::move(call));
}
void Component::ScheduleRepeating(std::string name, float delaySeconds, float repeatSeconds, std::function<void()> call) {
    ScheduledCalls::Schedule(this, std::move(name), delaySeconds, std::move(call), repeatSeconds);
}
void Component::Cancel(const std::string& name) { ScheduledCalls::Cancel(this, name); }
void Component::CancelAll() { ScheduledCalls::CancelAll(this); }
bool Component::IsScheduled(const std::string& name) const { return ScheduledCalls::IsScheduled(this, name); }

std::string ReadableTypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    // __cxa_demangle allocates with malloc, so the text is copied into name first; freeing null
    // after a failure does nothing.
    std::free(demangled);
    return name;
}
