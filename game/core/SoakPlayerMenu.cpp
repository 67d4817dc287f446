// The soak player in the menu: the daily missions, the achievements and the settings.
#include "engine/app/MainLoop.h"
#include "game/core/SoakPlayer.h"
#include "game/core/SoakScreen.h"

using namespace SoakScreen;

std::string SoakPlayer::Missions(MainLoop& loop) { return Missed(loop, "missions", "not built yet"); }

std::string SoakPlayer::Achievements(MainLoop& loop) { return Missed(loop, "achievements", "not built yet"); }

std::string SoakPlayer::Settings(MainLoop& loop) { return Missed(loop, "settings", "not built yet"); }
