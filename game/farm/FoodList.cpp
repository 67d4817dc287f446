/*
 * Builds one preview scene per food through _studio and forwards the calls for cameras, turntables
 * and textures to it.
 */
#include "game/farm/FoodList.h"

#include "engine/core/SceneObject.h"
#include "game/core/GameManager.h"

glm::vec3 FoodList::FoodPosition(int k) { return {100.0f * float(k) - 576.0f, -6000.0f, 922.0f}; }
// The eye keeps the same offset from each food: 0.4 less in x, 6 higher, 27 less in z. Food 3
// stands at x -276 and its eye at -276.4.
glm::vec3 FoodList::CameraPosition(int k) { return {100.0f * float(k) - 576.4f, -5994.0f, 895.0f}; }

void FoodList::Awake() {
    for (int i = 0; i < FOOD_NUM; ++i) {
        PreviewStudio::Setup setup;
        setup.model = GameManager::GetFoodModelName(i);
        setup.table = FoodPosition(i);
        setup.eye = CameraPosition(i);
        setup.scale = 6.0f;
        // Passes the model name without its first four characters; substr throws on a name shorter
        // than that.
        _studio.Build(i, GetSceneObject(), setup.model.substr(4), setup);
    }
    RotateAll();
}

void FoodList::OnDestroy() { _studio.Release(); }

Camera* FoodList::GetCamera(int k) { return _studio.GetCamera(k); }
SceneObject* FoodList::GetPlayer(int k) { return _studio.GetTurntable(k); }
int FoodList::GetTexture(int k) { return _studio.GetTexture(k); }
void FoodList::Reset(int k) { _studio.Reset(k); }
void FoodList::ResetAll() { _studio.ResetAll(); }
void FoodList::RotateAll() { _studio.RotateAll(); }
void FoodList::KillAll() { _studio.KillAll(); }
