#pragma once
// Runs the routines started by components, frame by frame.
#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/sched/Routine.h"

class Component;

// A started routine: what it belongs to, which coroutine runs now (a nested one, perhaps) and
// what that coroutine waits for.
struct RoutineEntry {
    int id = 0;
    Component* owner = nullptr;
    std::shared_ptr<LifeToken> ownerLife;
    Routine::Handle root;
    std::coroutine_handle<> current;
    RoutineWait wait;
    bool stopped = false;
};

class RoutineRunner {
public:
    static int Start(Component* owner, Routine routine);
    static void Stop(int id);
    static void StopAll(const Component* owner);
    static bool IsRunning(int id);

    // Per frame: the normal waits after the updates, the end-of-frame ones last.
    static void Tick(float deltaTime, float unscaledDeltaTime);
    static void TickEndOfFrame();
    static void Clear();
    static size_t Count();

    // Set while a routine runs so that its awaitables can record their wait.
    static RoutineEntry* Running();

private:
    static void Resume(RoutineEntry& entry);
};
