#include "assets/AssetCatalog.h"

#include "assets/models/BunnyModels.h"
#include "assets/models/EnvironmentModels.h"
#include "assets/models/FarmModels.h"
#include "assets/models/FoodModels.h"
#include "assets/models/ObjectModels.h"
#include "assets/pictures/LoadingPictures.h"
#include "assets/pictures/UiPictures.h"

void RegisterGameAssets() {
    EnvironmentModels::Register();
    FarmModels::Register();
    FoodModels::Register();
    ObjectModels::Register();
    BunnyModels::Register();
    UiPictures::Register();
    LoadingPictures::Register();
}
