/*
 * Gives every graphic a RectTransform and a default hit test that counts the rectangle's edges as
 * inside.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/RectTransform.h"

void Graphic::Awake() { RectTransform::Of(gameObject()); }

bool Graphic::HitLocal(glm::vec2 p, const RectTransform& rt) const {
    glm::vec4 r = rt.GetRect();
    return p.x >= r.x && p.x <= r.x + r.z && p.y >= r.y && p.y <= r.y + r.w;
}
