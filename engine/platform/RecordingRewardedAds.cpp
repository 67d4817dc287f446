/*
 * Plays the ad's life by hand: Load, Show, then Watch or CloseEarly, reporting an event at each
 * step. A load serves one show.
 */
#include "engine/platform/RecordingRewardedAds.h"

#include "engine/core/Engine.h"

void RecordingRewardedAds::Load(const std::string& unitId) {
    ++_loads;
    _unitId = unitId;
    // The flag is used up by the first Load or Show that meets it.
    if (_failNext) {
        _failNext = false;
        _loaded = false;
        Report({RewardedAdEvent::Type::FailedToLoad, "no ad to fill the request", 0, ""});
        return;
    }
    _loaded = true;
    Report({RewardedAdEvent::Type::Loaded, "", 0, ""});
}

void RecordingRewardedAds::Show() {
    ++_shows;
    // A refused show uses up the load, but an ad already playing goes on and can still be ended.
    if (_failNext || !_loaded || _showing) {
        _failNext = false;
        _loaded = false;
        Report({RewardedAdEvent::Type::FailedToShow, _showing ? "an ad is playing" : "the ad cannot play", 0, ""});
        return;
    }
    _loaded = false;
    _showing = true;
    Report({RewardedAdEvent::Type::Opening, "", 0, ""});
    Engine::SendFocus(false);
}

bool RecordingRewardedAds::Watch() {
    if (!_showing) return false;
    End(true);
    return true;
}

bool RecordingRewardedAds::CloseEarly() {
    if (!_showing) return false;
    End(false);
    return true;
}

void RecordingRewardedAds::End(bool watched) {
    // Cleared before the reports, so a Show made in answer to them is not refused as already
    // playing.
    _showing = false;
    if (watched) Report({RewardedAdEvent::Type::Rewarded, "", 1, "reward"});
    Engine::SendFocus(true);
    Report({RewardedAdEvent::Type::Closed, "", 0, ""});
}
