#include "game/services/AdManager.h"

bool AdManager::IsLoaded() { return false; }

void AdManager::Show(std::function<void()> /*callback*/) {}
