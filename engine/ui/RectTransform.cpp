#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace {
glm::vec2 Apply(const glm::mat3& m, glm::vec2 p) {
    glm::vec3 r = m * glm::vec3(p, 1.0f);
    return {r.x, r.y};
}
}   // namespace

RectTransform* RectTransform::Of(SceneObject* object) {
    if (!object) return nullptr;
    if (auto* rt = object->GetComponent<RectTransform>()) return rt;
    return object->AddComponent<RectTransform>();
}

RectTransform* RectTransform::Create(const std::string& name, SceneObject* parent) {
    SceneObject* o = SceneObject::Create(name, parent);
    if (parent) o->SetLayer(parent->GetLayer());
    return o->AddComponent<RectTransform>();
}

void RectTransform::Stretch() {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    anchoredPosition = {0.0f, 0.0f};
    sizeDelta = {0.0f, 0.0f};
}

void RectTransform::Place(glm::vec2 anchorAndPivot, glm::vec2 size, glm::vec2 position) {
    anchorMin = anchorMax = pivot = anchorAndPivot;
    sizeDelta = size;
    anchoredPosition = position;
}

glm::vec4 RectTransform::GetScreenRect() const {
    glm::vec2 c[4] = {Apply(_toScreen, {_rect.x, _rect.y}), Apply(_toScreen, {_rect.x + _rect.z, _rect.y}),
                      Apply(_toScreen, {_rect.x, _rect.y + _rect.w}),
                      Apply(_toScreen, {_rect.x + _rect.z, _rect.y + _rect.w})};
    glm::vec2 lo = c[0], hi = c[0];
    for (auto& p : c) lo = glm::min(lo, p), hi = glm::max(hi, p);
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

glm::vec2 RectTransform::GetScreenCenter() const {
    return Apply(_toScreen, {_rect.x + _rect.z * 0.5f, _rect.y + _rect.w * 0.5f});
}

glm::vec2 RectTransform::GetScreenPosition() const { return Apply(_toScreen, {0.0f, 0.0f}); }

void RectTransform::SetScreenPosition(glm::vec2 screen) {
    // The pivot sits at anchorReference + anchoredPosition in the parent's units.
    float det = glm::determinant(_parentToScreen);
    if (std::abs(det) < 1e-12f) return;
    glm::vec2 inParent = Apply(glm::inverse(_parentToScreen), screen);
    glm::vec2 pmin{_parentRect.x, _parentRect.y}, psize{_parentRect.z, _parentRect.w};
    glm::vec2 amin = pmin + anchorMin * psize, amax = pmin + anchorMax * psize;
    glm::vec2 reference = amin + (amax - amin) * pivot;
    anchoredPosition = inParent - reference;
    // Keep the screen results in step until the next layout.
    glm::vec2 moved = Apply(glm::inverse(_toScreen), screen);
    _toScreen = _toScreen * glm::mat3(1, 0, 0, 0, 1, 0, moved.x, moved.y, 1);
}

glm::vec2 RectTransform::ScreenToLocalPoint(glm::vec2 screen) const {
    if (std::abs(glm::determinant(_toScreen)) < 1e-12f) return glm::vec2(0.0f);
    return Apply(glm::inverse(_toScreen), screen);
}

glm::vec2 RectTransform::LocalToScreenPoint(glm::vec2 local) const { return Apply(_toScreen, local); }

bool RectTransform::ContainsScreenPoint(glm::vec2 screen) const {
    if (!_laidOut || std::abs(glm::determinant(_toScreen)) < 1e-12f) return false;
    glm::vec2 p = ScreenToLocalPoint(screen);
    return p.x >= _rect.x && p.x <= _rect.x + _rect.z && p.y >= _rect.y && p.y <= _rect.y + _rect.w;
}
