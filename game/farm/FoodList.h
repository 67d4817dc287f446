#pragma once
// The preview set of the nineteen foods: each food model turning slowly before its own camera,
// far below the island, filmed into a picture that the food carousel, the farm details and the
// food button show. Only the foods whose picture is on screen are filmed.
#include <glm/glm.hpp>

#include "engine/core/SingletonComponent.h"
#include "game/ui/PreviewStudio.h"

class Camera;
class SceneObject;

class FoodList : public SingletonComponent<FoodList> {
public:
    static constexpr int FOOD_NUM = 19;
    static constexpr int PICTURE_WIDTH = PreviewStudio::PICTURE_WIDTH, PICTURE_HEIGHT = PreviewStudio::PICTURE_HEIGHT;
    static constexpr float TURN_SECONDS = PreviewStudio::TURN_SECONDS;

    // The camera filming food k, and the food (the turntable holding its model); null outside 0..18.
    Camera* GetCamera(int k);
    SceneObject* GetPlayer(int k);
    // The picture (render target) food k is filmed into; 0 outside 0..18.
    int GetTexture(int k);
    // Food k faces the viewer again; all of them; all turn again from the front; all stop.
    void Reset(int k);
    void ResetAll();
    void RotateAll();
    void KillAll();

    // Where food k turns (its middle) and where its camera stands, far below the island and a
    // hundred apart, so that no camera sees a neighbour's food or light.
    static glm::vec3 FoodPosition(int k);
    static glm::vec3 CameraPosition(int k);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    PreviewStudio _studio{FOOD_NUM};
};
