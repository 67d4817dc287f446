#pragma once
// The card's bunny: a copy of the kind's model far below the island, turning before its own
// camera, filmed into the picture the card shows.
#include "engine/core/Component.h"
#include "game/ui/PreviewStudio.h"

class Camera;

class OpeningCharaList : public Component {
public:
    // Builds the card model of bunny kind `type` and the camera that films it.
    void Create(int type);
    Camera* GetCamera() const { return _studio.GetCamera(0); }
    int GetTexture() const { return _studio.GetTexture(0); }
    SceneObject* GetModel() const { return _studio.GetModel(0); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    PreviewStudio _studio{1};
};
