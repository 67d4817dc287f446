#pragma once
// The backend that performs a RenderFrame: the GL renderer in a window, or a recorder headless.
#include "engine/render/Bitmap.h"
#include "engine/render/RenderFrame.h"

class RenderDevice {
public:
    virtual ~RenderDevice() = default;
    virtual void Submit(const RenderFrame& frame) = 0;
    // The last finished frame, screen canvas included, rows top to bottom.
    virtual bool Capture(Bitmap& out) = 0;
    // The picture in a render target (after the frame that drew it).
    virtual bool ReadTexture(int textureId, Bitmap& out) = 0;
};
