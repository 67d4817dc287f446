/*
 * Holds delayed and repeating calls in one flat list and counts them down in Tick. Cancelling only
 * marks an entry, and Tick erases the marked ones and those whose owner died after its loop, so a
 * call may cancel itself or others while the loop is on its way.
 */
#include "engine/sched/ScheduledCalls.h"

#include <algorithm>
#include <vector>

#include "engine/core/Component.h"

namespace {
struct Call {
    const Component* owner;
    std::shared_ptr<LifeToken> ownerLife;
    std::string name;
    float remaining;
    float repeat;
    std::function<void()> call;
    bool cancelled = false;
};
std::vector<Call>& Calls() {
    static std::vector<Call> calls;
    return calls;
}
bool Gone(const Call& c) { return c.cancelled || !c.ownerLife || !c.ownerLife->target; }
}   // namespace

void ScheduledCalls::Schedule(Component* owner, std::string name, float delaySeconds, std::function<void()> call,
                              float repeatSeconds) {
    // The owner must not be null. A name already in use gets a second entry, and Cancel marks
    // both.
    Calls().push_back({owner, owner->LifeTokenOf(), std::move(name), delaySeconds, repeatSeconds, std::move(call)});
}

void ScheduledCalls::Cancel(const Component* owner, const std::string& name) {
    for (auto& c : Calls())
        if (c.owner == owner && c.name == name) c.cancelled = true;
}

void ScheduledCalls::CancelAll(const Component* owner) {
    for (auto& c : Calls())
        if (c.owner == owner) c.cancelled = true;
}

bool ScheduledCalls::IsScheduled(const Component* owner, const std::string& name) {
    for (auto& c : Calls())
        if (c.owner == owner && c.name == name && !Gone(c)) return true;
    return false;
}

void ScheduledCalls::Tick(float deltaTime) {
    auto& calls = Calls();
    size_t count = calls.size();
    for (size_t i = 0; i < count; ++i) {
        if (Gone(calls[i])) continue;
        calls[i].remaining -= deltaTime;
        if (calls[i].remaining > 1e-5f) continue;   // float rounding of many small steps
        std::function<void()> fn = calls[i].call;   // the call may schedule more and grow the list
        // Adding the period keeps the overshoot: at -0.2 with a period of 1 the next run is 0.8 s
        // away. One tick runs an entry at most once.
        if (calls[i].repeat > 0) calls[i].remaining += calls[i].repeat;
        else calls[i].cancelled = true;
        fn();
    }
    std::erase_if(calls, Gone);
}

void ScheduledCalls::Clear() { Calls().clear(); }
