#pragma once
// Rewarded video ads: one ad loaded ahead, played on request, a reward reported when it was
// watched to its end. The service in use is owned here and starts as the recording twin
// (RecordingRewardedAds), which scripts and tests drive; the windowed program sets the desktop's
// test advertisement (TestAdService) at start-up with SetDevice.
//
// A service may report from any thread (a phone's ad library does; the desktop's loads on a
// worker thread): its events wait in a queue, oldest first, until the main thread takes them.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class RecordingRewardedAds;

struct RewardedAdEvent {
    enum class Type { Loaded, FailedToLoad, Opening, FailedToShow, Rewarded, Closed };
    Type type = Type::Loaded;
    std::string message;   // why a load or a show failed
    double amount = 0;     // the reward's amount and kind
    std::string rewardType;

    static const char* Name(Type type);
};

class RewardedAdService {
public:
    virtual ~RewardedAdService() = default;
    // Once, before the first load.
    virtual void Initialize() {}
    // Starts loading one ad of the unit; reports Loaded or FailedToLoad.
    virtual void Load(const std::string& unitId) = 0;
    // Plays the loaded ad: Opening, then Rewarded when it was watched to its end, then Closed;
    // FailedToShow when none can play. Either way nothing is loaded afterwards.
    virtual void Show() = 0;

    // Any thread.
    void Report(RewardedAdEvent event);
    // The events reported since the last call, oldest first; main thread.
    std::vector<RewardedAdEvent> TakeEvents();

private:
    std::mutex _mutex;
    std::vector<RewardedAdEvent> _events;
};

class RewardedAds {
public:
    // The service in use.
    static RewardedAdService& Device();
    // Sets the service in use; null puts a fresh recording twin in place.
    static void SetDevice(std::unique_ptr<RewardedAdService> device);
    // The service in use when it is the recording twin; else null.
    static RecordingRewardedAds* Recording();
    // A fresh recording twin (one of the engine's global resets).
    static void Reset() { SetDevice(nullptr); }
};
