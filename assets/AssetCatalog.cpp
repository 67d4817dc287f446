/*
 * Passes control to each asset group's own registration function in turn, models first, then
 * pictures, then sounds. It keeps no state and looks at no result, so a new group needs both its
 * include and its call here.
 */
#include "assets/AssetCatalog.h"

#include "assets/models/AdDogModel.h"
#include "assets/models/BunnyModels.h"
#include "assets/models/EffectTemplates.h"
#include "assets/models/EnvironmentModels.h"
#include "assets/models/FarmModels.h"
#include "assets/models/FoodModels.h"
#include "assets/models/ObjectModels.h"
#include "assets/models/StudioTemplates.h"
#include "assets/pictures/LoadingPictures.h"
#include "assets/pictures/UiPictures.h"
#include "assets/sounds/SoundCatalog.h"

void RegisterGameAssets() {
    EnvironmentModels::Register();
    FarmModels::Register();
    FoodModels::Register();
    ObjectModels::Register();
    BunnyModels::Register();
    EffectTemplates::Register();
    StudioTemplates::Register();
    AdDogModel::Register();
    UiPictures::Register();
    LoadingPictures::Register();
    RegisterGameSounds();
}
