/*
 * Draws a whole frame with OpenGL ES and shows it in the window. Submit runs the stages in a fixed
 * order: shadow map, passes into render targets, passes for the screen, post-processing, UI, then
 * the copy to the window. The screen passes end up in _scene, PostProcess writes _final from it,
 * and DrawUi, Present and Capture work on _final. Meshes and textures are uploaded when a draw
 * first asks for them and kept until CollectGarbage drops them. Depth mask, colour mask and active
 * texture unit carry over between stages, so a stage must set what it needs.
 */
#include "engine/backend/gl/GlRenderDevice.h"

#include <algorithm>
#include <cstddef>
#include <glm/gtc/type_ptr.hpp>

#include "engine/backend/gl/GlShaders.h"
#include "engine/render/TextureStore.h"
#include "engine/render/UiDrawList.h"

namespace {
constexpr int SHADOW_SIZE = 2048;

// Acts on the texture bound to the active unit. The filter has to be set because GL's default
// minifying filter expects mipmaps; these textures have none and would count as incomplete.
// Clamping keeps samples at an edge from picking up the opposite side.
void SetSampling(GLenum filter) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GLint(filter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GLint(filter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// Leaves the given unit active. Plain glBindTexture calls elsewhere, such as those in EnsureTarget
// and TextureFor, then land on that unit, so callers go back to unit 0 when they are done.
void BindTexture(int unit, GLuint texture) {
    glActiveTexture(GLenum(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, texture);
}

// Near and far planes back from a perspective matrix with depth in -1..1.
glm::vec2 NearFar(const glm::mat4& p) {
    // Holds for a matrix that looks along +z, where a = (far + near) / (far - near) and b = -2 *
    // far * near / (far - near). Near 1 and far 3 give a = 2 and b = -3, so the two results are 3
    // / 3 = 1 and 3 / 1 = 3. A matrix looking along -z would give them swapped and negative.
    float a = p[2][2], b = p[3][2];
    return {-b / (a + 1.0f), -b / (a - 1.0f)};
}
}   // namespace

GlRenderDevice::GlRenderDevice() = default;

// Needs the GL context to be current still. The shader programs are not freed here; each deletes
// itself in its own destructor after this body has run.
GlRenderDevice::~GlRenderDevice() {
    if (!_ready) return;
    for (auto& [_, g] : _meshes) {
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.ibo);
    }
    for (auto& [_, t] : _textures) glDeleteTextures(1, &t.id);
    for (auto& [_, t] : _renderTargets) FreeTarget(t);
    for (Target* t : {&_scene, &_final, &_shadow, &_half[0], &_half[1], &_quarter[0], &_quarter[1]}) FreeTarget(*t);
    // Zero samples takes the path that deletes the buffers and then returns before making new
    // ones.
    EnsureMultisample(_msaa, 0, 0, 0);
    EnsureMultisample(_msaaTarget, 0, 0, 0);
    GLuint vaos[] = {_emptyVao, _particleVao, _uiVao};
    glDeleteVertexArrays(3, vaos);
    GLuint buffers[] = {_particleVbo, _particleIbo, _uiVbo, _uiIbo};
    glDeleteBuffers(4, buffers);
    glDeleteTextures(1, &_white);
}

// Builds the programs, looks up their uniforms, then makes the white texture and the vertex
// layouts for particles and UI. Targets and mesh buffers are left to the first frame that needs
// them. Until this succeeds _ready stays false and Submit does nothing.
bool GlRenderDevice::Init(std::string* error) {
    struct Source {
        GlProgram* program;
        const char* vs;
        const char* fs;
    };
    using namespace GlShaders;
    Source sources[] = {{&_mesh, MESH_VS, MESH_FS},
                        {&_depth, DEPTH_VS, DEPTH_FS},
                        {&_sky, FULLSCREEN_VS, SKY_FS},
                        {&_particle, PARTICLE_VS, PARTICLE_FS},
                        {&_ui, UI_VS, UI_FS},
                        {&_downsample, FULLSCREEN_VS, DOWNSAMPLE_FS},
                        {&_blur, FULLSCREEN_VS, BLUR_FS},
                        {&_composite, FULLSCREEN_VS, COMPOSITE_FS}};
    // Stops at the first program that does not build, so the caller sees the message of that one
    // only.
    for (Source& s : sources)
        if (!s.program->Build(s.vs, s.fs)) {
            if (error) *error = s.program->Error();
            return false;
        }
    GlProgram& m = _mesh;
    // The values are matched to fields by position, so a new uniform must take the same place here
    // as in the struct.
    _mu = {m.Uniform("uModel"),          m.Uniform("uViewProj"),   m.Uniform("uNormalMat"),  m.Uniform("uColor"),
           m.Uniform("uUseVertexColor"), m.Uniform("uEmission"),   m.Uniform("uEye"),        m.Uniform("uSunDir"),
           m.Uniform("uSunColor"),       m.Uniform("uAmbSky"),     m.Uniform("uAmbGround"),  m.Uniform("uShadowOn"),
           m.Uniform("uShadowStrength"), m.Uniform("uShadowVP"),   m.Uniform("uShadowMap"),  m.Uniform("uPointCount"),
           m.Uniform("uPointPos"),       m.Uniform("uPointColor"), m.Uniform("uPointRange"), m.Uniform("uPointDir"),
           m.Uniform("uPointCos")};
    // Make every uniform known before the first frame, so drawing looks nothing up by name.
    for (const char* n : {"uTop", "uBottom", "uTopAt", "uBottomAt", "uHeight", "uRowsFromTop"}) _sky.Uniform(n);
    _particle.Uniform("uViewProj");
    _ui.Uniform("uScreen");
    _ui.Uniform("uTex");
    _depth.Uniform("uModel");
    _depth.Uniform("uViewProj");
    for (const char* n : {"uSource", "uTexel", "uThreshold", "uKnee"}) _downsample.Uniform(n);
    for (const char* n : {"uSource", "uStep"}) _blur.Uniform(n);
    for (const char* n : {"uScene", "uDepth", "uBlurred", "uBloom", "uBloomOn", "uBloomIntensity", "uDofOn", "uFocus",
                          "uFocusRange", "uMaxBlur", "uNear", "uFar"})
        _composite.Uniform(n);

    // Full-screen draws read no vertex attributes but still bind a vertex array of their own, so
    // the attributes of the last mesh do not take part.
    glGenVertexArrays(1, &_emptyVao);
    glGetIntegerv(GL_MAX_SAMPLES, &_maxSamples);

    // One white texel, used wherever a picture is missing or an effect is off. Sampling it gives 1
    // in each channel, and a draw never has to run with no texture bound.
    glGenTextures(1, &_white);
    glBindTexture(GL_TEXTURE_2D, _white);
    const uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    SetSampling(GL_NEAREST);

    glGenVertexArrays(1, &_particleVao);
    glGenBuffers(1, &_particleVbo);
    glGenBuffers(1, &_particleIbo);
    glBindVertexArray(_particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, _particleVbo);
    // The vertex array remembers this index buffer, so binding the array later brings it back. It
    // does not remember the GL_ARRAY_BUFFER binding itself, only which buffer each attribute
    // reads; that is why DrawParticles and DrawUi bind their vertex buffer again before they
    // upload.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _particleIbo);
    const GLsizei ps = sizeof(ParticleVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, ps, reinterpret_cast<void*>(offsetof(ParticleVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, ps, reinterpret_cast<void*>(offsetof(ParticleVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, ps, reinterpret_cast<void*>(offsetof(ParticleVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, ps, reinterpret_cast<void*>(offsetof(ParticleVertex, look)));

    glGenVertexArrays(1, &_uiVao);
    glGenBuffers(1, &_uiVbo);
    glGenBuffers(1, &_uiIbo);
    glBindVertexArray(_uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, _uiVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _uiIbo);
    const GLsizei us = sizeof(UiVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, us, reinterpret_cast<void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, us, reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, us, reinterpret_cast<void*>(offsetof(UiVertex, color)));
    // Unbinding keeps a later index buffer binding from replacing the one stored in the UI's
    // vertex array.
    glBindVertexArray(0);

    // GL holds an error until it is read, so this one check covers the calls above. An error left
    // over from before Init would fail it too.
    _ready = glGetError() == GL_NO_ERROR;
    if (!_ready && error) *error = "the GL context refused the renderer's set-up";
    return _ready;
}

// Zero names are skipped, so a target that was never built or only half built can be passed.
// Clearing the struct at the end makes the next EnsureTarget build it anew.
void GlRenderDevice::FreeTarget(Target& t) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.color) glDeleteTextures(1, &t.color);
    if (t.depth) {
        // One field holds either a texture or a renderbuffer, two separate kinds of name in GL;
        // the flag set by EnsureTarget tells which call may delete it.
        if (t.depthTexture) glDeleteTextures(1, &t.depth);
        else glDeleteRenderbuffers(1, &t.depth);
    }
    if (t.stencil) glDeleteRenderbuffers(1, &t.stencil);
    t = {};
}

// Makes the target fit the wanted size, rebuilding it when the size has changed. When it builds,
// it leaves the new framebuffer and textures bound, so callers bind what they draw into
// afterwards.
bool GlRenderDevice::EnsureTarget(Target& t, int width, int height, bool withColor, bool depth, bool depthAsTexture,
                                  bool linear, bool stencil) {
    // Only the size is compared. A target must therefore be asked for with the same attachments
    // and filter each time, or it has to be freed first.
    if (t.fbo && t.width == width && t.height == height) return true;
    FreeTarget(t);
    t.width = width, t.height = height, t.depthTexture = depthAsTexture;
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    if (withColor) {
        glGenTextures(1, &t.color);
        glBindTexture(GL_TEXTURE_2D, t.color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        SetSampling(linear ? GL_LINEAR : GL_NEAREST);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    } else {
        // With no colour attachment, as for the shadow map, drawing and reading colour are
        // switched off for this framebuffer.
        GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
    }
    if (depth && depthAsTexture) {
        glGenTextures(1, &t.depth);
        glBindTexture(GL_TEXTURE_2D, t.depth);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width, height, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        // A depth texture read without comparison must be sampled with GL_NEAREST, or GL ES treats
        // it as incomplete. Submit turns on comparison and linear filtering for the shadow map
        // afterwards.
        SetSampling(GL_NEAREST);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, t.depth, 0);
    } else if (depth) {
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
    if (stencil) {
        glGenRenderbuffers(1, &t.stencil);
        glBindRenderbuffer(GL_RENDERBUFFER, t.stencil);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.stencil);
    }
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

// At quality 1 passes draw into a multisampled picture (smooth edges), which is then resolved
// into the plain target. Zero samples frees it.
bool GlRenderDevice::EnsureMultisample(Multisample& m, int width, int height, int samples) {
    // False from this method means there is no multisampled picture to use, and the caller draws
    // straight into its plain target. That covers a sample count of 0 or 1, an empty size and a
    // framebuffer the driver will not complete.
    if (m.fbo && m.width == width && m.height == height && m.samples == samples) return true;
    if (m.fbo) glDeleteFramebuffers(1, &m.fbo);
    if (m.color) glDeleteRenderbuffers(1, &m.color);
    if (m.depth) glDeleteRenderbuffers(1, &m.depth);
    // Reset before the size check, so that a call made only to free leaves no stale names behind.
    m = {};
    if (samples <= 1 || width <= 0 || height <= 0) return false;
    m.width = width, m.height = height, m.samples = samples;
    glGenFramebuffers(1, &m.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m.fbo);
    glGenRenderbuffers(1, &m.color);
    glBindRenderbuffer(GL_RENDERBUFFER, m.color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m.color);
    glGenRenderbuffers(1, &m.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, m.depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m.depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        // Calls itself with zero sizes to delete the half-built buffers; m.fbo is 0 afterwards, so
        // the next call tries again instead of taking the early return.
        EnsureMultisample(m, 0, 0, 0);
        return false;
    }
    return true;
}

// Tells whether the GPU copy can stand in for a mesh whose own arrays are empty. Copies made for
// an item with an owner do not count, so such a mesh draws nothing once its arrays are emptied.
// The version must match, since an older upload would show an older shape.
bool GlRenderDevice::HoldsMesh(const Mesh& mesh) const {
    auto it = _meshes.find(&mesh);
    return it != _meshes.end() && it->second.vao && !it->second.owned && it->second.version == mesh.version;
}

// Finds or makes the GPU copy of an item's mesh. Null means there is nothing to draw, and the
// callers skip the item. Copies are keyed by the mesh's address, so the checks below have to tell
// a changed or replaced mesh from the one uploaded.
GlRenderDevice::GpuMesh* GlRenderDevice::MeshFor(const DrawItem& item) {
    const Mesh* mesh = item.mesh;
    if (!mesh) return nullptr;
    if (mesh->indices.empty() || mesh->vertices.empty()) {
        // A scenery batch lets its own copy go once it is here; the GPU copy of its version stays,
        // and drawing it counts as use, or the clean-up would take the only copy left.
        if (!HoldsMesh(*mesh)) return nullptr;
        GpuMesh& held = _meshes.find(mesh)->second;
        held.lastUsed = _frame;
        return &held;
    }
    GpuMesh& g = _meshes[mesh];
    bool stale = !g.vao || g.version != mesh->version;
    // The same address may belong to a new mesh once the old one is gone.
    if (item.owner && (!g.owned || g.owner.expired())) stale = true;
    // The copy was made for an owned mesh, but this item has no owner, so the address is taken to
    // hold another mesh and is uploaded again.
    if (!item.owner && g.owned) stale = true;
    if (stale) {
        if (!g.vao) {
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(1, &g.vbo);
            glGenBuffers(1, &g.ibo);
            glBindVertexArray(g.vao);
            glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
            const GLsizei vs = sizeof(Vertex);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, vs, reinterpret_cast<void*>(offsetof(Vertex, position)));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, vs, reinterpret_cast<void*>(offsetof(Vertex, normal)));
            glEnableVertexAttribArray(2);
            // Colours are stored as bytes and normalised on the way in: 255 reaches the shader as
            // 1.0 and 51 as 0.2.
            glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, vs, reinterpret_cast<void*>(offsetof(Vertex, color)));
        } else {
            // Binding the vertex array also restores its index buffer, so only the vertex buffer
            // needs a bind of its own. Without the first, the index upload below would go to
            // whichever array was bound last.
            glBindVertexArray(g.vao);
            glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        }
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh->vertices.size() * sizeof(Vertex)), mesh->vertices.data(),
                     GL_STATIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh->indices.size() * sizeof(uint32_t)), mesh->indices.data(),
                     GL_STATIC_DRAW);
        g.count = GLsizei(mesh->indices.size());
        g.version = mesh->version;
        g.owned = item.owner != nullptr;
        // Held weakly, so the GPU copy does not keep the mesh alive. Once the owner lets go, the
        // pointer expires and both the check above and CollectGarbage notice.
        g.owner = item.owner ? std::weak_ptr<const Mesh>(*item.owner) : std::weak_ptr<const Mesh>();
    }
    g.lastUsed = _frame;
    return &g;
}

// Null when the id is unknown, is not a render target or has no size. The target is rebuilt when
// the size in the store changes, and the old picture is lost then.
GlRenderDevice::Target* GlRenderDevice::RenderTargetFor(int id) {
    const TextureStore::Entry* e = TextureStore::Get(id);
    if (!e || !e->renderTarget || e->width <= 0 || e->height <= 0) return nullptr;
    Target& t = _renderTargets[id];
    if (!EnsureTarget(t, e->width, e->height, true, e->withDepth, false, true)) return nullptr;
    return &t;
}

// Gives a GL texture for any id: an unknown id, an empty bitmap or a target that cannot be built
// all come out as the white texel. May upload, which binds the texture to the active unit.
GLuint GlRenderDevice::TextureFor(int id) {
    const TextureStore::Entry* e = TextureStore::Get(id);
    if (!e) return _white;
    if (e->renderTarget) {
        Target* t = RenderTargetFor(id);
        return t ? t->color : _white;
    }
    if (!e->bitmap || e->bitmap->Empty()) return _white;
    GpuTexture& t = _textures[id];
    // The version catches a bitmap that was edited in place; the pointer catches a different
    // bitmap put under the same id, even when the version number happens to be equal.
    if (!t.id || t.version != e->version || t.bitmap.lock() != e->bitmap) {
        if (!t.id) glGenTextures(1, &t.id);
        glBindTexture(GL_TEXTURE_2D, t.id);
        // Rows are taken as tightly packed bytes, with no padding between them.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, e->bitmap->width, e->bitmap->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     e->bitmap->rgba.data());
        SetSampling(e->linearFilter ? GL_LINEAR : GL_NEAREST);
        t.version = e->version;
        t.bitmap = e->bitmap;
        // Swapping with an empty vector gives the memory back, which clear() would not. From here
        // on ReadTexture has to fetch the picture from the GPU, and whoever raises the version
        // must supply pixels again.
        if (!e->keepPixels) std::vector<uint8_t>().swap(e->bitmap->rgba);   // the GPU holds the picture now
    }
    return t.id;
}

void GlRenderDevice::DrawShadowMap(const RenderFrame& frame) {
    glBindFramebuffer(GL_FRAMEBUFFER, _shadow.fbo);
    glViewport(0, 0, SHADOW_SIZE, SHADOW_SIZE);
    // glClear obeys the depth mask, and the last frame's PostProcess and UI left it off. Without
    // this line the old shadow depths would stay.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths slightly away from the light, more so on steep faces, so a lit
    // surface does not shadow itself through rounding. It is switched off again below so that
    // normal passes are not shifted.
    glPolygonOffset(1.5f, 3.0f);
    _depth.Use();
    glUniformMatrix4fv(_depth.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(frame.shadowViewProjection));
    const GLint model = _depth.Uniform("uModel");
    for (const DrawItem& item : frame.shadowCasters) {
        GpuMesh* g = MeshFor(item);
        if (!g) continue;
        glUniformMatrix4fv(model, 1, GL_FALSE, glm::value_ptr(item.model));
        glBindVertexArray(g->vao);
        glDrawElements(GL_TRIANGLES, g->count, GL_UNSIGNED_INT, nullptr);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void GlRenderDevice::DrawItems(const std::vector<DrawItem>& items) {
    for (const DrawItem& item : items) DrawOne(item);
}

// Expects the mesh program to be in use with the uniforms of the pass already set, as DrawPass
// does before it draws items.
void GlRenderDevice::DrawOne(const DrawItem& item) {
    GpuMesh* g = MeshFor(item);
    if (!g) return;
    // The inverse transpose keeps normals at right angles to a surface under uneven scaling: a
    // scale of (2, 1, 1) turns normals by (0.5, 1, 1). A batch skips this and sends its normals as
    // stored, so its model matrix must not rotate or scale.
    glm::mat3 normal = item.batch ? glm::mat3(1.0f) : glm::transpose(glm::inverse(glm::mat3(item.model)));
    glUniformMatrix4fv(_mu.model, 1, GL_FALSE, glm::value_ptr(item.model));
    glUniformMatrix3fv(_mu.normalMat, 1, GL_FALSE, glm::value_ptr(normal));
    glUniform4fv(_mu.color, 1, glm::value_ptr(item.color));
    glUniform1f(_mu.useVertexColor, item.useVertexColors ? 1.0f : 0.0f);
    glUniform3fv(_mu.emission, 1, glm::value_ptr(item.emission));
    glBindVertexArray(g->vao);
    glDrawElements(GL_TRIANGLES, g->count, GL_UNSIGNED_INT, nullptr);
}

void GlRenderDevice::DrawTransparent(const std::vector<DrawItem>& items) {
    for (const DrawItem& item : items) {
        if (!item.nearestSurfaceOnly) {
            DrawOne(item);
            continue;
        }
        // A faded solid lays down its depth first, so that only its nearest faces are blended
        // and its insides stay hidden as they are when it is whole.
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        // DrawPass has switched depth writing off for transparent items, so it is turned on for
        // this item and off again after it.
        glDepthMask(GL_TRUE);
        DrawOne(item);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // The second draw has the same depths as the first, so it passes only because the depth
        // test is GL_LEQUAL. With GL_LESS the item would vanish.
        DrawOne(item);
        glDepthMask(GL_FALSE);
    }
}

void GlRenderDevice::DrawParticles(const RenderPass& pass, const glm::mat4& viewProj) {
    if (pass.particles.empty()) return;
    // Particles arrive as four vertices each, in order round the quad; 8 vertices make 2 quads and
    // 12 indices.
    size_t quads = pass.particles.size() / 4;
    glBindVertexArray(_particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, _particleVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(pass.particles.size() * sizeof(ParticleVertex)), pass.particles.data(),
                 GL_STREAM_DRAW);
    // The index pattern is the same for any set of quads, so it is written only when more are
    // needed than before. Growing to at least double keeps rebuilds rare: from 100, a need for 120
    // makes room for 200.
    if (quads > _particleCapacity) {
        _particleCapacity = std::max(quads, _particleCapacity * 2);
        std::vector<uint32_t> indices;
        indices.reserve(_particleCapacity * 6);
        for (uint32_t q = 0; q < _particleCapacity; ++q)
            for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(q * 4 + k);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(), GL_STATIC_DRAW);
    }
    _particle.Use();
    glUniformMatrix4fv(_particle.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glEnable(GL_BLEND);
    // The shader's colour is added as it is and the background is scaled by 1 - alpha. Alpha 0
    // therefore adds light only, and alpha 1 covers what lies behind.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Particles are tested against the depth of the scene but leave none, so they do not cut holes
    // in each other. DrawPass turns writing back on afterwards.
    glDepthMask(GL_FALSE);
    glDrawElements(GL_TRIANGLES, GLsizei(quads * 6), GL_UNSIGNED_INT, nullptr);
}

// Draws one triangle of three vertices without any buffers; the vertex shader has to make the
// positions from the vertex number. Uniforms, target and textures must be set by the caller.
void GlRenderDevice::FullScreen(GlProgram& program) {
    program.Use();
    glBindVertexArray(_emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

// Draws one camera's view into the framebuffer the caller has bound: clear, sky, opaque items,
// transparent items, particles. The order matters, since the later stages are tested against the
// opaque depths and blended over the colours already there.
void GlRenderDevice::DrawPass(const RenderFrame& frame, const RenderPass& pass, bool flipY, int width, int height) {
    glViewport(0, 0, width, height);
    // Needed before the clear, which leaves depth alone while the mask is off.
    glDepthMask(GL_TRUE);
    GLbitfield clear = 0;
    if (pass.clearColor) {
        glClearColor(pass.background.r, pass.background.g, pass.background.b, pass.background.a);
        clear |= GL_COLOR_BUFFER_BIT;
    }
    if (pass.clearDepth) clear |= GL_DEPTH_BUFFER_BIT;
    if (clear) glClear(clear);
    glDisable(GL_BLEND);
    if (pass.sky) {
        // The sky neither tests nor writes depth, so whatever is drawn after it covers it.
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        _sky.Use();
        glUniform4fv(_sky.Uniform("uTop"), 1, glm::value_ptr(pass.skyTop));
        glUniform4fv(_sky.Uniform("uBottom"), 1, glm::value_ptr(pass.skyBottom));
        glUniform1f(_sky.Uniform("uTopAt"), pass.skyTopAt);
        glUniform1f(_sky.Uniform("uBottomAt"), pass.skyBottomAt);
        glUniform1f(_sky.Uniform("uHeight"), float(height));
        // The sky has no geometry for the flip matrix below to act on, so its shader is told which
        // way the rows run.
        glUniform1f(_sky.Uniform("uRowsFromTop"), flipY ? 1.0f : 0.0f);
        FullScreen(_sky);
        glDepthMask(GL_TRUE);
    }

    // Render targets are drawn upside down so their rows run top first, like every bitmap.
    glm::mat4 flip = flipY ? glm::mat4(glm::vec4(1, 0, 0, 0), glm::vec4(0, -1, 0, 0), glm::vec4(0, 0, 1, 0),
                                       glm::vec4(0, 0, 0, 1))
                           : glm::mat4(1.0f);
    // The flip comes last, in clip space: a point at y = 0.5 goes to -0.5 and its depth is
    // unchanged. It also reverses the winding of triangles, so turning on face culling would need
    // the front face swapped for render targets.
    glm::mat4 viewProj = flip * pass.projection * pass.view;

    // Must come after the sky, which puts its own program in use; the glUniform calls below go to
    // the current program.
    _mesh.Use();
    glUniformMatrix4fv(_mu.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(_mu.eye, 1, glm::value_ptr(pass.position));
    glUniform3fv(_mu.sunDir, 1, glm::value_ptr(frame.sunDirection));
    glUniform3fv(_mu.sunColor, 1, glm::value_ptr(frame.sunColor));
    glUniform3fv(_mu.ambSky, 1, glm::value_ptr(frame.ambientSky));
    glUniform3fv(_mu.ambGround, 1, glm::value_ptr(frame.ambientGround));
    glUniform1f(_mu.shadowOn, frame.shadows ? 1.0f : 0.0f);
    glUniform1f(_mu.shadowStrength, frame.shadowStrength);
    glUniformMatrix4fv(_mu.shadowVP, 1, GL_FALSE, glm::value_ptr(frame.shadowViewProjection));
    glUniform1i(_mu.shadowMap, 1);
    BindTexture(1, frame.shadows ? _shadow.depth : 0);
    glActiveTexture(GL_TEXTURE0);
    GLint count = GLint(std::min(pass.pointLights.size(), size_t(RenderFrame::MAX_POINT_LIGHTS)));
    // These arrays hold four lights, so RenderFrame::MAX_POINT_LIGHTS may not go above four
    // without enlarging them. Lights beyond the limit are left out, the first in the list being
    // kept.
    glm::vec3 pos[4], col[4], dir[4];
    float range[4], cosA[4];
    for (GLint i = 0; i < count; ++i) {
        const PointLightData& l = pass.pointLights[size_t(i)];
        pos[i] = l.position, col[i] = l.color, dir[i] = l.direction, range[i] = l.range, cosA[i] = l.cosHalfAngle;
    }
    glUniform1i(_mu.pointCount, count);
    if (count > 0) {
        glUniform3fv(_mu.pointPos, count, glm::value_ptr(pos[0]));
        glUniform3fv(_mu.pointColor, count, glm::value_ptr(col[0]));
        glUniform3fv(_mu.pointDir, count, glm::value_ptr(dir[0]));
        glUniform1fv(_mu.pointRange, count, range);
        glUniform1fv(_mu.pointCos, count, cosA);
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    DrawItems(pass.opaque);
    if (!pass.transparent.empty()) {
        glEnable(GL_BLEND);
        // Alpha gets its own factors so that coverage adds up in the target: 0.5 over 0.5 gives
        // 0.5 + 0.5 * 0.5 = 0.75. With the colour factors it would come out as 0.5.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        // Items are blended in list order, so the list has to arrive with the farthest first.
        DrawTransparent(pass.transparent);
    }
    DrawParticles(pass, viewProj);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Takes the shadow map off its unit, so it is not bound for reading when the next frame draws
    // into it, and goes back to unit 0 for later binds.
    BindTexture(1, 0);
    glActiveTexture(GL_TEXTURE0);
}

// Turns _scene into _final. A null pass means no effects, yet the composite still runs, because
// the UI, Present and Capture read _final and never _scene.
void GlRenderDevice::PostProcess(const RenderPass* pass, int width, int height) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    const bool dof = pass && pass->depthOfField;
    const bool bloom = pass && pass->bloom;
    // The blurs work on smaller pictures: a frame of 1920 x 1080 uses 960 x 540 for depth of field
    // and 480 x 270 for bloom. The lower bound of 1 keeps a tiny frame from asking for an empty
    // texture.
    const int hw = std::max(1, width / 2), hh = std::max(1, height / 2);
    const int qw = std::max(1, width / 4), qh = std::max(1, height / 4);

    auto downsample = [&](Target& dst, GLuint source, int sw, int sh, float threshold, float knee) {
        glBindFramebuffer(GL_FRAMEBUFFER, dst.fbo);
        glViewport(0, 0, dst.width, dst.height);
        _downsample.Use();
        BindTexture(0, source);
        glUniform1i(_downsample.Uniform("uSource"), 0);
        glUniform2f(_downsample.Uniform("uTexel"), 1.0f / float(sw), 1.0f / float(sh));
        glUniform1f(_downsample.Uniform("uThreshold"), threshold);
        glUniform1f(_downsample.Uniform("uKnee"), knee);
        FullScreen(_downsample);
    };
    // Blurs along x from pair[0] into pair[1], then along y back into pair[0]. The result always
    // ends in pair[0], so calls can follow one another; a picture is never read while it is drawn
    // into.
    auto blur = [&](Target(&pair)[2], float spread) {
        _blur.Use();
        glUniform1i(_blur.Uniform("uSource"), 0);
        for (int axis = 0; axis < 2; ++axis) {
            Target& dst = pair[1 - axis];
            glBindFramebuffer(GL_FRAMEBUFFER, dst.fbo);
            glViewport(0, 0, dst.width, dst.height);
            BindTexture(0, pair[axis].color);
            glUniform2f(_blur.Uniform("uStep"), axis == 0 ? spread / float(dst.width) : 0.0f,
                        axis == 0 ? 0.0f : spread / float(dst.height));
            FullScreen(_blur);
        }
    };
    if (dof) {
        EnsureTarget(_half[0], hw, hh, true, false, false, true);
        EnsureTarget(_half[1], hw, hh, true, false, false, true);
        downsample(_half[0], _scene.color, width, height, 0.0f, 0.0f);
        blur(_half, 1.0f);
        // A second round with double the step widens the blur without more samples in each round.
        blur(_half, 2.0f);
    }
    if (bloom) {
        EnsureTarget(_quarter[0], qw, qh, true, false, false, true);
        EnsureTarget(_quarter[1], qw, qh, true, false, false, true);
        // Half the real size is passed on purpose: the quarter picture shrinks the scene by four,
        // and a step of 1 / (width / 2) spans two scene pixels instead of one.
        downsample(_quarter[0], _scene.color, width / 2, height / 2, pass->bloomThreshold, pass->bloomKnee);
        blur(_quarter, 1.0f);
        blur(_quarter, 2.0f);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, _final.fbo);
    glViewport(0, 0, width, height);
    _composite.Use();
    BindTexture(0, _scene.color);
    BindTexture(1, _scene.depth);
    BindTexture(2, dof ? _half[0].color : _white);
    BindTexture(3, bloom ? _quarter[0].color : _white);
    glUniform1i(_composite.Uniform("uScene"), 0);
    glUniform1i(_composite.Uniform("uDepth"), 1);
    glUniform1i(_composite.Uniform("uBlurred"), 2);
    glUniform1i(_composite.Uniform("uBloom"), 3);
    glUniform1f(_composite.Uniform("uBloomOn"), bloom ? 1.0f : 0.0f);
    glUniform1f(_composite.Uniform("uBloomIntensity"), bloom ? pass->bloomIntensity : 0.0f);
    glUniform1f(_composite.Uniform("uDofOn"), dof ? 1.0f : 0.0f);
    // These uniforms are left alone when depth of field is off, as the projection need not be a
    // perspective one then and pass may be null.
    if (dof) {
        glm::vec2 nf = NearFar(pass->projection);
        glUniform1f(_composite.Uniform("uFocus"), pass->focusDistance);
        glUniform1f(_composite.Uniform("uFocusRange"), pass->focusRange);
        glUniform1f(_composite.Uniform("uMaxBlur"), pass->maxBlur);
        glUniform1f(_composite.Uniform("uNear"), nf.x);
        glUniform1f(_composite.Uniform("uFar"), nf.y);
    }
    FullScreen(_composite);
    // Frees the targets from their units before the next frame draws into them. Counting down
    // leaves unit 0 active, which the UI and later uploads rely on.
    for (int unit = 3; unit >= 0; --unit) BindTexture(unit, 0);
}

// Draws the UI over the composed picture in command order, with no depth test, so later commands
// lie on top. Stencil state is changed only when a command's mode differs from the one before.
void GlRenderDevice::DrawUi(const UiDrawList& ui, int width, int height) {
    if (ui.commands.empty() || ui.indices.empty()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, _final.fbo);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    _ui.Use();
    glUniform2f(_ui.Uniform("uScreen"), float(width), float(height));
    glUniform1i(_ui.Uniform("uTex"), 0);
    glBindVertexArray(_uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, _uiVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(ui.vertices.size() * sizeof(UiVertex)), ui.vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(ui.indices.size() * sizeof(uint32_t)), ui.indices.data(),
                 GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    UiStencil previous = UiStencil::Off;
    for (const UiDrawCommand& c : ui.commands) {
        // A command whose index range runs past the list is left out, so the GPU does not read
        // beyond the buffer.
        if (c.indexCount == 0 || c.firstIndex + c.indexCount > ui.indices.size()) continue;
        if (c.stencil != previous) {
            // A new run of marks starts from an empty stencil, so an earlier hole never lingers.
            if (c.stencil == UiStencil::Mark) {
                // glClear is limited by the scissor rectangle, so the clip of an earlier command
                // has to go or part of the old marks would stay.
                glDisable(GL_SCISSOR_TEST);
                glStencilMask(0xFF);
                glClearStencil(0);
                glClear(GL_STENCIL_BUFFER_BIT);
            }
            if (c.stencil == UiStencil::Off) {
                glDisable(GL_STENCIL_TEST);
            } else {
                glEnable(GL_STENCIL_TEST);
                const bool mark = c.stencil == UiStencil::Mark;
                // Mark writes 1 wherever its shapes are drawn. The other mode draws only where the
                // stencil is not 1 and changes nothing, so the marked shapes become holes in it.
                glStencilFunc(mark ? GL_ALWAYS : GL_NOTEQUAL, 1, 0xFF);
                glStencilOp(GL_KEEP, GL_KEEP, mark ? GL_REPLACE : GL_KEEP);
            }
            // Marking shapes touch the stencil only and must not show in the picture.
            const GLboolean paint = c.stencil == UiStencil::Mark ? GL_FALSE : GL_TRUE;
            glColorMask(paint, paint, paint, paint);
            previous = c.stencil;
        }
        if (c.clip) {
            glEnable(GL_SCISSOR_TEST);
            // The clip rectangle is x, y, width, height measured from the top, while GL measures
            // from the bottom. In a frame 600 high, y = 100 with height 50 gives 600 - 150 = 450.
            // Negative sizes become 0, since GL rejects them.
            glScissor(c.clipRect.x, height - (c.clipRect.y + c.clipRect.w), std::max(0, c.clipRect.z),
                      std::max(0, c.clipRect.w));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, TextureFor(c.texture));
        glBindVertexArray(_uiVao);
        glDrawElements(GL_TRIANGLES, GLsizei(c.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(uintptr_t(c.firstIndex) * sizeof(uint32_t)));
    }
    glDisable(GL_STENCIL_TEST);
    // The last command may have been a mark, which leaves colour writing off; the clears and draws
    // of the next frame would then have no effect on colour.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
}

// Copies the finished picture to the window's framebuffer, stretched to the window's size. Without
// a window size there is nothing to show, and Capture still works because it reads _final.
void GlRenderDevice::Present(int width, int height) {
    if (_presentWidth <= 0 || _presentHeight <= 0) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _final.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Equal sizes are copied pixel for pixel; otherwise linear filtering smooths the scaling.
    glBlitFramebuffer(0, 0, width, height, 0, 0, _presentWidth, _presentHeight, GL_COLOR_BUFFER_BIT,
                      width == _presentWidth && height == _presentHeight ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderDevice::CollectGarbage(int64_t frame) {
    // The sweep looks through whole tables, so it runs on one frame in 120 only.
    if (frame % 120 != 0) return;
    for (auto it = _meshes.begin(); it != _meshes.end();) {
        GpuMesh& g = it->second;
        // Meshes also go when unused for over 600 frames: last used at frame 100, one stays at 600
        // (100 is not below 0) and goes at 720 (100 is below 120). Textures and targets below go
        // only when the store no longer knows their id.
        if ((g.owned && g.owner.expired()) || g.lastUsed < frame - 600) {
            glDeleteVertexArrays(1, &g.vao);
            glDeleteBuffers(1, &g.vbo);
            glDeleteBuffers(1, &g.ibo);
            it = _meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (!TextureStore::Get(it->first)) {
            glDeleteTextures(1, &it->second.id);
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = _renderTargets.begin(); it != _renderTargets.end();) {
        if (!TextureStore::Get(it->first)) {
            FreeTarget(it->second);
            it = _renderTargets.erase(it);
        } else {
            ++it;
        }
    }
}

void GlRenderDevice::Submit(const RenderFrame& frame) {
    if (!_ready) return;
    // Counted before any drawing, so meshes used now carry this number as their last use and the
    // sweep at the end of the frame keeps them.
    ++_frame;
    const int w = frame.width, h = frame.height;
    _width = w, _height = h;
    // The scene's depth is a texture because the composite reads it. _final needs no depth but has
    // a stencil for the UI's marks.
    EnsureTarget(_scene, w, h, true, true, true, true);
    EnsureTarget(_final, w, h, true, false, false, true, true);

    if (frame.shadows) {
        if (EnsureTarget(_shadow, SHADOW_SIZE, SHADOW_SIZE, false, true, true, false)) {
            glBindTexture(GL_TEXTURE_2D, _shadow.depth);
            // Set each frame, as EnsureTarget gives a newly built depth texture plain nearest
            // sampling. With comparison on, a lookup returns how far the point is lit instead of a
            // depth.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        }
        DrawShadowMap(frame);
    }

    // Below quality 1 this is 0, which makes EnsureMultisample free its buffers and return false,
    // so passes draw straight into the plain targets.
    const int samples = frame.quality >= 1 ? std::min(4, _maxSamples) : 0;
    // Render targets first: the screen's canvas may show them this very frame.
    for (size_t i = 0; i < frame.passCount; ++i) {
        const RenderPass& p = frame.passes[i];
        // Texture 0 stands for the screen; those passes are drawn in the second loop.
        if (p.targetTexture == 0) continue;
        Target* t = RenderTargetFor(p.targetTexture);
        if (!t) continue;
        // One multisampled buffer serves the render targets in turn and is rebuilt when the size
        // differs from the last one used.
        if (EnsureMultisample(_msaaTarget, t->width, t->height, samples)) {
            glBindFramebuffer(GL_FRAMEBUFFER, _msaaTarget.fbo);
            DrawPass(frame, p, true, t->width, t->height);
            glBindFramebuffer(GL_READ_FRAMEBUFFER, _msaaTarget.fbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, t->fbo);
            // Resolves the samples into the plain texture. Only colour is copied, and the two
            // rectangles must be equal because GL does not scale a multisampled source.
            glBlitFramebuffer(0, 0, t->width, t->height, 0, 0, t->width, t->height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        } else {
            glBindFramebuffer(GL_FRAMEBUFFER, t->fbo);
            DrawPass(frame, p, true, t->width, t->height);
        }
    }

    const bool multisample = EnsureMultisample(_msaa, w, h, samples);
    glBindFramebuffer(GL_FRAMEBUFFER, multisample ? _msaa.fbo : _scene.fbo);
    const RenderPass* post = nullptr;
    bool any = false;
    for (size_t i = 0; i < frame.passCount; ++i) {
        const RenderPass& p = frame.passes[i];
        if (p.targetTexture != 0) continue;
        DrawPass(frame, p, false, w, h);   // screen passes cover the whole picture
        // Effects are applied once to the whole picture, so when several screen passes ask for
        // them the settings of the last one win.
        if (p.bloom || p.depthOfField) post = &p;
        any = true;
    }
    // With no screen pass nothing has cleared the picture, so it is made black here; otherwise the
    // UI would lie over an old frame.
    if (!any) {
        glViewport(0, 0, w, h);
        glClearColor(0, 0, 0, 1);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    if (multisample) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, _msaa.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _scene.fbo);
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        // Depth is resolved only when depth of field will use it. The copy needs GL_NEAREST and
        // the same depth format on both sides, so the 24-bit formats in EnsureTarget and
        // EnsureMultisample have to change together.
        if (post && post->depthOfField) glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    PostProcess(post, w, h);
    if (frame.ui) DrawUi(*frame.ui, w, h);
    Present(w, h);
    CollectGarbage(_frame);
    _hasFrame = true;
}

// Reads back the last submitted frame, UI included, at the frame's own size and not the window's.
// False until a frame has been submitted.
bool GlRenderDevice::Capture(Bitmap& out) {
    if (!_hasFrame) return false;
    out = Bitmap(_width, _height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _final.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL rows run bottom up; bitmaps top down. The picture is opaque.
    const size_t row = size_t(_width) * 4;
    std::vector<uint8_t> swap(row);
    // Swaps rows from the outside in. With a height of 5 it swaps 0 with 4 and 1 with 3, and row 2
    // stays where it is.
    for (int y = 0; y < _height / 2; ++y) {
        uint8_t* a = out.Pixel(0, y);
        uint8_t* b = out.Pixel(0, _height - 1 - y);
        std::copy(a, a + row, swap.data());
        std::copy(b, b + row, a);
        std::copy(swap.data(), swap.data() + row, b);
    }
    // Alpha is the fourth byte of each pixel. Blending may have left other values there, which
    // would make a saved picture partly see-through.
    for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
    return true;
}

// Takes the picture from the cheapest place that has it: the bitmap in memory, the uploaded
// texture, or the render target. No rows are swapped, unlike in Capture, since bitmaps are
// uploaded top row first and render targets are drawn upside down.
bool GlRenderDevice::ReadTexture(int textureId, Bitmap& out) {
    const TextureStore::Entry* e = TextureStore::Get(textureId);
    if (!e) return false;
    if (e->bitmap && e->bitmap->HasPixels()) {
        out = *e->bitmap;
        return true;
    }
    if (e->bitmap) {
        // Only the GPU holds the picture: read it back through a framebuffer.
        auto it = _textures.find(textureId);
        // Without pixels in memory and without an upload there is no picture to return.
        if (it == _textures.end() || !it->second.id) return false;
        out = Bitmap(e->bitmap->width, e->bitmap->height);
        GLuint fbo = 0;
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
        // GL ES cannot read a texture directly, so it is attached to a short-lived framebuffer;
        // deleting that leaves the texture itself alone.
        glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, it->second.id, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, out.width, out.height, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &fbo);
        return true;
    }
    Target* t = RenderTargetFor(textureId);
    if (!t) return false;
    out = Bitmap(t->width, t->height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, t->fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, t->width, t->height, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return true;
}
