// The soak player at the login bonus: whether the purse grew by the day's present, once a day.
#include "engine/app/MainLoop.h"
#include "engine/platform/RecordingRewardedAds.h"
#include "engine/platform/RewardedAds.h"
#include "game/core/SoakPlayer.h"
#include "game/core/SoakScreen.h"
#include "game/progress/PlayerData.h"
#include "game/ui/DailyBonusModal.h"
#include "game/ui/DialogKit.h"

using namespace SoakScreen;

std::string SoakPlayer::LoginBonus(MainLoop& loop) {
    PlayerData* record = PlayerData::Instance();
    if (!record->CanReceiveLoginBonus()) return "login-bonus-missed";
    auto* card = DialogKit::Find<DailyBonusModal>(DailyBonusModal::NAME);
    if (!card) return "login-bonus-missed";
    // The card may be up already (it opens on its own at the start of a new day); else the gift box.
    if (!card->IsShown() && (!CloseDialogs(loop) || !PressNamed(loop, "boxButton", 1.0f)))
        return Missed(loop, "login-bonus", "no gift box to press");
    if (!card->IsShown()) return Missed(loop, "login-bonus", "the gift box opened no card");
    const int day = record->GetLoginBonusDay();
    const int64_t price = DailyBonusModal::GetPrice(day);
    const bool viaAd = Touchable(card->_adButton) && Chance(0.3);
    const int64_t gold = record->GetGold();
    if (!PressIfShown(loop, viaAd ? card->_adButton : card->_receiveButton, 0.0f))
        return Missed(loop, "login-bonus", "the card's buttons are covered");
    AwaitClockChecks(loop);
    bool watched = !viaAd;
    if (viaAd) {
        RecordingRewardedAds* ads = RewardedAds::Recording();
        if (ads) loop.RunUntil([ads] { return ads->IsShowing(); }, 3.0f);
        if (ads && ads->IsShowing()) {
            watched = Chance(0.8);
            Script(loop, "ad", watched ? "ad watch" : "ad close");
        } else {
            watched = false;
        }
        loop.RunFrames(3);
    }
    const int64_t paid = record->GetGold() - gold;
    const bool owed = _clockTrusted && watched;
    const int64_t due = owed ? price * (viaAd ? 2 : 1) : 0;
    std::string what = "day " + std::to_string(day + 1) + (viaAd ? watched ? " with the ad" : ", the ad skipped" : "") +
                       (_clockTrusted ? "" : ", the clock not trusted") + ": " + std::to_string(paid) + " gold";
    Promise(paid == due || (viaAd && !_clockTrusted && paid == 0),
            "the login bonus pays " + std::to_string(due) + " gold (" + what + ")");
    if (paid > 0) {
        Promise(_ledger.FirstTime("bonus " + std::to_string(record->_loginBonusDate)),
                "the login bonus of a UTC day is paid once (" + std::to_string(record->_loginBonusDate) +
                    " was paid before)");
        Promise(!record->CanReceiveLoginBonus(), "a paid login bonus is taken for the day");
        // Paid and saved at once: a kill now keeps it.
        _wantsKill = Chance(0.1);
    }
    loop.RunSeconds(1.5f);   // the stamp, and the card closing
    CloseDialogs(loop);
    _detail = what;
    if (_wantsKill) _detail += ", then killed";
    // "refused": nothing was owed and nothing paid (the clock not trusted, or the ad skipped).
    return paid > 0 ? "login-bonus" : owed ? "login-bonus-missed" : "login-bonus-refused";
}
