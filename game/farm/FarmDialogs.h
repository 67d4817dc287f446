#pragma once
// The farm world's dialogs, built once with the farm scene under the dialog container (each
// named after its class) and reused.
#include <functional>

#include "game/ui/DialogKit.h"

namespace FarmDialogs {
// The develop dialog (farm or clearing) and the two placement banners (new farm, moving).
void BuildPlacement();
// The farm's details with level-up and browsing, and the move and remove confirmations.
void BuildFarmDetail();
// The food choice of a new farm with its carousel, the food's own detail, and the preview set
// the food pictures are filmed from.
void BuildFoodChoice();
// The clearing dialogs and the long-press picker of the select cubes.
void BuildClearing();
// The object dialog with its preview set, and the object placement and move dialogs.
void BuildObjects();
// Yes / no buttons under the shell's title, which becomes the question; gives the question.
Text* Confirm(const DialogKit::Shell& shell, const char* yesKey, const char* yesSprite, std::function<void()> yes,
              std::function<void()> no);
// All of them.
inline void Build() {
    BuildPlacement();
    BuildFarmDetail();
    BuildFoodChoice();
    BuildClearing();
    BuildObjects();
}
}   // namespace FarmDialogs
