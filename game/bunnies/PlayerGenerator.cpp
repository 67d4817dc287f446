#include "game/bunnies/PlayerGenerator.h"

void PlayerGenerator::Create(int) {}

void PlayerGenerator::DestroyPlayer(int) {}
