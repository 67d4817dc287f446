/*
 * Chooses the main camera and converts points between the world, the 0..1 viewport and pixels. The
 * picture's size comes from the render target, else from the screen, and sets the aspect ratio.
 * Going to the screen uses the view and projection matrices, while coming back works straight from
 * the angle and aspect, so both directions must clamp the field of view alike.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/platform/Screen.h"
#include "engine/render/TextureStore.h"

Camera* Camera::main() {
    Camera* firstOnScreen = nullptr;
    for (Camera* c : All()) {
        if (!c->IsActiveAndEnabled()) continue;
        // A tagged camera wins even when it draws to a texture; the fallback must draw to the
        // screen.
        if (c->GetSceneObject()->CompareTag("MainCamera")) return c;
        if (!firstOnScreen && c->targetTexture == 0) firstOnScreen = c;
    }
    return firstOnScreen;
}

int Camera::PixelWidth() const {
    if (const TextureStore::Entry* t = TextureStore::Get(targetTexture)) return std::max(1, t->width);
    return std::max(1, Screen::width);
}

int Camera::PixelHeight() const {
    if (const TextureStore::Entry* t = TextureStore::Get(targetTexture)) return std::max(1, t->height);
    return std::max(1, Screen::height);
}

glm::mat4 Camera::ViewMatrix() const {
    // The object's frame has +z forward; a left-handed projection takes it as it is.
    const SceneObject* o = GetSceneObject();
    glm::mat4 world = glm::translate(glm::mat4(1.0f), o->GetPosition()) * glm::mat4_cast(o->GetRotation());
    return glm::inverse(world);
}

glm::mat4 Camera::ProjectionMatrix() const {
    float fov = std::clamp(fieldOfView, 0.01f, 179.0f);
    // The far plane stays beyond the near one, as equal planes would divide by zero.
    return glm::perspectiveLH_NO(glm::radians(fov), Aspect(), nearClipPlane, std::max(farClipPlane, nearClipPlane * 1.001f));
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    glm::vec4 clip = ViewProjectionMatrix() * glm::vec4(world, 1.0f);
    float w = clip.w;
    if (std::abs(w) < 1e-8f) w = w < 0 ? -1e-8f : 1e-8f;
    glm::vec2 ndc = glm::vec2(clip) / w;
    float distance = glm::dot(world - GetSceneObject()->GetPosition(), GetSceneObject()->Forward());
    return {ndc.x * 0.5f + 0.5f, 0.5f - ndc.y * 0.5f, distance};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    glm::vec3 v = WorldToViewportPoint(world);
    return {v.x * float(PixelWidth()), v.y * float(PixelHeight()), v.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    // A point at the given distance in front of the camera, on the line through the pixel.
    float ndcX = screen.x / float(PixelWidth()) * 2.0f - 1.0f;
    float ndcY = 1.0f - screen.y / float(PixelHeight()) * 2.0f;
    float tanHalf = std::tan(glm::radians(std::clamp(fieldOfView, 0.01f, 179.0f)) * 0.5f);
    // With a 90 degree view and aspect 1, the right edge (ndcX 1) at distance 5 lies 5 units to
    // the side.
    glm::vec3 local{ndcX * tanHalf * Aspect() * screen.z, ndcY * tanHalf * screen.z, screen.z};
    const SceneObject* o = GetSceneObject();
    return o->GetPosition() + o->GetRotation() * local;
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    glm::vec3 nearPoint = ScreenToWorldPoint({screen, nearClipPlane});
    // A second point one unit deeper on the same pixel gives the direction; the ray starts on the
    // near plane.
    glm::vec3 farPoint = ScreenToWorldPoint({screen, nearClipPlane + 1.0f});
    return {nearPoint, glm::normalize(farPoint - nearPoint)};
}
