#pragma once
// The farm world's dialogs, built once with the farm scene under the dialog container (each
// named after its class) and reused.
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
// All of them.
inline void Build() {
    BuildPlacement();
    BuildFarmDetail();
    BuildFoodChoice();
    BuildClearing();
}
}   // namespace FarmDialogs
