#pragma once
// The backend that performs a RenderFrame: the GL renderer in a window, or a recorder headless.
#include "engine/render/Bitmap.h"
#include "engine/render/RenderFrame.h"

struct Mesh;

class RenderDevice {
public:
    virtual ~RenderDevice() = default;
    virtual void Submit(const RenderFrame& frame) = 0;
    // The last finished frame, screen canvas included, rows top to bottom.
    virtual bool Capture(Bitmap& out) = 0;
    // The picture in a render target (after the frame that drew it).
    virtual bool ReadTexture(int textureId, Bitmap& out) = 0;
    // True when the device holds its own copy of this version of the mesh (it has drawn it), so
    // that a merged scenery batch need not keep its vertices in memory as well.
    virtual bool HoldsMesh(const Mesh& /*mesh*/) const { return false; }
};
