/*
 * Owns the one store in use and the event queue each store inherits. Stores add events with Report
 * under a mutex, and TakeEvents swaps the queue out under the same one.
 */
#include "engine/platform/Store.h"

#include "engine/core/Engine.h"
#include "engine/platform/SandboxStore.h"

namespace {
std::unique_ptr<StoreService>& Installed() {
    static std::unique_ptr<StoreService> device = std::make_unique<SandboxStore>();
    return device;
}
const Engine::GlobalReset STORE_RESET{&Store::Reset};
}   // namespace

const char* StoreEvent::Name(Type type) {
    switch (type) {
        case Type::Initialized: return "initialized";
        case Type::InitializeFailed: return "initialize failed";
        case Type::PurchaseDelivered: return "purchase delivered";
        case Type::PurchaseFailed: return "purchase failed";
    }
    return "?";
}

void StoreService::Report(StoreEvent event) {
    std::lock_guard lock(_mutex);
    _events.push_back(std::move(event));
}

std::vector<StoreEvent> StoreService::TakeEvents() {
    std::vector<StoreEvent> out;
    std::lock_guard lock(_mutex);
    out.swap(_events);
    return out;
}

StoreService& Store::Device() { return *Installed(); }

void Store::SetDevice(std::unique_ptr<StoreService> device) {
    // The old store goes with its untaken events, and a reference got from Device earlier is no
    // longer valid.
    Installed().reset();
    Installed() = device ? std::move(device) : std::make_unique<SandboxStore>();
}

// The cast gives null for a store of another kind.
SandboxStore* Store::Sandbox() { return dynamic_cast<SandboxStore*>(Installed().get()); }
