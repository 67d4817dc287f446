#include "game/farm/FarmDialogs.h"

void FarmDialogs::BuildPlacement() {}
void FarmDialogs::BuildFarmDetail() {}
