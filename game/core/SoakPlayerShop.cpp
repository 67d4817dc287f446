// The soak player at the shop: what it buys, and whether the purse grew by what the screen said,
// once.
#include "engine/app/MainLoop.h"
#include "game/core/SoakPlayer.h"
#include "game/core/SoakScreen.h"

using namespace SoakScreen;

std::string SoakPlayer::Shop(MainLoop& loop) { return Missed(loop, "shop", "not built yet"); }
