#include "game/farm/FoodList.h"

#include "engine/content/ModelSpawner.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextureStore.h"
#include "engine/tween/Tweens.h"
#include "game/core/GameManager.h"

namespace {
bool Valid(int k) { return k >= 0 && k < FoodList::FOOD_NUM; }

// The foods' heights differ a little so that each sits in the middle of its picture.
float FoodHeight(int k) {
    switch (k) {
        case 15: return -6004.0f;
        case 1:
        case 5:
        case 8:
        case 12: return -6002.0f;
        default: return -6000.0f;
    }
}

// A preview is only a picture: nothing on the copy runs but its look (a food set out for the
// bunnies would fall and be eaten), and it neither casts nor takes the island's shadows.
void OnlyTheLook(SceneObject* o) {
    for (const auto& c : o->Components()) {
        if (auto* r = dynamic_cast<MeshRenderer*>(c.get())) {
            r->castShadows = false;
            r->receiveShadows = false;
        } else {
            c->SetEnabled(false);
        }
    }
    for (const auto& child : o->Children()) OnlyTheLook(child.get());
}
}   // namespace

glm::vec3 FoodList::FoodPosition(int k) { return {100.0f * float(k) - 576.0f, FoodHeight(k), 922.0f}; }
glm::vec3 FoodList::CameraPosition(int k) { return {100.0f * float(k) - 576.4f, -5994.0f, 895.0f}; }

void FoodList::Awake() {
    SceneObject* root = GetSceneObject();
    for (int i = 0; i < FOOD_NUM; ++i) {
        if (SceneObject* food = ModelSpawner::Spawn(GameManager::GetFoodModelName(i), root)) {
            OnlyTheLook(food);
            food->SetPosition(FoodPosition(i));
            food->localScale *= 6.0f;
            Layers::SetLayerRecursively(food, "UI");
            _foods[size_t(i)] = food->GetHandle();
        }
        SceneObject* eye = ModelSpawner::Spawn("ListUICamera", root);
        Camera* camera = eye ? eye->GetComponent<Camera>() : nullptr;
        if (!camera) continue;
        eye->SetPosition(CameraPosition(i));
        if (SceneObject* light = eye->FindChild("Spot Light")) light->SetActive(true);
        _textures[size_t(i)] = TextureStore::AddRenderTarget(PICTURE_WIDTH, PICTURE_HEIGHT, true);
        camera->targetTexture = _textures[size_t(i)];
        camera->renderOnlyWhenShown = true;
        _cameras[size_t(i)] = camera->GetHandle<Camera>();
    }
    RotateAll();
}

void FoodList::OnDestroy() {
    KillAll();
    for (int& texture : _textures) {
        if (texture) TextureStore::Remove(texture);
        texture = 0;
    }
}

Camera* FoodList::GetCamera(int k) { return Valid(k) ? _cameras[size_t(k)].Get() : nullptr; }
SceneObject* FoodList::GetPlayer(int k) { return Valid(k) ? _foods[size_t(k)].Get() : nullptr; }
int FoodList::GetTexture(int k) { return Valid(k) ? _textures[size_t(k)] : 0; }

void FoodList::Reset(int k) {
    if (SceneObject* food = GetPlayer(k)) food->SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
}

void FoodList::ResetAll() {
    for (int i = 0; i < FOOD_NUM; ++i) Reset(i);
}

void FoodList::RotateAll() {
    KillAll();
    for (int i = 0; i < FOOD_NUM; ++i) {
        Reset(i);
        SceneObject* food = GetPlayer(i);
        if (!food) continue;
        _tweens[size_t(i)] = Tweens::LocalRotate(food, {0.0f, 360.0f, 0.0f}, TURN_SECONDS, RotateMode::Add)
                                 .SetEase(Ease::Linear)
                                 .SetLoops(-1, LoopType::Incremental);
    }
}

void FoodList::KillAll() {
    for (Tween& t : _tweens) {
        t.Kill();
        t = Tween();
    }
}
