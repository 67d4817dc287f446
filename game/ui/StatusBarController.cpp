/*
 * Stores one mask to clear and one to add, then applies both to the window flags.
 */
#include "game/ui/StatusBarController.h"

void StatusBarController::Show() { ChangeFlags(FLAG_FULLSCREEN, FLAG_FORCE_NOT_FULLSCREEN); }

void StatusBarController::Hide() { ChangeFlags(FLAG_FORCE_NOT_FULLSCREEN, FLAG_FULLSCREEN); }

void StatusBarController::ChangeFlags(int clearFlag, int addFlag) {
    clearStatusBarFlag = clearFlag;
    addStatusBarFlag = addFlag;
    if (runOnUiThread) runOnUiThread(&StatusBarController::RunOnUiThread);
    else RunOnUiThread();
}

void StatusBarController::RunOnUiThread() {
    // Clearing comes first, so a bit named in both masks ends up set.
    windowFlags &= ~clearStatusBarFlag;
    windowFlags |= addStatusBarFlag;
}
