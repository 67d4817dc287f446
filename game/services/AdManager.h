#pragma once
// The rewarded video ads: keeps one ad loaded, plays it on request and runs the caller's reward
// action on the main thread once the ad service has reported the reward (never when no reward
// was earned). Callers offer an ad only while IsLoaded() holds.
//
// Every event of the ad service reaches the main thread through the service's queue, taken once
// a frame. A reward is paid once per showing, however often the service reports it, and only
// while the game has the focus: a reward that came while the game was in the background is
// paid on the first frame back. A load that failed is tried again later (waiting longer each
// time, and at once when the game gets the focus back); a showing that failed loads a new ad.
//
// The class-level calls forward to the single instance; with no instance in the scene nothing
// is loaded and Show does nothing.
#include <functional>
#include <string>

#include "engine/core/SingletonComponent.h"

struct RewardedAdEvent;

class AdManager : public SingletonComponent<AdManager> {
public:
    static constexpr float RETRY_FIRST_SECONDS = 10.0f;   // after a failed load; doubled each time
    static constexpr float RETRY_MAX_SECONDS = 300.0f;

    static bool IsLoaded();
    static void Show(std::function<void()> callback);
    // As Show, but when the reward comes the action runs only if stillOwed() holds then (the
    // dialog it pays into is still open, the bonus still unpaid); otherwise the ad counts as
    // watched and nothing is paid.
    static void Show(std::function<void()> callback, std::function<bool()> stillOwed);

    // The scene's manager, on an object of its own, and the ad offer dialog.
    static AdManager* Build();

    bool IsShowing() const { return _showing; }
    float RetryDelay() const { return _retryDelay; }

protected:
    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    void CreateAndLoadRewardedAd();
    void Handle(const RewardedAdEvent& event);
    void Callback();

    std::function<void()> _callback;
    std::function<bool()> _stillOwed;
    bool _isRewarded = false;            // the reward of this showing came and waits to be paid
    bool _rewardedThisShowing = false;   // a second report of it is ignored
    bool _loaded = false;
    bool _loading = false;
    bool _showing = false;
    bool _hasFocus = true;
    float _retryDelay = RETRY_FIRST_SECONDS;
};
