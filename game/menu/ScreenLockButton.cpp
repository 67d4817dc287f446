/*
 * Keeps the screen's rotation permissions, the player record's copy of them and the lock picture
 * in step. The screen's flags are the working state: IsFree reads them, and OnClick changes them,
 * copies them to the record, saves and redraws. ApplySaved goes the other way, from the record to
 * the screen, and does not touch the picture.
 */
#include "game/menu/ScreenLockButton.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/progress/PlayerData.h"
#include "game/services/AudioManager.h"
#include "game/ui/UiKit.h"

// Anything less than all three counts as locked, so the next press frees it.
bool ScreenLockButton::IsFree() {
    return Screen::autorotateToPortrait && Screen::autorotateToLandscapeLeft && Screen::autorotateToLandscapeRight;
}

void ScreenLockButton::ApplySaved() {
    const PlayerData& record = *PlayerData::Instance();
    // A record that allows nothing (never written by the lock) would leave no way to hold the
    // device: it frees the rotation instead.
    const bool any = record._screenPortrait || record._screenLeft || record._screenRight;
    // With only portrait saved, any is true and the flags become true, false, false.
    Screen::autorotateToPortrait = !any || record._screenPortrait;
    Screen::autorotateToLandscapeLeft = !any || record._screenLeft;
    Screen::autorotateToLandscapeRight = !any || record._screenRight;
}

void ScreenLockButton::Awake() {
    if (Button* button = GetComponent<Button>()) button->onClick.AddListener([this] { OnClick(); });
}

// The flags are static and can change while the button is hidden, so the picture is redrawn at
// each showing.
void ScreenLockButton::OnEnable() { ShowState(); }

void ScreenLockButton::ShowState() { UiKit::SetShown(_disableImage, !IsFree()); }

void ScreenLockButton::OnClick() {
    AudioManager::PlaySe("click", -1);
    const bool portrait = Screen::IsPortrait();
    Log::Line(std::string("ScreenLockButton ") + (portrait ? "portrait" : "landscape"));
    // Held upright while free, the screen keeps portrait and loses both landscapes; IsFree is then
    // false, so the next press takes the other branch.
    if (IsFree()) {
        Screen::autorotateToPortrait = portrait;
        Screen::autorotateToLandscapeLeft = !portrait;
        Screen::autorotateToLandscapeRight = !portrait;
    } else {
        Screen::autorotateToPortrait = true;
        Screen::autorotateToLandscapeLeft = true;
        Screen::autorotateToLandscapeRight = true;
    }
    PlayerData& record = *PlayerData::Instance();
    // Copied from the screen after either branch, so the record holds just what is in force.
    record._screenPortrait = Screen::autorotateToPortrait;
    record._screenLeft = Screen::autorotateToLandscapeLeft;
    record._screenRight = Screen::autorotateToLandscapeRight;
    record.Save();
    ShowState();
}
