#pragma once
// Puts the bunnies on the island: every owned kind that is out grazing when the island is
// loaded, and single kinds later (a visitor who joins, a kind let out from the roster).
#include <glm/glm.hpp>

#include "engine/core/SingletonComponent.h"

class SceneObject;
class Player;

class PlayerGenerator : public SingletonComponent<PlayerGenerator> {
public:
    static constexpr int KINDS = 20;
    static constexpr float BASE_OFFSET = -0.1f;   // the feet sink a little into the grass
    // Where the tutorial's bunny stands, and its facing.
    static constexpr glm::vec3 TUTORIAL_POSITION{26.0f, 0.02f, 24.2f};
    static constexpr float TUTORIAL_YAW = 190.0f;

    // One bunny of the kind, with its overlay; the caller makes sure the kind is not out yet.
    Player* Create(int type);
    // Takes the bunny of the kind (and its overlay) off the island; nothing when it is not out.
    void DestroyPlayer(int type);

    SceneObject* _charaUI = nullptr;   // where the bunny overlays go

protected:
    void Start() override;

private:
    SceneObject* _shelf = nullptr;   // inactive holder: a copy is made there, set up, then let out
};
