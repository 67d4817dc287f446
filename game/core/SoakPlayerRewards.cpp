// The soak player at the shop and the login bonus: what it buys and collects, and whether the
// purse grew by what the screen said, once.
#include "engine/app/MainLoop.h"
#include "game/core/SoakPlayer.h"
#include "game/core/SoakScreen.h"

using namespace SoakScreen;

std::string SoakPlayer::Shop(MainLoop& loop) { return Missed(loop, "shop", "not built yet"); }

std::string SoakPlayer::LoginBonus(MainLoop& loop) { return Missed(loop, "login-bonus", "not built yet"); }
