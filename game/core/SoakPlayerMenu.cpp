// The soak player in the menu: the daily missions, the achievements and the settings. A claim is
// a tap on the row at the centre of the list; it pays what the row promised, once, and the save
// file knows it at once. A setting is one press; the record and the file hold it at once.
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/app/MainLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "game/core/Config.h"
#include "game/core/DeviceTimeChecker.h"
#include "game/core/GameManager.h"
#include "game/core/Localize.h"
#include "game/core/SoakPlayer.h"
#include "game/core/SoakScreen.h"
#include "game/menu/AchivementModal.h"
#include "game/menu/DailyMissionModal.h"
#include "game/menu/MenuModal.h"
#include "game/menu/ScreenLockButton.h"
#include "game/persistence/DataBank.h"
#include "game/persistence/SaveFileError.h"
#include "game/progress/PlayerData.h"
#include "game/ui/DialogKit.h"
#include "game/ui/LocalizedText.h"

using namespace SoakScreen;

namespace {
// The record the save file holds now; null (and why) when it does not read.
std::shared_ptr<PlayerData> SavedRecord(std::string& why) {
    const std::string path = DataBank::Open().SaveFilePath("player");
    try {
        return DataBank::ReadFile<PlayerData>(path);
    } catch (const SaveFileError& e) {
        why = e.what();
        return nullptr;
    }
}

std::string DayText(int yyyymmdd) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", yyyymmdd / 10000 % 10000, yyyymmdd / 100 % 100, yyyymmdd % 100);
    return text;
}

const std::string& InLanguage(const LocalizeParam& row, int lang) {
    if (lang == Localize::LANG_JAPANESE) return row.ja;
    return lang == Localize::LANG_CHINESE_TRADITIONAL ? row.zhtw : row.en;
}

// The first label on screen that shows a key of the table in place of its text, or nothing
// where the table has one; "" when none.
std::string LabelWithoutText(int lang) {
    std::unordered_map<std::string, const LocalizeParam*> rows;
    for (const LocalizeParam& row : GameManager::Tables().localize._param) rows.emplace(row.key, &row);
    std::vector<Text*> labels;
    for (Scene* scene : {&SceneManager::GetActiveScene(), &SceneManager::PersistentScene()})
        for (const auto& root : scene->Roots()) root->GetComponentsInChildren<Text>(labels);
    for (Text* label : labels) {
        const auto* bound = label->GetComponent<LocalizedText>();
        auto it = rows.find(bound ? bound->key : label->text);
        if (it == rows.end()) continue;
        const std::string& text = InLanguage(*it->second, lang);
        if (bound && label->text.empty() && !text.empty())
            return label->gameObject()->GetName() + " shows nothing for " + bound->key;
        if (label->text == it->second->key && text != it->second->key)
            return label->gameObject()->GetName() + " shows the key " + it->second->key;
    }
    return "";
}
}   // namespace

std::string SoakPlayer::Closed(MainLoop& loop, const std::string& kind) {
    const std::string detail = _detail;
    CloseDialogs(loop);
    _detail = detail;
    return kind;
}

bool SoakPlayer::OpenFromBase(MainLoop& loop, const char* button, const char* dialog) {
    // The fever hides the main screen's buttons while it runs.
    if (PlayerData::Instance()->IsFeverTime()) {
        _detail = "the fever runs";
        return false;
    }
    // A dialog of its own may come up over it (the away card on a return): then once more.
    for (int tries = 0; tries < 2; ++tries) {
        // Hidden with the UI switch or by the stand view: the island's own screen first.
        if (!Touchable(SceneObject::Find(button)) && !ShowIsland(loop)) {
            _detail = "the island's screen did not come back: " + _detail;
            return false;
        }
        if (!PressNamed(loop, button, 0.6f)) {
            _detail = std::string(button) + " is not on screen";
            return false;
        }
        if (Shown(dialog)) return true;
        _detail = std::string(button) + " pressed, open: [" + OpenDialogs() + "]";
    }
    return false;
}

bool SoakPlayer::CentreRow(MainLoop& loop, ScrollList* list, int index) {
    auto settled = [list, index] { return list->GetNearestItemIndex() == index && !list->IsMoving(); };
    for (int tries = 0; tries < 12 && !settled(); ++tries) {
        // Still gliding onto it: a tap now would be a claim.
        if (list->GetNearestItemIndex() == index) {
            loop.RunUntil([list] { return !list->IsMoving(); }, 2.0f);
            continue;
        }
        SceneObject* row = list->GetShownItemByIndex(index);
        if (row && Touchable(row) && Chance(0.7)) {
            // A tap on a row off the centre glides it there.
            Touch(loop, RectTransform::Of(row)->GetScreenCenter(), 0.0f);
            loop.RunSeconds(0.8f);
            continue;
        }
        // A swipe by one row towards it.
        if (!SwipeOneRow(loop, list, index, 0.0f)) break;
        loop.RunSeconds(0.8f);
    }
    return settled();
}

bool SoakPlayer::TapCentred(MainLoop& loop, ScrollList* list, int index) {
    SceneObject* row = list->GetShownItemByIndex(index);
    if (list->GetNearestItemIndex() != index || list->IsMoving() || !Touchable(row)) return false;
    Touch(loop, RectTransform::Of(row)->GetScreenCenter(), 0.0f);
    return true;
}

std::string SoakPlayer::Missions(MainLoop& loop) {
    if (!OpenFromBase(loop, "missionButton", DailyMissionModal::NAME))
        return Missed(loop, "missions", "the missions did not open: " + _detail);
    auto* dialog = DialogKit::Find<DailyMissionModal>(DailyMissionModal::NAME);
    ScrollList* list = dialog->_loopListView;
    loop.RunSeconds(0.3f);   // the list starts on its first row
    PlayerData* record = PlayerData::Instance();
    std::vector<int> ready;
    for (int no = 0; no < DailyMissionModal::LIST_SIZE; ++no)
        if (record->CanReceiveDailyMission(no)) ready.push_back(no);
    // With nothing to collect the list is looked at anyway.
    const int index = ready.empty() ? Pick(DailyMissionModal::LIST_SIZE) : ready[size_t(Pick(int(ready.size())))];
    const std::string row = "mission " + std::to_string(index);
    if (!CentreRow(loop, list, index)) return Missed(loop, "missions", row + " never came to the centre");
    if (ready.empty()) return Missed(loop, "missions", "nothing to collect; looked at " + row);
    const std::string key = "mission " + DayText(record->_dailyMissionDate) + " " + std::to_string(index);
    const int64_t reward = PlayerData::GetDailyMissionRewardPrice(index);
    const bool trusted = _clockTrusted;

    int64_t gold = record->GetGold();
    if (!TapCentred(loop, list, index)) return Missed(loop, "missions", row + " did not catch the tap");
    AwaitClockChecks(loop);
    const int64_t paid = record->GetGold() - gold;
    _detail = row + (trusted ? ", clock trusted" : ", clock not trusted") + ": " + std::to_string(paid) + " gold";
    if (!Promise(paid == (trusted ? reward : 0), key + " pays " + std::to_string(trusted ? reward : 0) +
                                                     " gold once the clock check is done, paid " + std::to_string(paid)))
        return "missions";
    if (paid > 0) {
        if (!Promise(_ledger.FirstTime(key), key + " is paid once, paid again")) return "missions";
        std::string why;
        std::shared_ptr<PlayerData> saved = SavedRecord(why);
        if (!Promise(saved && !saved->CanReceiveDailyMission(index) && saved->GetGold() == record->GetGold(),
                     key + " is in the save file at once" + (saved ? "" : ": " + why)))
            return "missions";
        // Now and then the game dies right after the pay: the next start shows what was kept.
        if (Chance(1.0 / 6.0)) {
            _wantsKill = true;
            _detail += ", killed after the pay";
            return "missions";
        }
    }
    // A second tap on the same row pays nothing more (a failed check's message is put away first).
    PressIfShown(loop, InDialog(DeviceTimeCheckerModal::NAME, "OkButton"), 0.5f);
    gold = record->GetGold();
    if (TapCentred(loop, list, index)) {
        AwaitClockChecks(loop);
        const int64_t again = record->GetGold() - gold;
        Promise(again == 0, row + " tapped again pays nothing more, paid " + std::to_string(again));
    }
    return Closed(loop, "missions");
}

std::string SoakPlayer::Achievements(MainLoop& loop) {
    if (!OpenFromBase(loop, "missionButton", DailyMissionModal::NAME) ||
        !PressIfShown(loop, InDialog(DailyMissionModal::NAME, "AchivementTabButton"), 0.5f) ||
        !loop.RunUntil([] { return Shown(AchivementModal::NAME); }, 2.0f))
        return Missed(loop, "achievements", "the achievements did not open: " + _detail);
    auto* dialog = DialogKit::Find<AchivementModal>(AchivementModal::NAME);
    ScrollList* list = dialog->_loopListView;
    loop.RunSeconds(0.3f);
    PlayerData* record = PlayerData::Instance();
    std::vector<int> ready;
    for (int no = 0; no < PlayerData::GetAchivementSize(); ++no)
        if (record->CanReceiveAchivement(no)) ready.push_back(no);
    const int index = ready.empty() ? Pick(PlayerData::GetAchivementSize()) : ready[size_t(Pick(int(ready.size())))];
    const std::string row = "achievement " + std::to_string(index);
    if (!CentreRow(loop, list, index)) return Missed(loop, "achievements", row + " never came to the centre");
    if (ready.empty()) return Missed(loop, "achievements", "nothing to collect; looked at " + row);
    const int stage = record->GetAchivementLv(index) + 1;
    const std::string key = row + " " + std::to_string(stage);

    // The stage pays at the tap: no clock check stands between.
    int64_t gold = record->GetGold();
    if (!TapCentred(loop, list, index)) return Missed(loop, "achievements", row + " did not catch the tap");
    loop.RunFrames(2);
    const int64_t paid = record->GetGold() - gold;
    _detail = row + " stage " + std::to_string(stage) + ": " + std::to_string(paid) + " gold";
    if (!Promise(paid == Config::ACHIVEMENT_REWARD_PRICE && record->GetAchivementLv(index) == stage,
                 key + " pays " + std::to_string(Config::ACHIVEMENT_REWARD_PRICE) + " gold at the tap, paid " +
                     std::to_string(paid)) ||
        !Promise(_ledger.FirstTime(key), key + " is paid once, paid again"))
        return "achievements";
    std::string why;
    std::shared_ptr<PlayerData> saved = SavedRecord(why);
    if (!Promise(saved && saved->GetAchivementLv(index) == stage && saved->GetGold() == record->GetGold(),
                 key + " is in the save file at once" + (saved ? "" : ": " + why)))
        return "achievements";
    if (Chance(1.0 / 6.0)) {
        _wantsKill = true;
        _detail += ", killed after the pay";
        return "achievements";
    }
    // A second tap collects the next stage only when that one is reached too.
    const bool next = record->CanReceiveAchivement(index);
    gold = record->GetGold();
    if (TapCentred(loop, list, index)) {
        loop.RunFrames(2);
        const int64_t again = record->GetGold() - gold;
        if (next) {
            Promise(again == Config::ACHIVEMENT_REWARD_PRICE && _ledger.FirstTime(row + " " + std::to_string(stage + 1)),
                    row + " stage " + std::to_string(stage + 1) + " pays once at the next tap, paid " +
                        std::to_string(again));
            _detail += ", and the next stage";
        } else {
            Promise(again == 0, row + " tapped again pays nothing more, paid " + std::to_string(again));
        }
    }
    return Closed(loop, "achievements");
}

std::string SoakPlayer::Settings(MainLoop& loop) {
    if (!OpenFromBase(loop, "menuButton", MenuModal::NAME))
        return Missed(loop, "settings", "the menu did not open: " + _detail);
    PlayerData* record = PlayerData::Instance();
    const int lang = record->GetLang();
    // The game stays mostly in Japanese: away from it the language goes back more often than not.
    const bool language = lang == Localize::LANG_JAPANESE ? Chance(1.0 / 7.0) : Chance(0.5);
    // Each setting: its button, what the record holds of it (as text), and what a press makes of that.
    using Read = std::function<std::string(const PlayerData&)>;
    struct Setting {
        const char* button;
        Read value, next;
    };
    auto lock = [](bool portrait, bool left, bool right) {
        return std::string(portrait ? "P" : "-") + (left ? "L" : "-") + (right ? "R" : "-");
    };
    const Setting settings[] = {
        {"MenuBgmButton", [](const PlayerData& r) { return std::to_string(int(r.GetBgmVol())); },
         [](const PlayerData& r) { return std::to_string(MenuModal::NextVolume(r.GetBgmVol())); }},
        {"MenuSeButton", [](const PlayerData& r) { return std::to_string(int(r.GetSeVol())); },
         [](const PlayerData& r) { return std::to_string(MenuModal::NextVolume(r.GetSeVol())); }},
        {"MenuVoiceButton", [](const PlayerData& r) { return std::to_string(int(r.GetVoiceVol())); },
         [](const PlayerData& r) { return std::to_string(MenuModal::NextVolume(r.GetVoiceVol())); }},
        {"MenuQualityButton", [](const PlayerData& r) { return std::to_string(r.GetQualityLevel()); },
         [](const PlayerData& r) { return std::string(r.GetQualityLevel() == 1 ? "0" : "1"); }},
        {"MenuShownameButton", [](const PlayerData& r) { return std::string(r.IsShowName() ? "on" : "off"); },
         [](const PlayerData& r) { return std::string(r.IsShowName() ? "off" : "on"); }},
        // The lock follows the screen, which the main screen's own lock may have changed unrecorded.
        {"MenuScreenLockButton",
         [lock](const PlayerData& r) { return lock(r._screenPortrait, r._screenLeft, r._screenRight); },
         [lock](const PlayerData&) {
             const bool portrait = Screen::IsPortrait();
             return ScreenLockButton::IsFree() ? lock(portrait, !portrait, !portrait) : lock(true, true, true);
         }},
    };
    std::string button, expected;
    Read value;
    if (language) {
        int to = Localize::LANG_JAPANESE;
        if (lang == Localize::LANG_JAPANESE || Chance(0.25)) {
            const int others[] = {Localize::LANG_ENGLISH, Localize::LANG_CHINESE_TRADITIONAL};
            to = others[Pick(2)];
            if (to == lang) to = Localize::LANG_JAPANESE;
        }
        button = to == Localize::LANG_JAPANESE  ? "MenuJaButton"
                 : to == Localize::LANG_ENGLISH ? "MenuEnButton"
                                                : "MenuZhtwButton";
        value = [](const PlayerData& r) { return std::to_string(r._lang); };
        expected = std::to_string(to);
    } else {
        const Setting& s = settings[Pick(int(std::size(settings)))];
        button = s.button;
        value = s.value;
        expected = s.next(*record);
    }
    const std::string before = value(*record);
    const size_t missingBefore = GameManager::Tables().localize.MissingKeys().size();
    if (!PressNamed(loop, button.c_str(), 0.5f)) return Missed(loop, "settings", button + " was not there to press");
    const std::string now = value(*record);
    _detail = button + ": " + before + " to " + now;
    if (!Promise(now == expected, button + " makes the record " + expected + ", it holds " + now)) return "settings";
    std::string why;
    std::shared_ptr<PlayerData> saved = SavedRecord(why);
    if (!Promise(saved && value(*saved) == now,
                 button + " is in the save file at once: " + (saved ? value(*saved) : "the file does not read: " + why)))
        return "settings";
    if (language) {
        const std::string bad = LabelWithoutText(record->GetLang());
        const size_t missing = GameManager::Tables().localize.MissingKeys().size();
        if (!Promise(bad.empty() && missing == missingBefore,
                     "the language switch finds every text" +
                         (bad.empty() ? ": " + std::to_string(missing - missingBefore) + " keys missing" : ": " + bad)))
            return "settings";
    }
    return Closed(loop, "settings");
}
