/*
 * Builds one filmed model per object kind when it awakes and scales each to fill its picture.
 * Building and filming are left to the shared PreviewStudio; this class supplies positions and
 * sizes and ties turning to the set being switched on or off.
 */
#include "game/farm/ObjList.h"

#include <algorithm>
#include <cmath>

#include "assets/models/ObjectModels.h"
#include "engine/core/SceneObject.h"

// Kinds stand 100 apart along x, from -576 for kind 0 to 624 for kind 12.
glm::vec3 ObjList::ObjPosition(int k) { return {100.0f * float(k) - 576.0f, -7002.0f, 922.0f}; }
// The same step as the objects, so each camera keeps its offset: 0.4 to the side, 8 above and 27
// in front.
glm::vec3 ObjList::CameraPosition(int k) { return {100.0f * float(k) - 576.4f, -6994.0f, 895.0f}; }

void ObjList::Show(bool shown) {
    if (ObjList* set = InstanceOrNull()) set->GetSceneObject()->SetActive(shown);
}

void ObjList::Awake() {
    for (int k = 0; k < OBJ_NUM; ++k) {
        PreviewStudio::Setup setup;
        setup.model = ObjectModels::PathOf(k);
        setup.table = ObjPosition(k);
        setup.eye = CameraPosition(k);
        SceneObject* model = _studio.Build(k, GetSceneObject(), setup.model.substr(4), setup);
        if (!model) continue;
        // Each object fills its picture whatever its shape: as wide as it turns, or as tall.
        const glm::vec3 size = PreviewStudio::DrawnBounds(model).Size();
        // The footprint's diagonal is the width swept in a full turn: 3 by 4 sweeps 5.
        const float across = std::sqrt(size.x * size.x + size.z * size.z);
        // Empty bounds would divide by zero below.
        if (across <= 0.0f || size.y <= 0.0f) continue;
        // The tighter limit wins: 5 across allows 0.78, 10 tall allows 0.52, so 0.52 is used.
        model->localScale *= std::min(SHOWN_WIDTH / across, SHOWN_HEIGHT / size.y);
        // Scaling can shift the middle, so the bounds are measured again before centring.
        model->localPosition += setup.table - PreviewStudio::DrawnBounds(model).Center();
    }
    _built = true;
}

void ObjList::OnEnable() {
    if (_built) RotateAll();
}

void ObjList::OnDisable() { KillAll(); }
void ObjList::OnDestroy() { _studio.Release(); }

Camera* ObjList::GetCamera(int k) { return _studio.GetCamera(k); }
int ObjList::GetTexture(int k) { return _studio.GetTexture(k); }
SceneObject* ObjList::GetModel(int k) { return _studio.GetModel(k); }
void ObjList::Reset(int k) { _studio.Reset(k); }
void ObjList::ResetAll() { _studio.ResetAll(); }
void ObjList::RotateAll() { _studio.RotateAll(); }
void ObjList::KillAll() { _studio.KillAll(); }
