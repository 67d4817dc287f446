#include "game/farm/FoodList.h"

#include <vector>

#include "engine/content/ModelSpawner.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Bounds.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextureStore.h"
#include "engine/tween/Tweens.h"
#include "game/core/GameManager.h"

namespace {
bool Valid(int k) { return k >= 0 && k < FoodList::FOOD_NUM; }

// The middle of everything the object draws, in world space.
glm::vec3 DrawnCenter(SceneObject* o) {
    std::vector<MeshRenderer*> parts;
    o->GetComponentsInChildren<MeshRenderer>(parts, true);
    Bounds all;
    bool any = false;
    for (MeshRenderer* r : parts) {
        if (!r->mesh) continue;
        Bounds b = Bounds{r->mesh->boundsMin, r->mesh->boundsMax}.Transformed(r->GetSceneObject()->WorldMatrix());
        if (any) all.Encapsulate(b);
        else all = b;
        any = true;
    }
    return any ? all.Center() : o->GetPosition();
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

glm::vec3 FoodList::FoodPosition(int k) { return {100.0f * float(k) - 576.0f, -6000.0f, 922.0f}; }
glm::vec3 FoodList::CameraPosition(int k) { return {100.0f * float(k) - 576.4f, -5994.0f, 895.0f}; }

void FoodList::Awake() {
    SceneObject* root = GetSceneObject();
    for (int i = 0; i < FOOD_NUM; ++i) {
        // The food hangs on a turntable at the studio's point, its middle on the turning axis
        // whatever its shape, so that it stays centred in its picture.
        SceneObject* turntable = SceneObject::Create(GameManager::GetFoodModelName(i).substr(4), root);
        turntable->SetPosition(FoodPosition(i));
        if (SceneObject* food = ModelSpawner::Spawn(GameManager::GetFoodModelName(i), turntable)) {
            OnlyTheLook(food);
            food->localScale *= 6.0f;
            food->localPosition = FoodPosition(i) - DrawnCenter(food);
        }
        Layers::SetLayerRecursively(turntable, "UI");
        _foods[size_t(i)] = turntable->GetHandle();
        SceneObject* eye = ModelSpawner::Spawn("ListUICamera", root);
        Camera* camera = eye ? eye->GetComponent<Camera>() : nullptr;
        if (!camera) continue;
        eye->SetPosition(CameraPosition(i));
        eye->LookAt(FoodPosition(i));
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
