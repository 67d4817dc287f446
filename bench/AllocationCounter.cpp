#include "bench/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <new>

namespace {
// Each thread counts its own allocations with plain stores (no locked add on every new); Count()
// sums the threads that run and the ones that have ended.
struct ThreadCount {
    std::atomic<uint64_t> n{0};
    ThreadCount* next = nullptr;
};
enum class State : unsigned char { Unlisted, Listed, Ended };

constinit thread_local ThreadCount t_count;
constinit thread_local State t_state = State::Unlisted;

std::mutex& ListLock() {
    static std::mutex lock;
    return lock;
}
constinit ThreadCount* g_threads = nullptr;   // guarded by ListLock()
constinit std::atomic<uint64_t> g_ended{0};   // threads that have ended, and allocations after a thread's end

// Takes the thread off the list when it ends, keeping its count.
struct Unlist {
    ~Unlist() {
        std::lock_guard<std::mutex> hold(ListLock());
        for (ThreadCount** link = &g_threads; *link; link = &(*link)->next)
            if (*link == &t_count) {
                *link = t_count.next;
                break;
            }
        g_ended.fetch_add(t_count.n.load(std::memory_order_relaxed), std::memory_order_relaxed);
        t_state = State::Ended;
    }
};

void CountOne() {
    if (t_state == State::Listed) {
        t_count.n.store(t_count.n.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
        return;
    }
    if (t_state == State::Ended) {
        g_ended.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    {
        std::lock_guard<std::mutex> hold(ListLock());
        t_count.next = g_threads;
        g_threads = &t_count;
        t_state = State::Listed;
    }
    thread_local Unlist unlist;   // registered for the thread's end (that takes malloc, not new)
    (void)unlist;
    t_count.n.store(t_count.n.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

void* Allocate(std::size_t size) {
    CountOne();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    CountOne();
    std::size_t a = static_cast<std::size_t>(align);
    std::size_t rounded = (size + a - 1) / a * a;
    if (void* p = std::aligned_alloc(a, rounded ? rounded : a)) return p;
    throw std::bad_alloc();
}
}   // namespace

uint64_t AllocationCounter::Count() {
    std::lock_guard<std::mutex> hold(ListLock());
    uint64_t total = g_ended.load(std::memory_order_relaxed);
    for (const ThreadCount* t = g_threads; t; t = t->next) total += t->n.load(std::memory_order_relaxed);
    return total;
}

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
