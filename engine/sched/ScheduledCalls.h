#pragma once
// Calls scheduled by name on a component: they run after a delay (scaled time), keep running
// while the owner is hidden, can be cancelled by name, and end with the owner's destruction.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Handle.h"

class Component;

class ScheduledCalls {
public:
    // repeatSeconds > 0 repeats the call at that rate until cancelled.
    static void Schedule(Component* owner, std::string name, float delaySeconds, std::function<void()> call,
                         float repeatSeconds = 0);
    static void Cancel(const Component* owner, const std::string& name);
    static void CancelAll(const Component* owner);
    static bool IsScheduled(const Component* owner, const std::string& name);

    static void Tick(float deltaTime);
    static void Clear();
};
