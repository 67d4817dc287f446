/*
 * Makes the menu's three dialogs and links missions and achievements to each other, so that each
 * one's tab can open the other.
 */
#include "game/menu/MenuDialogs.h"

#include "game/menu/AchivementModal.h"
#include "game/menu/DailyMissionModal.h"
#include "game/menu/MenuModal.h"

namespace MenuDialogs {
void Build() {
    MenuModal::Build();
    DailyMissionModal* daily = DailyMissionModal::Build();
    AchivementModal* achivements = AchivementModal::Build();
    daily->_achivementModal = achivements;
    achivements->_dailyModal = daily;
}
}   // namespace MenuDialogs
