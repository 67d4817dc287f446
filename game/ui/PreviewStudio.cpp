/*
 * Keeps a fixed number of slots, each tying a turntable, its model, a camera and the picture
 * filmed by it. Build fills a slot, Rotate and RotateAll turn the tables, Remove empties one slot,
 * and Release stops the turns and gives back the pictures. Scene objects are held through handles,
 * so the getters ask the handle again on each call. A slot's texture and tween are the studio's
 * own to end: they must be removed or killed before the slot is overwritten.
 */
#include "game/ui/PreviewStudio.h"

#include "engine/content/ModelSpawner.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextureStore.h"
#include "engine/tween/Tweens.h"

namespace {
// A preview is only a picture: nothing on the copy runs but its look (and its animation when
// asked: a bunny shown hopping), and it neither casts nor takes the island's shadows.
void OnlyTheLook(SceneObject* o, bool animated) {
    // Renderers stay on without shadows, the two animation types are spared when animated is set,
    // and other components are disabled. The recursion treats the children the same way.
    for (const auto& c : o->Components()) {
        if (auto* r = dynamic_cast<MeshRenderer*>(c.get())) {
            r->castShadows = false;
            r->receiveShadows = false;
        } else if (!(animated && (dynamic_cast<Animator*>(c.get()) || dynamic_cast<AnimationPlayer*>(c.get())))) {
            c->SetEnabled(false);
        }
    }
    for (const auto& child : o->Children()) OnlyTheLook(child.get(), animated);
}
}   // namespace

PreviewStudio::PreviewStudio(int count) : _slots(size_t(count)) {}

void PreviewStudio::Release() {
    // Turntables and cameras are left standing here. Zeroing the texture keeps a second Release,
    // or a later Remove, from giving the same picture back twice.
    KillAll();
    for (Slot& s : _slots) {
        if (s.texture) TextureStore::Remove(s.texture);
        s.texture = 0;
    }
}

Bounds PreviewStudio::DrawnBounds(SceneObject* o) {
    std::vector<MeshRenderer*> parts;
    o->GetComponentsInChildren<MeshRenderer>(parts, true);
    Bounds all{o->GetPosition(), o->GetPosition()};
    bool any = false;
    for (MeshRenderer* r : parts) {
        if (!r->mesh) continue;
        Bounds b = Bounds{r->mesh->boundsMin, r->mesh->boundsMax}.Transformed(r->GetSceneObject()->WorldMatrix());
        // The first mesh replaces the starting box instead of joining it; otherwise the object's
        // own position would stretch the result.
        if (any) all.Encapsulate(b);
        else all = b;
        any = true;
    }
    return all;
}

SceneObject* PreviewStudio::Build(int i, SceneObject* root, const std::string& name, const Setup& setup) {
    if (!Valid(i)) return nullptr;
    // A slot built again keeps its picture, so whatever shows it shows the new model.
    const int texture = _slots[size_t(i)].texture;
    // Hidden from Remove, which would give the picture back, and put into the slot again once
    // Remove has cleared it.
    _slots[size_t(i)].texture = 0;
    Remove(i);
    Slot& slot = _slots[size_t(i)];
    slot.texture = texture;
    // The model hangs on a turntable at the studio's point, its middle on the turning axis
    // whatever its shape, so that it stays centred in its picture.
    SceneObject* table = SceneObject::Create(name, root);
    table->SetPosition(setup.table);
    SceneObject* model = ModelSpawner::Spawn(setup.model, table);
    if (model) {
        OnlyTheLook(model, setup.animated);
        float scale = setup.scale;
        if (setup.fitHeight > 0.0f) {
            // Measured at the template's own scale, which is multiplied next: a model 2 tall with
            // fitHeight 3 gets 1.5. fitHeight overrides setup.scale; a model that draws nothing
            // keeps its size.
            const float tall = DrawnBounds(model).Size().y;
            scale = tall > 0.0f ? setup.fitHeight / tall : 1.0f;
        }
        model->localScale *= scale;
        // Measured after scaling, because scaling moves the middle too. With the table at height
        // 10 and the box's centre at 10.8, the model goes to local height -0.8. This counts on a
        // table not yet turned and a model still at its origin.
        model->localPosition = setup.table - DrawnBounds(model).Center();
    }
    // Done after the spawn, so that the recursion reaches the model's parts as well.
    Layers::SetLayerRecursively(table, "UI");
    slot.table = table->GetHandle();
    slot.model = model ? model->GetHandle() : Handle<SceneObject>();

    SceneObject* eye = ModelSpawner::Spawn("ListUICamera", root);
    Camera* camera = eye ? eye->GetComponent<Camera>() : nullptr;
    // With nothing to film into it, a kept picture is given back too, and GetTexture then answers
    // 0.
    if (!camera) {
        if (slot.texture) TextureStore::Remove(slot.texture);
        slot.texture = 0;
        return model;
    }
    eye->SetPosition(setup.eye);
    eye->LookAt(setup.table);
    if (SceneObject* light = eye->FindChild("Spot Light")) light->SetActive(true);
    if (!slot.texture) slot.texture = TextureStore::AddRenderTarget(PICTURE_WIDTH, PICTURE_HEIGHT, true);
    camera->targetTexture = slot.texture;
    camera->renderOnlyWhenShown = true;
    slot.eye = eye->GetHandle();
    slot.camera = camera->GetHandle<Camera>();
    return model;
}

void PreviewStudio::Remove(int i) {
    if (!Valid(i)) return;
    Slot& slot = _slots[size_t(i)];
    // The turn is stopped before the table it moves is destroyed.
    slot.tween.Kill();
    slot.tween = Tween();
    if (SceneObject* table = slot.table.Get()) SceneObject::Destroy(table);
    if (SceneObject* eye = slot.eye.Get()) SceneObject::Destroy(eye);
    if (slot.texture) TextureStore::Remove(slot.texture);
    slot = Slot();
}

Camera* PreviewStudio::GetCamera(int i) const { return Valid(i) ? _slots[size_t(i)].camera.Get() : nullptr; }
SceneObject* PreviewStudio::GetTurntable(int i) const { return Valid(i) ? _slots[size_t(i)].table.Get() : nullptr; }
SceneObject* PreviewStudio::GetModel(int i) const { return Valid(i) ? _slots[size_t(i)].model.Get() : nullptr; }
int PreviewStudio::GetTexture(int i) const { return Valid(i) ? _slots[size_t(i)].texture : 0; }

void PreviewStudio::Reset(int i) {
    if (SceneObject* table = GetTurntable(i)) table->SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
}

void PreviewStudio::ResetAll() {
    for (int i = 0; i < Count(); ++i) Reset(i);
}

void PreviewStudio::Rotate(int i) {
    if (!Valid(i)) return;
    Slot& slot = _slots[size_t(i)];
    // The old turn has to end before the new one starts, or two tweens would move the same table.
    slot.tween.Kill();
    slot.tween = Tween();
    Reset(i);
    SceneObject* table = slot.table.Get();
    if (!table) return;
    // Each loop adds another 360 degrees at constant speed, so there is no pause or jump between
    // turns. It runs until Rotate, KillAll, Remove or Release kills it.
    slot.tween = Tweens::LocalRotate(table, {0.0f, 360.0f, 0.0f}, TURN_SECONDS, RotateMode::Add)
                     .SetEase(Ease::Linear)
                     .SetLoops(-1, LoopType::Incremental);
}

void PreviewStudio::RotateAll() {
    KillAll();
    for (int i = 0; i < Count(); ++i) Rotate(i);
}

void PreviewStudio::KillAll() {
    for (Slot& s : _slots) {
        s.tween.Kill();
        s.tween = Tween();
    }
}
