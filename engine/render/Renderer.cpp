/*
 * Runs one frame from start to end: the UI source fills the draw list, FrameBuilder turns the
 * scene into a RenderFrame, and the device performs it. The frame, the UI list, the device and the
 * hook live in one function-local state shared by all calls. Captures and texture reads go
 * straight to the current device.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Engine.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RecordingRenderDevice.h"
#include "engine/render/StaticBatcher.h"

namespace {
struct RendererState {
    std::unique_ptr<RenderDevice> device = std::make_unique<RecordingRenderDevice>();
    // 0 means not installed, which makes repeated Install and Uninstall calls harmless.
    int hook = 0;
    RenderFrame frame;
    UiDrawList ui;
    std::function<void(UiDrawList&)> uiSource;
    std::function<void(UiDrawList&)> defaultUiSource;
};
RendererState& State() {
    static RendererState state;
    return state;
}
}   // namespace

void Renderer::SetDevice(std::unique_ptr<RenderDevice> device) {
    State().device = device ? std::move(device) : std::make_unique<RecordingRenderDevice>();
}
RenderDevice& Renderer::Device() { return *State().device; }
RecordingRenderDevice* Renderer::Recording() { return dynamic_cast<RecordingRenderDevice*>(State().device.get()); }

void Renderer::Install() {
    if (State().hook) return;
    State().hook = Engine::AddHook(Engine::Phase::AfterLateUpdate, [] {
        CameraBrain::UpdateAll();   // the camera takes its shot first
        Render();
    });
}

bool Renderer::IsInstalled() { return State().hook != 0; }

void Renderer::Uninstall() {
    if (State().hook) Engine::RemoveHook(State().hook);
    State().hook = 0;
}

void Renderer::SetUiSource(std::function<void(UiDrawList&)> source) { State().uiSource = std::move(source); }

void Renderer::SetDefaultUiSource(std::function<void(UiDrawList&)> source) { State().defaultUiSource = std::move(source); }

void Renderer::Render() {
    RendererState& s = State();
    // The canvas first: it tells which filmed pictures are on screen this frame.
    s.ui.Clear();
    // With neither source set the list stays empty, and the frame is still built and submitted.
    if (const auto& source = s.uiSource ? s.uiSource : s.defaultUiSource) source(s.ui);
    FrameBuilder::Build(s.frame, &s.ui);
    // Points into the shared state, so the list behind LastFrame().ui changes with the next
    // Render.
    s.frame.ui = &s.ui;
    s.device->Submit(s.frame);
    // Must follow Submit: drawing is what gives the device its own copy of a batch.
    StaticBatcher::ReleaseUploadedCopies(*s.device);
}

const RenderFrame& Renderer::LastFrame() { return State().frame; }

bool Renderer::CaptureFrame(Bitmap& out) { return State().device->Capture(out); }

bool Renderer::ReadTexture(int textureId, Bitmap& out) { return State().device->ReadTexture(textureId, out); }

bool Renderer::SaveScreenshot(const std::string& path) {
    Bitmap picture;
    // A failed capture stops here, so nothing is written.
    return CaptureFrame(picture) && PngWriter::Write(path, picture);
}

// Keeps the device, the hook and the UI sources. Passes stay allocated for reuse, so their camera
// pointers are nulled lest they outlive the scene.
void Renderer::Reset() {
    StaticBatcher::Reset();
    RendererState& s = State();
    for (RenderPass& p : s.frame.passes) p.camera = nullptr;
    s.frame.passCount = 0;
    s.frame.shadowCasters.clear();
    s.ui.Clear();
}
