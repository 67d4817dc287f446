#pragma once
// The clouds around the island drift round it: the object turns once every six minutes.
#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

class MoveSkyCloud : public Component {
public:
    static constexpr float TURN_SECONDS = 360.0f;

    // The ring of clouds over the sea, with this component on it.
    static SceneObject* BuildSky();

    const Tween& Turn() const { return _turn; }

    void Start() override;
    void OnDestroy() override;

private:
    Tween _turn;
};
