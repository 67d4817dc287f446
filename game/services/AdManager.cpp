/*
 * Drives one rewarded ad at a time through load, showing and payment, with _loading, _loaded and
 * _showing as its state. Start asks for the first ad, Show hands a loaded one to the device, and
 * Update drains the device's events into Handle, which moves the flags and asks for the next ad. A
 * reward event only marks the reward as due; Update then pays it through Callback.
 */
#include "game/services/AdManager.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/RewardedAds.h"
#include "game/core/Config.h"
#include "game/progress/PlayerData.h"
#include "game/services/AdModal.h"
#include "game/services/AudioManager.h"

namespace {
constexpr const char* RETRY = "CreateAndLoadRewardedAd";

// The text starts with six decimals: 10 is "10.000000", loses its zeros down to "10." and then the
// point, while 0.5 ends as "0.5". The point stops the trimming, so the zero of 10 itself stays.
std::string Amount(double amount) {
    std::string text = std::to_string(amount);
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}
}   // namespace

AdManager* AdManager::Build() {
    AdModal::Build();
    return SceneObject::Create("AdManager")->AddComponent<AdManager>();
}

bool AdManager::IsLoaded() {
    AdManager* m = InstanceOrNull();
    return m && m->_loaded && !m->_showing;
}

void AdManager::Show(std::function<void()> callback) { Show(std::move(callback), {}); }

void AdManager::Show(std::function<void()> callback, std::function<bool()> stillOwed) {
    AdManager* m = InstanceOrNull();
    if (!m || !IsLoaded()) {
        Log::Line("AdManager: no ad is loaded; nothing is shown");
        return;
    }
    AudioManager::Pause();
    m->_isRewarded = false;
    m->_rewardedThisShowing = false;
    PlayerData::Instance()->ResetAdMovie();
    m->_callback = std::move(callback);
    m->_stillOwed = std::move(stillOwed);
    // The ad is used up by this showing. With _showing set, a focus change does not start a load
    // before Closed or FailedToShow clears it.
    m->_loaded = false;
    m->_showing = true;
    RewardedAds::Device().Show();
}

void AdManager::Start() {
    RewardedAds::Device().Initialize();
    CreateAndLoadRewardedAd();
}

void AdManager::CreateAndLoadRewardedAd() {
    // When this is called directly while a retry is pending, the retry is dropped so that it does
    // not fire later as well.
    Cancel(RETRY);
    if (_loaded || _loading) return;
    _loading = true;
    RewardedAds::Device().Load(Config::REWARD_AD_ID);
}

void AdManager::Update() {
    for (const RewardedAdEvent& event : RewardedAds::Device().TakeEvents()) Handle(event);
    if (_isRewarded && _hasFocus) {
        _isRewarded = false;
        Callback();
    }
}

void AdManager::Handle(const RewardedAdEvent& event) {
    using T = RewardedAdEvent::Type;
    switch (event.type) {
        case T::Loaded:
            Log::Line("HandleRewardedAdLoaded event received");
            _loading = false;
            _loaded = true;
            _retryDelay = RETRY_FIRST_SECONDS;
            break;
        case T::FailedToLoad:
            Log::Line("HandleRewardedAdFailedToLoad event received with message: " + event.message);
            _loading = false;
            _loaded = false;
            // The delay is used before it grows: the waits run 10, 20, 40, 80, 160 and then 300
            // seconds, as 320 is capped, until a load succeeds.
            Schedule(RETRY, _retryDelay, &AdManager::CreateAndLoadRewardedAd);
            _retryDelay = std::min(_retryDelay * 2.0f, RETRY_MAX_SECONDS);
            break;
        case T::Opening: Log::Line("HandleRewardedAdOpening event received"); break;
        case T::FailedToShow:
            Log::Line("HandleRewardedAdFailedToShow event received with message: " + event.message);
            AudioManager::UnPause();
            _showing = false;
            _callback = {};
            _stillOwed = {};
            _loaded = false;
            CreateAndLoadRewardedAd();
            break;
        case T::Rewarded:
            Log::Line("HandleRewardedAdRewarded event received for " + Amount(event.amount) + " " + event.rewardType);
            if (_callback && !_rewardedThisShowing) {
                _rewardedThisShowing = true;
                _isRewarded = true;
            }
            break;
        // The callbacks stay in place here, since a reward may still be waiting for the focus or
        // be reported after the close.
        case T::Closed:
            AudioManager::UnPause();
            _showing = false;
            CreateAndLoadRewardedAd();
            Log::Line("HandleRewardedAdClosed event received");
            break;
    }
}

void AdManager::Callback() {
    AudioManager::UnPause();
    PlayerData* record = PlayerData::Instance();
    record->AddShowAdNum();
    // Both members are emptied before the action runs, so an action that calls Show can store new
    // callbacks without having them wiped afterwards.
    std::function<void()> action = std::exchange(_callback, {});
    std::function<bool()> owed = std::exchange(_stillOwed, {});
    Log::Line("_callback reward action");
    if (owed && !owed()) Log::Line("AdManager: what the reward was for is gone; nothing is paid");
    else if (action) action();
    record->Save();
    Log::Line("_callback reward action");
}

void AdManager::OnApplicationFocus(bool hasFocus) {
    _hasFocus = hasFocus;
    // Back from the background: a load that failed is tried again at once.
    if (hasFocus && !_loaded && !_loading && !_showing) CreateAndLoadRewardedAd();
}
