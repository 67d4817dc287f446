#pragma once
// Puts the bunnies on the island: every owned kind that is out grazing when the island is
// loaded, and single kinds later (a visitor who joins, a kind let out from the roster).
#include "engine/core/SingletonComponent.h"

class SceneObject;

class PlayerGenerator : public SingletonComponent<PlayerGenerator> {
public:
    // One bunny of the kind, with its overlay; the caller makes sure the kind is not out yet.
    void Create(int type);
    // Takes the bunny of the kind (and its overlay) off the island; nothing when it is not out.
    void DestroyPlayer(int type);

    SceneObject* _charaUI = nullptr;   // where the bunny overlays go
};
