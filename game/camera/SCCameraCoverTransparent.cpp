#include "game/camera/SCCameraCoverTransparent.h"

#include <algorithm>

#include <glm/glm.hpp>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

namespace {
bool Within(const SceneObject* object, const SceneObject* root) {
    for (; object; object = object->GetParent())
        if (object == root) return true;
    return false;
}

bool Holds(const std::vector<Handle<MeshRenderer>>& list, const MeshRenderer* renderer) {
    return std::any_of(list.begin(), list.end(), [renderer](const Handle<MeshRenderer>& h) { return h.Get() == renderer; });
}

void Drop(std::vector<Handle<MeshRenderer>>& list, const MeshRenderer* renderer) {
    std::erase_if(list, [renderer](const Handle<MeshRenderer>& h) { return h.Get() == renderer; });
}

Bounds BoundsOf(const std::vector<MeshRenderer*>& renderers) {
    Bounds box = renderers.front()->GetWorldBounds();
    for (MeshRenderer* r : renderers) box.Encapsulate(r->GetWorldBounds());
    return box;
}

// The part of the picture a box covers, in viewport units; reaching behind the camera it
// covers it all.
struct ScreenRect {
    glm::vec2 low{1e9f}, high{-1e9f};
    bool whole = false;
    bool Overlaps(const ScreenRect& o) const {
        return whole || o.whole || (low.x <= o.high.x && o.low.x <= high.x && low.y <= o.high.y && o.low.y <= high.y);
    }
};

ScreenRect OnScreen(const Camera& camera, const Bounds& box) {
    ScreenRect rect;
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner{(i & 1) ? box.max.x : box.min.x, (i & 2) ? box.max.y : box.min.y,
                               (i & 4) ? box.max.z : box.min.z};
        const glm::vec3 at = camera.WorldToViewportPoint(corner);
        if (at.z <= camera.nearClipPlane) rect.whole = true;
        rect.low = glm::min(rect.low, glm::vec2(at));
        rect.high = glm::max(rect.high, glm::vec2(at));
    }
    return rect;
}
}   // namespace

void SCCameraCoverTransparent::SetSubject(SceneObject* subject) {
    SCCameraCoverTransparent* cover = InstanceOrNull();
    if (!cover) return;
    cover->_subject = subject ? subject->GetHandle() : Handle<SceneObject>();
    if (!subject) cover->AllEnebled();
}

LayerMask SCCameraCoverTransparent::MaskOf(const std::vector<std::string>& names) {
    LayerMask mask = 0;
    for (const std::string& name : names) {
        const int layer = Layers::NameToLayer(name);
        if (layer >= 0) mask |= Layers::Bit(layer);   // an unknown name would otherwise wrap to the top bit
    }
    return mask;
}

void SCCameraCoverTransparent::Start() {
    _coverLayerNameList.push_back("Env");
    _coverLayerNameList.push_back("Player");
    _layerMask = MaskOf(_coverLayerNameList);
}

void SCCameraCoverTransparent::LateUpdate() {
    SceneObject* subject = _subject.Get();
    if (subject) Sweep(subject);
    else if (_hadSubject) AllEnebled();   // the subject went away (a bunny that left the island)
    _hadSubject = subject != nullptr;
    StepFades();
}

void SCCameraCoverTransparent::Sweep(SceneObject* subject) {
    SceneObject* self = GetSceneObject();
    const glm::vec3 eye = self->GetPosition();
    const float distance = glm::length(subject->GetPosition() - eye);
    const std::vector<RaycastHit> hits = Physics::BoxCastAll(eye, glm::vec3(_boxScale), self->Forward(),
                                                             glm::quat(1, 0, 0, 0), distance, _layerMask);
    _rendererHitsPrevs = _rendererHitsList;
    _rendererHitsList.clear();
    // Of what the box touches, only what stands nearer than the subject over the ground (the
    // camera looks down: a tall thing just behind it reaches nearer in depth, yet hides
    // nothing) and overlaps it in the picture hides it; the rest stays whole.
    const auto reach = [eye](const glm::vec3& p) { return glm::distance(glm::vec2(p.x, p.z), glm::vec2(eye.x, eye.z)); };
    const float subjectReach = reach(subject->GetPosition());
    std::vector<MeshRenderer*> renderers;
    subject->GetComponentsInChildren<MeshRenderer>(renderers);
    const Camera* camera = GetComponent<Camera>();
    const Bounds subjectBox = renderers.empty() ? Bounds{subject->GetPosition(), subject->GetPosition()}
                                                : BoundsOf(renderers);
    const ScreenRect subjectRect = camera ? OnScreen(*camera, subjectBox) : ScreenRect{};
    for (const RaycastHit& hit : hits) {
        SceneObject* object = hit.gameObject();
        if (!object || Within(object, subject)) continue;   // the followed bunny stays in view
        renderers.clear();
        object->GetComponentsInChildren<MeshRenderer>(renderers);
        if (renderers.empty()) continue;
        const Bounds box = BoundsOf(renderers);
        if (reach(box.ClosestPoint(eye)) > subjectReach) continue;
        if (camera && !OnScreen(*camera, box).Overlaps(subjectRect)) continue;
        Cover(object, renderers);
    }
    for (const Handle<MeshRenderer>& before : _rendererHitsPrevs)
        if (before && !Holds(_rendererHitsList, before.Get())) Uncover(before);
}

// The thing the box touched with all its parts: a tree's one mesh, a bunny's body pieces.
void SCCameraCoverTransparent::Cover(SceneObject* object, const std::vector<MeshRenderer*>& renderers) {
    for (MeshRenderer* r : renderers) {
        if (Holds(_rendererHitsList, r)) continue;
        if (!Holds(_rendererHitsPrevs, r))
            Log::Line("_hit.collider.gameObject.tag " + object->GetTag() + " name " + object->GetName());
        _rendererHitsList.push_back(r->GetHandle<MeshRenderer>());
        Drop(_returning, r);
    }
}

void SCCameraCoverTransparent::Uncover(const Handle<MeshRenderer>& renderer) {
    if (renderer && !Holds(_returning, renderer.Get())) _returning.push_back(renderer);
}

void SCCameraCoverTransparent::AllEnebled() {
    for (const Handle<MeshRenderer>& r : _rendererHitsList) Uncover(r);
    for (const Handle<MeshRenderer>& r : _rendererHitsPrevs) Uncover(r);
    _rendererHitsList.clear();
    _rendererHitsPrevs.clear();
}

void SCCameraCoverTransparent::StepFades() {
    // Real time, so that a paused or slowed game still clears the view.
    const float step = Time::unscaledDeltaTime / FADE_SECONDS;
    for (const Handle<MeshRenderer>& h : _rendererHitsList)
        if (MeshRenderer* r = h.Get()) r->fade = std::max(COVER_FADE, r->fade - step);
    std::erase_if(_returning, [step](const Handle<MeshRenderer>& h) {
        MeshRenderer* r = h.Get();
        if (!r) return true;
        r->fade = std::min(1.0f, r->fade + step);
        return r->fade >= 1.0f;
    });
}
