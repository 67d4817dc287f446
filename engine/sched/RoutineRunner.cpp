/*
 * Keeps the list of started routines and resumes each one when its recorded wait is over. Start
 * runs a routine up to its first wait; after that Tick and TickEndOfFrame test the waits, and
 * Resume publishes the entry as the running one so the next awaitable can fill it in. Stopping
 * only sets a flag. Frames are freed in Collect, once no routine is running.
 */
#include "engine/sched/RoutineRunner.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Time.h"

namespace {
// Absorbs float rounding so that ten steps of 0.1 s make one second.
constexpr float kTimeEpsilon = 1e-5f;

struct RunnerState {
    std::vector<std::unique_ptr<RoutineEntry>> entries;
    RoutineEntry* running = nullptr;
    int nextId = 1;
};
RunnerState& State() {
    static RunnerState state;
    return state;
}

// An entry started with a null owner has no token, so it counts as gone and does not outlive the
// first Collect.
bool OwnerGone(const RoutineEntry& e) { return !e.ownerLife || !e.ownerLife->target; }

// Frees the frames of finished and stopped routines. Never runs while a routine is running.
void Collect() {
    RunnerState& s = State();
    if (s.running) return;
    // The first failure is held until the erase is complete; throwing inside the predicate would
    // leave the list half compacted.
    std::exception_ptr failure;
    std::erase_if(s.entries, [&](std::unique_ptr<RoutineEntry>& e) {
        bool finished = e->root.promise().done;
        if (!finished && !e->stopped && !OwnerGone(*e)) return false;
        if (finished && e->root.promise().exception && !failure) failure = e->root.promise().exception;
        e->root.destroy();
        return true;
    });
    if (failure) std::rethrow_exception(failure);
}
}   // namespace

RoutineEntry* RoutineRunner::Running() { return State().running; }

void RoutineRunner::Resume(RoutineEntry& entry) {
    RunnerState& s = State();
    // A routine may start another one, so the outer entry has to be restored afterwards.
    RoutineEntry* previous = s.running;
    s.running = &entry;
    // Cleared before the resume, because the resumed code records its next wait here.
    entry.wait = {};
    entry.current.resume();
    s.running = previous;
}

int RoutineRunner::Start(Component* owner, Routine routine) {
    if (!routine.Valid()) return 0;
    RunnerState& s = State();
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = s.nextId++;
    entry->owner = owner;
    entry->ownerLife = owner ? owner->LifeTokenOf() : nullptr;
    entry->root = routine.Release();
    entry->current = entry->root;
    // Stays valid if the routine starts others: a growing vector moves the unique_ptrs, not the
    // entries.
    RoutineEntry* raw = entry.get();
    s.entries.push_back(std::move(entry));
    // A routine runs up to its first wait at once.
    Resume(*raw);
    // Read before Collect, which may free the entry.
    int id = raw->id;
    Collect();
    return id;
}

void RoutineRunner::Stop(int id) {
    for (auto& e : State().entries)
        if (e->id == id) e->stopped = true;
}

void RoutineRunner::StopAll(const Component* owner) {
    for (auto& e : State().entries)
        if (e->owner == owner) e->stopped = true;
}

bool RoutineRunner::IsRunning(int id) {
    for (auto& e : State().entries)
        if (e->id == id) return !e->stopped && !e->root.promise().done && !OwnerGone(*e);
    return false;
}

void RoutineRunner::Tick(float deltaTime, float unscaledDeltaTime) {
    RunnerState& s = State();
    // Routines started during the pass have already run to their first wait and are left for the
    // next tick.
    size_t count = s.entries.size();
    for (size_t i = 0; i < count && i < s.entries.size(); ++i) {
        RoutineEntry& e = *s.entries[i];
        if (e.stopped || OwnerGone(e) || e.root.promise().done) continue;
        RoutineWait& w = e.wait;
        if (w.kind == Routine::WaitKind::Child || w.kind == Routine::WaitKind::EndOfFrame) continue;
        if (w.kind != Routine::WaitKind::None && Time::frameCount <= w.frame) continue;
        bool ready = false;
        switch (w.kind) {
            case Routine::WaitKind::None:
            case Routine::WaitKind::Frame: ready = true; break;
            // With 0.5 s left and steps of 0.2 s this gives 0.3, 0.1 and -0.1, so the third step
            // resumes.
            case Routine::WaitKind::Seconds: ready = (w.remaining -= deltaTime) <= kTimeEpsilon; break;
            case Routine::WaitKind::RealSeconds: ready = (w.remaining -= unscaledDeltaTime) <= kTimeEpsilon; break;
            case Routine::WaitKind::Until: ready = w.condition(); break;
            default: break;
        }
        if (ready) Resume(e);
    }
    Collect();
}

void RoutineRunner::TickEndOfFrame() {
    RunnerState& s = State();
    size_t count = s.entries.size();
    for (size_t i = 0; i < count && i < s.entries.size(); ++i) {
        RoutineEntry& e = *s.entries[i];
        if (e.stopped || OwnerGone(e) || e.root.promise().done) continue;
        // No frame check here: a wait recorded earlier in the same frame may end now.
        if (e.wait.kind == Routine::WaitKind::EndOfFrame) Resume(e);
    }
    Collect();
}

void RoutineRunner::Clear() {
    for (auto& e : State().entries) e->root.destroy();
    State().entries.clear();
}

size_t RoutineRunner::Count() { return State().entries.size(); }
