#pragma once
// Timed sequences as C++20 coroutines. A routine is started by a component and stops when its
// owner is disabled or destroyed:
//
//   Routine Ball::Bounce() {
//       co_await WaitSeconds{0.5f};
//       co_await WaitUntil{[this] { return _landed; }};
//       co_await Land();        // a nested routine runs to its end first
//   }
#include <coroutine>
#include <exception>
#include <functional>

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class WaitKind { None, Frame, Seconds, RealSeconds, Until, EndOfFrame, Child };

    struct promise_type {
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }

        std::coroutine_handle<> continuation;   // the routine waiting for this one
        std::exception_ptr exception;
        bool done = false;
    };

    Routine() = default;
    explicit Routine(Handle h) : _handle(h) {}
    Routine(Routine&& other) noexcept : _handle(other._handle) { other._handle = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool Valid() const { return bool(_handle); }
    bool Done() const { return !_handle || _handle.promise().done; }
    Handle Release() {
        Handle h = _handle;
        _handle = {};
        return h;
    }

    // Awaiting a routine runs it as a child; the parent continues when it ends.
    bool await_ready() const noexcept { return !_handle || _handle.promise().done; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent);
    void await_resume();

private:
    Handle _handle;
};

// What the current step of a running routine waits for (filled by the awaitables below).
struct RoutineWait {
    Routine::WaitKind kind = Routine::WaitKind::None;
    float remaining = 0;               // Seconds / RealSeconds
    std::function<bool()> condition;   // Until
    long long frame = 0;               // Frame: resume on a later frame than this
};

// The awaitables. They are only valid inside a routine started by a component.
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const;
    void await_resume() const noexcept {}
};
struct WaitSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const;
    void await_resume() const noexcept {}
};
struct WaitFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const;
    void await_resume() const noexcept {}
};
struct WaitEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const;
    void await_resume() const noexcept {}
};
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(std::coroutine_handle<>) const;
    void await_resume() const noexcept {}
};
struct WaitWhile {
    std::function<bool()> condition;
    bool await_ready() const { return !condition(); }
    void await_suspend(std::coroutine_handle<>) const;
    void await_resume() const noexcept {}
};
