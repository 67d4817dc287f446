#pragma once
// The rewarded ads' recording twin, in place wherever there is no window: it loads at once and
// plays an ad only as far as it is told (a script's "ad watch", "ad close" and "ad fail", or a
// test). Like a phone, it takes the focus from the program while an ad plays and gives it back
// when the ad closes. Main thread only.
#include <string>

#include "engine/platform/RewardedAds.h"

class RecordingRewardedAds : public RewardedAdService {
public:
    void Load(const std::string& unitId) override;
    void Show() override;

    // The ad playing is watched to its end: the reward, then the closing. False when none plays.
    bool Watch();
    // The ad playing is closed before its end: no reward. False when none plays.
    bool CloseEarly();
    // The next load or show fails.
    void FailNext() { _failNext = true; }

    bool IsLoaded() const { return _loaded; }
    bool IsShowing() const { return _showing; }
    int LoadCount() const { return _loads; }
    int ShowCount() const { return _shows; }
    const std::string& LastUnitId() const { return _unitId; }

private:
    void End(bool watched);
    bool _failNext = false;
    bool _loaded = false;
    bool _showing = false;
    int _loads = 0;
    int _shows = 0;
    std::string _unitId;
};
