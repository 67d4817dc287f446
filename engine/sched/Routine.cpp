/*
 * Links the awaitables to the runner. A wait writes its kind and data into the entry of the
 * routine now running, and the runner's ticks read that entry to decide when to resume. Awaiting a
 * nested routine passes control straight into the child, and the child's end passes it straight
 * back, with no tick in between.
 */
#include "engine/sched/Routine.h"

#include <stdexcept>

#include "engine/core/Time.h"
#include "engine/sched/RoutineRunner.h"

namespace {
RoutineEntry& Current() {
    RoutineEntry* entry = RoutineRunner::Running();
    if (!entry) throw std::logic_error("a routine wait was used outside a running routine");
    return *entry;
}
void Wait(std::coroutine_handle<> h, RoutineWait wait) {
    RoutineEntry& entry = Current();
    // Tick skips a wait until the frame count has passed this stamp: one begun in frame 7 is first
    // looked at in frame 8.
    wait.frame = Time::frameCount;
    entry.current = h;
    entry.wait = std::move(wait);
}
}   // namespace

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
    h.promise().done = true;
    if (auto parent = h.promise().continuation) {
        // Tick never resumes an entry whose wait is Child, so that mark must go when the parent
        // takes over.
        if (RoutineEntry* entry = RoutineRunner::Running()) {
            entry->current = parent;
            entry->wait = {};
        }
        return parent;
    }
    return std::noop_coroutine();
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (_handle) _handle.destroy();
        _handle = other._handle;
        other._handle = {};
    }
    return *this;
}

Routine::~Routine() {
    if (_handle) _handle.destroy();
}

std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<> parent) {
    _handle.promise().continuation = parent;
    RoutineEntry& entry = Current();
    entry.current = _handle;
    entry.wait = {Routine::WaitKind::Child};
    return _handle;
}

void Routine::await_resume() {
    // Rethrown here, a child's failure surfaces at the parent's co_await.
    if (_handle && _handle.promise().exception) std::rethrow_exception(_handle.promise().exception);
}

void WaitSeconds::await_suspend(std::coroutine_handle<> h) const { Wait(h, {Routine::WaitKind::Seconds, seconds}); }
void WaitSecondsRealtime::await_suspend(std::coroutine_handle<> h) const {
    Wait(h, {Routine::WaitKind::RealSeconds, seconds});
}
void WaitFrame::await_suspend(std::coroutine_handle<> h) const { Wait(h, {Routine::WaitKind::Frame}); }
void WaitEndOfFrame::await_suspend(std::coroutine_handle<> h) const { Wait(h, {Routine::WaitKind::EndOfFrame}); }
void WaitUntil::await_suspend(std::coroutine_handle<> h) const { Wait(h, {Routine::WaitKind::Until, 0, condition}); }
void WaitWhile::await_suspend(std::coroutine_handle<> h) const {
    // The stored lambda keeps its own copy and negates it, so Tick needs no separate case for
    // WaitWhile.
    auto c = condition;
    Wait(h, {Routine::WaitKind::Until, 0, [c] { return !c(); }});
}
