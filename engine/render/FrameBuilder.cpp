/*
 * Turns the scene into a RenderFrame: lists of things to draw for each camera, plus the shadow
 * casters of the sun. Build first sorts the mesh renderers into static batches and single
 * candidates, then orders the cameras and has FillPass cull, sort and collect for each of them,
 * and last gathers what falls in the shadow box. The candidates and batches must be complete
 * before the first pass is filled, since the passes and the shadow step share them. Working lists
 * and passes are reused from frame to frame to save allocations.
 */
#include "engine/render/FrameBuilder.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "engine/render/Bloom.h"
#include "engine/render/Camera.h"
#include "engine/render/DepthOfField.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SkyGradient.h"
#include "engine/render/StaticBatcher.h"
#include "engine/render/UiDrawList.h"

namespace {
// A renderer outside the static batches, with its world matrix and box worked out once for every
// camera and the shadow step.
struct Candidate {
    MeshRenderer* renderer;
    glm::mat4 world;
    Bounds bounds;
    int layer;
    bool transparent;
    bool drawn;   // false: faded all the way out, only its shadow is left
};

// Kept between frames so the vectors hold on to their memory. Build fills the candidates and
// cameras, and FillPass refills the lights for each camera.
struct Scratch {
    std::vector<Candidate> candidates;
    std::vector<Camera*> cameras;
    std::vector<std::pair<float, const Light*>> lights;
};
Scratch& Work() {
    static Scratch scratch;
    return scratch;
}

// The range is tested before the shift, because shifting a 32-bit value by 32 or more, or by a
// negative count, is undefined.
bool LayerIn(uint32_t mask, int layer) { return layer >= 0 && layer < 32 && ((mask >> layer) & 1u); }

bool Shows(const UiDrawList* screen, int texture) {
    // Without a canvas no texture counts as shown, so cameras that film only when shown stay idle.
    if (!screen) return false;
    for (const UiDrawCommand& c : screen->commands)
        if (c.texture == texture && c.indexCount > 0) return true;
    return false;
}

bool Films(const Camera& cam, const UiDrawList* screen) {
    if (!cam.IsActiveAndEnabled()) return false;
    return !cam.renderOnlyWhenShown || cam.targetTexture == 0 || Shows(screen, cam.targetTexture);
}

DrawItem ItemFor(const Candidate& c, const glm::vec3& eye, const glm::vec3& forward) {
    DrawItem item;
    const MeshRenderer& r = *c.renderer;
    item.mesh = r.mesh.get();
    // Points at the renderer's own mesh pointer, so the item must not outlive the renderer.
    item.owner = &r.mesh;
    item.model = c.world;
    item.color = r.DrawColor();
    item.nearestSurfaceOnly = r.IsFaded();
    item.emission = r.emission;
    item.useVertexColors = r.useVertexColors;
    item.receiveShadows = r.receiveShadows;
    // Distance of the box's centre along the view direction, used to sort transparent items. The
    // shadow step passes zero vectors and gets 0, as its list is not sorted.
    item.depth = glm::dot(c.bounds.Center() - eye, forward);
    return item;
}

DrawItem ItemFor(const StaticBatcher::Batch& b, const glm::vec3& eye, const glm::vec3& forward) {
    DrawItem item;
    // Points into the batch, so the batch has to stay in place until the frame has been drawn.
    item.mesh = &b.mesh;
    item.color = b.color;
    item.emission = b.emission;
    item.useVertexColors = b.useVertexColors;
    item.receiveShadows = b.receiveShadows;
    item.batch = true;
    item.depth = glm::dot(b.bounds.Center() - eye, forward);
    return item;
}

// The sun's shadow box follows what the main camera looks at.
glm::mat4 ShadowMatrix(const Camera* main, const glm::vec3& sunDirection) {
    glm::vec3 focus{0.0f}, eye{0.0f, 20.0f, -20.0f};
    float halfSize = 30.0f;
    if (main) {
        const SceneObject* o = main->GetSceneObject();
        eye = o->GetPosition();
        glm::vec3 f = o->Forward();
        float distance = 30.0f;
        // Distance along the view to the ground at y = 0: from height 10 with f.y at -0.5 it is
        // 20. A level or upward view hardly meets the ground and keeps 30, and a shallow one is
        // capped at 120.
        if (f.y < -0.05f) distance = std::min(eye.y / -f.y, 120.0f);
        distance = std::max(distance, 5.0f);
        focus = eye + f * distance;
        float tanHalf = std::tan(glm::radians(std::clamp(main->fieldOfView, 1.0f, 170.0f)) * 0.5f);
        // Wide enough for the view at that distance, with a margin. For distance 20, a 60 degree
        // view and aspect 1.5: 20 * 0.577 * 1.5 * 1.8 + 4 is about 35. The limits trade shadow
        // sharpness against reach.
        halfSize = std::clamp(distance * tanHalf * std::max(1.0f, main->Aspect()) * 1.8f + 4.0f, 10.0f, 70.0f);
    }
    glm::vec3 dir = glm::normalize(sunDirection);
    // lookAt needs an up vector that is not parallel to the view, so a sun almost straight
    // overhead uses z.
    glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    glm::mat4 view = glm::lookAt(focus - dir * 150.0f, focus, up);
    // Snap to whole shadow texels so the edges keep still while the camera moves.
    const float texel = 2.0f * halfSize / 2048.0f;
    glm::vec4 origin = view * glm::vec4(focus, 1.0f);
    glm::vec2 snap = glm::vec2(origin) - glm::floor(glm::vec2(origin) / texel) * texel;
    view = glm::translate(glm::mat4(1.0f), glm::vec3(-snap, 0.0f)) * view;
    // The light's eye sits 150 before the focus, so planes at 1 and 320 take in casters from 149
    // units before it to 170 beyond.
    glm::mat4 proj = glm::ortho(-halfSize, halfSize, -halfSize, halfSize, 1.0f, 320.0f);
    return proj * view;
}

void FillPass(RenderPass& pass, Camera& cam, RenderFrame& frame) {
    Scratch& w = Work();
    const SceneObject* o = cam.GetSceneObject();
    pass.camera = &cam;
    pass.targetTexture = cam.targetTexture;
    pass.width = cam.PixelWidth();
    pass.height = cam.PixelHeight();
    pass.view = cam.ViewMatrix();
    pass.projection = cam.ProjectionMatrix();
    pass.position = o->GetPosition();
    glm::quat rot = o->GetRotation();
    pass.right = rot * glm::vec3(1, 0, 0);
    pass.up = rot * glm::vec3(0, 1, 0);
    pass.forward = rot * glm::vec3(0, 0, 1);
    // The pass still holds an earlier frame's lists; clearing them keeps their memory.
    pass.opaque.clear();
    pass.transparent.clear();
    pass.particles.clear();
    pass.pointLights.clear();

    // Depth clears the depth alone and Nothing clears neither, so both draw over the picture
    // already there.
    pass.clearDepth = cam.clearFlags != Camera::ClearFlags::Nothing;
    pass.clearColor = cam.clearFlags == Camera::ClearFlags::Skybox || cam.clearFlags == Camera::ClearFlags::SolidColor;
    pass.background = cam.backgroundColor;
    pass.sky = false;
    if (cam.clearFlags == Camera::ClearFlags::Skybox)
        if (const SkyGradient* sky = cam.GetComponent<SkyGradient>(); sky && sky->IsEnabled()) {
            const auto& k = sky->colorKeys;
            pass.sky = true;
            pass.skyTop = k[0].color;
            pass.skyBottom = k[1].color;
            // Key times are turned round unless the gradient is inverted: a key at 0.2 is placed
            // at 0.8.
            pass.skyTopAt = sky->invertDirection ? k[0].time : 1.0f - k[0].time;
            pass.skyBottomAt = sky->invertDirection ? k[1].time : 1.0f - k[1].time;
        }

    const bool toScreen = cam.targetTexture == 0;
    const Bloom* bloom = cam.GetComponent<Bloom>();
    // When this is false the bloom values below keep what an earlier frame left, so read them only
    // with the flag set. Depth of field works the same way.
    pass.bloom = toScreen && frame.quality >= 1 && bloom && bloom->IsActiveAndEnabled() && bloom->intensity > 0;
    if (pass.bloom) {
        pass.bloomIntensity = bloom->intensity;
        pass.bloomThreshold = bloom->threshold;
        pass.bloomKnee = bloom->softKnee;
    }
    const DepthOfField* dof = toScreen ? DepthOfField::Current() : nullptr;
    pass.depthOfField = dof != nullptr;
    if (dof) {
        pass.focusDistance = dof->focusDistance;
        pass.focusRange = dof->focusRange;
        pass.maxBlur = dof->maxBlur;
    }

    Frustum frustum = Frustum::FromMatrix(pass.projection * pass.view);
    RenderStats& stats = frame.stats;
    for (const Candidate& c : w.candidates) {
        // Faded-out renderers stay among the candidates for their shadow but are left out of the
        // picture.
        if (!c.drawn || !LayerIn(cam.cullingMask, c.layer)) continue;
        if (!frustum.Intersects(c.bounds)) {
            // Counted per camera: something outside two cameras' views adds 2.
            ++stats.culled;
            continue;
        }
        (c.transparent ? pass.transparent : pass.opaque).push_back(ItemFor(c, pass.position, pass.forward));
    }
    for (const auto& b : StaticBatcher::Batches()) {
        if (b->members.empty() || !LayerIn(cam.cullingMask, b->layer)) continue;
        if (!frustum.Intersects(b->bounds)) {
            ++stats.culled;
            continue;
        }
        pass.opaque.push_back(ItemFor(*b, pass.position, pass.forward));
        ++stats.batches;
    }
    // Furthest first, so that nearer transparent surfaces blend over those behind them.
    std::sort(pass.transparent.begin(), pass.transparent.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
    stats.draws += int(pass.opaque.size() + pass.transparent.size());

    // The nearest point lights that reach into the view.
    w.lights.clear();
    for (const Light* l : Light::All()) {
        if (l->type == Light::Type::Directional || !l->IsActiveAndEnabled() || l->intensity <= 0) continue;
        glm::vec3 p = l->GetSceneObject()->GetPosition();
        glm::vec3 r{l->range};
        // Tests the box around the light's full range, so a lamp outside the view still counts
        // when its light reaches in.
        if (!frustum.Intersects(Bounds{p - r, p + r})) continue;
        w.lights.push_back({glm::distance(p, pass.position), l});
    }
    std::sort(w.lights.begin(), w.lights.end(), [](auto& a, auto& b) { return a.first < b.first; });
    // Sorted by distance to the camera, so past the limit the furthest lights are dropped.
    for (size_t i = 0; i < w.lights.size() && i < size_t(RenderFrame::MAX_POINT_LIGHTS); ++i) {
        const Light* l = w.lights[i].second;
        PointLightData d;
        d.position = l->GetSceneObject()->GetPosition();
        d.color = glm::vec3(l->color) * l->intensity;
        d.range = std::max(0.01f, l->range);
        d.direction = l->Direction();
        // A spot of 60 degrees gives cos 30, about 0.866. Other lights get -1, the lowest cosine
        // there is, so no direction falls outside the cone.
        d.cosHalfAngle = l->type == Light::Type::Spot ? std::cos(glm::radians(l->spotAngle * 0.5f)) : -1.0f;
        pass.pointLights.push_back(d);
    }

    // Particles face the camera.
    for (const ParticleSystem* ps : ParticleSystem::All()) {
        if (!ps->IsActiveAndEnabled() || ps->Particles().empty()) continue;
        if (!LayerIn(cam.cullingMask, ps->GetSceneObject()->GetLayer())) continue;
        const float look = float(int(ps->settings.look));
        const bool additive = ps->settings.additive;
        for (const ParticleSystem::Particle& p : ps->Particles()) {
            // Judged by the particle's centre, so a quad is dropped whole once its centre is
            // nearer than the near plane.
            if (glm::dot(p.position - pass.position, pass.forward) < cam.nearClipPlane) continue;
            glm::vec4 c = ps->ColorOf(p);
            // Colour premultiplied by alpha: (1, 0.5, 0) at alpha 0.5 becomes (0.5, 0.25, 0). With
            // premultiplied blending, an alpha of 0 adds the colour without dimming what is
            // behind, so both kinds can share one list.
            glm::vec4 pm{glm::vec3(c) * c.a, additive ? 0.0f : c.a};
            float half = ps->SizeOf(p) * 0.5f;
            float s = std::sin(glm::radians(p.rotation)), co = std::cos(glm::radians(p.rotation));
            // The camera's right and up axes, turned by the particle's rotation and scaled to half
            // its size. At 90 degrees ax points along up and ay along minus right.
            glm::vec3 ax = (pass.right * co + pass.up * s) * half;
            glm::vec3 ay = (pass.up * co - pass.right * s) * half;
            // Four corners in order around the quad; the second value places each corner from -1
            // to 1 within it.
            pass.particles.push_back({p.position - ax - ay, {-1, -1}, pm, look});
            pass.particles.push_back({p.position + ax - ay, {1, -1}, pm, look});
            pass.particles.push_back({p.position + ax + ay, {1, 1}, pm, look});
            pass.particles.push_back({p.position - ax + ay, {-1, 1}, pm, look});
            ++stats.particleQuads;
        }
    }
}
}   // namespace

void FrameBuilder::Build(RenderFrame& frame, const UiDrawList* screen) {
    Scratch& w = Work();
    frame.frameNumber = Time::frameCount;
    frame.width = std::max(1, Screen::width);
    frame.height = std::max(1, Screen::height);
    frame.quality = Screen::qualityLevel;
    frame.stats = {};
    frame.ambientSky = RenderSettings::ambientSkyColor * RenderSettings::ambientIntensity;
    frame.ambientGround = RenderSettings::ambientGroundColor * RenderSettings::ambientIntensity;

    const Light* sun = Light::Sun();
    frame.hasSun = sun != nullptr;
    // Without a sun the direction still has a valid length and the colour is black.
    frame.sunDirection = sun ? glm::normalize(sun->Direction()) : glm::vec3(0, -1, 0);
    frame.sunColor = sun ? glm::vec3(sun->color) * sun->intensity * RenderSettings::sunScale : glm::vec3(0.0f);
    frame.shadows = sun && sun->shadows && frame.quality >= 1;
    frame.shadowStrength = sun ? sun->shadowStrength : 0.0f;

    // Every renderer once: static ones go to their batches, the rest become candidates.
    w.candidates.clear();
    for (MeshRenderer* r : MeshRenderer::All()) {
        ++frame.stats.renderersSeen;
        bool live = r->mesh && !r->mesh->indices.empty() && r->IsActiveAndEnabled();
        bool batchable = live && r->isStatic && !r->IsTransparent();
        // Must come before the early exit below: a renderer that was hidden, lost its mesh or
        // turned transparent would otherwise stay in its batch and go on being drawn.
        if (!batchable && StaticBatcher::IsBatched(r)) StaticBatcher::Forget(r);
        if (!live) continue;
        glm::mat4 world = r->GetSceneObject()->WorldMatrix();
        if (batchable) {
            // Handed over each frame with its current matrix, and kept out of the candidates so it
            // is not drawn twice.
            StaticBatcher::Track(r, world);
            continue;
        }
        Bounds local{r->mesh->boundsMin, r->mesh->boundsMax};
        w.candidates.push_back(
            {r, world, local.Transformed(world), r->GetSceneObject()->GetLayer(), r->IsTransparent(), r->fade > 0.001f});
    }
    // Runs after every Track and Forget and before the passes, which read the batches' meshes and
    // boxes.
    StaticBatcher::RebuildDirty();

    // Cameras: render targets first, then the screen in rising depth.
    w.cameras.clear();
    for (Camera* c : Camera::All())
        if (Films(*c, screen)) w.cameras.push_back(c);
    // A few cameras: an insertion sort keeps equal ones in order and needs no scratch memory.
    auto before = [](const Camera* a, const Camera* b) {
        bool ta = a->targetTexture != 0, tb = b->targetTexture != 0;
        if (ta != tb) return ta;
        return a->depth < b->depth;
    };
    for (size_t i = 1; i < w.cameras.size(); ++i)
        for (size_t j = i; j > 0 && before(w.cameras[j], w.cameras[j - 1]); --j) std::swap(w.cameras[j], w.cameras[j - 1]);
    // The list grows but does not shrink, so entries from passCount on are leftovers and must not
    // be drawn.
    if (frame.passes.size() < w.cameras.size()) frame.passes.resize(w.cameras.size());
    frame.passCount = w.cameras.size();
    for (size_t i = 0; i < w.cameras.size(); ++i) FillPass(frame.passes[i], *w.cameras[i], frame);

    // Emptied even with shadows off, so no pointers from an earlier frame remain.
    frame.shadowCasters.clear();
    if (frame.shadows) {
        frame.shadowViewProjection = ShadowMatrix(Camera::main(), frame.sunDirection);
        Frustum box = Frustum::FromMatrix(frame.shadowViewProjection);
        // Takes candidates whether or not a camera sees them, as something outside the view can
        // cast a shadow into it. A transparent one casts only if its own colour is opaque, so a
        // fading object keeps its shadow and a see-through one has none.
        for (const Candidate& c : w.candidates)
            if (c.renderer->castShadows && (!c.transparent || c.renderer->color.a >= 0.999f) && box.Intersects(c.bounds))
                frame.shadowCasters.push_back(ItemFor(c, glm::vec3(0.0f), glm::vec3(0.0f)));
        for (const auto& b : StaticBatcher::Batches())
            if (!b->members.empty() && b->castShadows && box.Intersects(b->bounds))
                frame.shadowCasters.push_back(ItemFor(*b, glm::vec3(0.0f), glm::vec3(0.0f)));
        frame.stats.shadowDraws = int(frame.shadowCasters.size());
    }
}
