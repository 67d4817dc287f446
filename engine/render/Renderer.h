#pragma once
// The renderer's front: builds the frame from the scene and hands it to its device. Install()
// makes it run every frame after the late updates (before end-of-frame routines, so a routine
// waiting for the end of the frame can capture it). It owns its device; until one is set the
// recording twin is in place (frames are recorded, not drawn).
#include <functional>
#include <memory>
#include <string>

#include "engine/render/Bitmap.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/UiDrawList.h"

class Renderer {
public:
    // Null puts a fresh recording twin in place.
    static void SetDevice(std::unique_ptr<RenderDevice> device);
    static RenderDevice& Device();
    // The device when it is the recording twin; else null.
    static class RecordingRenderDevice* Recording();
    static void Install();
    static void Uninstall();
    static bool IsInstalled();

    // Builds and submits a frame now.
    static void Render();
    static const RenderFrame& LastFrame();

    // Where the screen canvas comes from; by default (or given nothing) the default source,
    // which the UI system sets to its draw list when its first canvas appears.
    static void SetUiSource(std::function<void(UiDrawList&)> source);
    static void SetDefaultUiSource(std::function<void(UiDrawList&)> source);

    static bool CaptureFrame(Bitmap& out);
    static bool SaveScreenshot(const std::string& path);
    static bool ReadTexture(int textureId, Bitmap& out);

    // Drops batches and the frame (tests, scene teardown).
    static void Reset();
};
