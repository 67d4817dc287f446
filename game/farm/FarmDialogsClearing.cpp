#include "game/farm/FarmDialogs.h"

void FarmDialogs::BuildClearing() {}
