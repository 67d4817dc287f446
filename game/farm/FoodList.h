#pragma once
// The preview set of the nineteen foods: each food model turning slowly before its own camera,
// far below the island, filmed into a picture that the food carousel, the farm details and the
// food button show. Only the foods whose picture is on screen are filmed.
#include "engine/core/SingletonComponent.h"

class Camera;
class SceneObject;

class FoodList : public SingletonComponent<FoodList> {
public:
    static constexpr int FOOD_NUM = 19;

    // The camera filming food k, and the food model; null outside 0..18.
    Camera* GetCamera(int k);
    SceneObject* GetPlayer(int k);
    // The picture (render target) food k is filmed into; 0 outside 0..18.
    int GetTexture(int k);
    // Food k faces the viewer again; all of them; all turn again from the front; all stop.
    void Reset(int k);
    void ResetAll();
    void RotateAll();
    void KillAll();
};
