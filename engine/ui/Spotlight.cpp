/*
 * Holds a handle to another control and works the ellipse out afresh from its rectangle for each
 * drawing and each touch, so there is no stored shape to update when that control moves. HasHole
 * gates every use of the hole, which makes a destroyed or hidden control count as no hole. Drawing
 * carries points from the hole's local space through the screen into the sheet's, while hit
 * testing goes from the sheet to the screen and then into the hole.
 */
#include "engine/ui/Spotlight.h"

#include <cmath>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiPainter.h"

void Spotlight::SetHole(RectTransform* hole) { _hole = hole ? hole->GetHandle<RectTransform>() : Handle<RectTransform>(); }

bool Spotlight::HasHole() const {
    const RectTransform* hole = _hole.Get();
    return hole && !hole->IsDestroyed() && hole->gameObject()->ActiveInHierarchy() && hole->IsLaidOut();
}

bool Spotlight::InHole(glm::vec2 screen) const {
    if (!HasHole()) return false;
    const RectTransform* hole = _hole.Get();
    // A matrix flattened by a zero scale has no inverse to bring the screen point back with.
    if (std::abs(glm::determinant(hole->ToScreen())) < 1e-12f) return false;
    const glm::vec4 r = hole->GetRect();
    if (r.z <= 0.0f || r.w <= 0.0f) return false;
    const glm::vec2 p = hole->ScreenToLocalPoint(screen);
    const glm::vec2 centre{r.x + r.z * 0.5f, r.y + r.w * 0.5f};
    // Dividing by the half sizes turns the ellipse into a unit circle. In a 200 by 100 rectangle a
    // point 50 right and 25 up of the centre gives (0.5, 0.5), whose squared length 0.5 is inside.
    const glm::vec2 d = (p - centre) / glm::vec2(r.z * 0.5f, r.w * 0.5f);
    return glm::dot(d, d) <= 1.0f;
}

glm::vec2 Spotlight::HoleScreenCenter() const { return HasHole() ? _hole->GetScreenCenter() : glm::vec2(0.0f); }

void Spotlight::Populate(UiPainter& painter, const RectTransform& rt) {
    const glm::vec4 r = rt.GetRect();
    const glm::vec2 min{r.x, r.y}, max{r.x + r.z, r.y + r.w};
    // The sheet's matrix is the one inverted below, so it is the one checked here.
    const bool hole = HasHole() && std::abs(glm::determinant(rt.ToScreen())) >= 1e-12f;
    if (hole) {
        // The ellipse in the hole's own units, carried over to this sheet's units.
        const RectTransform* h = _hole.Get();
        const glm::vec4 hr = h->GetRect();
        const glm::vec2 centre{hr.x + hr.z * 0.5f, hr.y + hr.w * 0.5f}, radius{hr.z * 0.5f, hr.w * 0.5f};
        const glm::mat3 toSheet = glm::inverse(rt.ToScreen()) * h->ToScreen();
        const int n = holeSegments < 8 ? 8 : holeSegments;
        _points.resize(size_t(n));
        _uvs.assign(size_t(n), glm::vec2(0.0f));
        for (int i = 0; i < n; ++i) {
            const float a = 6.2831853f * float(i) / float(n);
            const glm::vec2 local = centre + radius * glm::vec2(std::cos(a), std::sin(a));
            const glm::vec3 p = toSheet * glm::vec3(local, 1.0f);
            _points[size_t(i)] = {p.x, p.y};
        }
        painter.SetStencil(UiStencil::Mark);
        painter.Polygon(_points.data(), _uvs.data(), n, color, 0);
        painter.SetStencil(UiStencil::Outside);
    }
    painter.Quad(min, max, {0, 0}, {1, 1}, color, 0);
    // Put back so that what the painter draws next is not cut by this hole.
    painter.SetStencil(UiStencil::Off);
}

bool Spotlight::HitLocal(glm::vec2 local, const RectTransform& rt) const {
    if (!Graphic::HitLocal(local, rt)) return false;
    return !InHole(rt.LocalToScreenPoint(local));
}
