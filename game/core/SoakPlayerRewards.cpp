// The soak player at the login bonus: whether the purse grew by the day's present, once a day.
#include "engine/app/MainLoop.h"
#include "game/core/SoakPlayer.h"
#include "game/core/SoakScreen.h"

using namespace SoakScreen;

std::string SoakPlayer::LoginBonus(MainLoop& loop) { return Missed(loop, "login-bonus", "not built yet"); }
