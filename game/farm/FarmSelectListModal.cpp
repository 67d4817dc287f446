#include "game/farm/FarmSelectListModal.h"

void FarmSelectListModal::SetCanCreateTree() { _canCreateTree = true; }

void FarmSelectListModal::CloseCallBack() {}
