/*
 * Holds the one rewarded ad service in use and the queue in which its events wait. A service
 * pushes events through Report from whatever thread it runs on, and the main thread empties the
 * queue with TakeEvents; one mutex guards both ends. The queue belongs to the service, so
 * replacing the service drops the events nobody has taken.
 */
#include "engine/platform/RewardedAds.h"

#include "engine/core/Engine.h"
#include "engine/platform/RecordingRewardedAds.h"

namespace {
std::unique_ptr<RewardedAdService>& Installed() {
    static std::unique_ptr<RewardedAdService> device = std::make_unique<RecordingRewardedAds>();
    return device;
}
const Engine::GlobalReset ADS_RESET{&RewardedAds::Reset};
}   // namespace

const char* RewardedAdEvent::Name(Type type) {
    switch (type) {
        case Type::Loaded: return "loaded";
        case Type::FailedToLoad: return "failed to load";
        case Type::Opening: return "opening";
        case Type::FailedToShow: return "failed to show";
        case Type::Rewarded: return "rewarded";
        case Type::Closed: return "closed";
    }
    return "?";
}

void RewardedAdService::Report(RewardedAdEvent event) {
    std::lock_guard lock(_mutex);
    _events.push_back(std::move(event));
}

std::vector<RewardedAdEvent> RewardedAdService::TakeEvents() {
    std::vector<RewardedAdEvent> out;
    std::lock_guard lock(_mutex);
    // The swap hands over the whole queue and leaves an empty one, so each event is taken once.
    out.swap(_events);
    return out;
}

RewardedAdService& RewardedAds::Device() { return *Installed(); }

void RewardedAds::SetDevice(std::unique_ptr<RewardedAdService> device) {
    // The old service goes first: a worker thread of its own is joined before the new one starts.
    Installed().reset();
    Installed() = device ? std::move(device) : std::make_unique<RecordingRewardedAds>();
}

RecordingRewardedAds* RewardedAds::Recording() { return dynamic_cast<RecordingRewardedAds*>(Installed().get()); }
