#include "game/farm/FoodList.h"

Camera* FoodList::GetCamera(int) { return nullptr; }
SceneObject* FoodList::GetPlayer(int) { return nullptr; }
int FoodList::GetTexture(int) { return 0; }
void FoodList::Reset(int) {}
void FoodList::ResetAll() {}
void FoodList::RotateAll() {}
void FoodList::KillAll() {}
