#pragma once
// A small software rasteriser: flat-shaded, vertex-coloured triangles with a depth buffer,
// enough to look at the game's models on a machine without a GPU.
#include <glm/glm.hpp>
#include <vector>

#include "engine/render/Bitmap.h"
#include "engine/render/Mesh.h"

class SoftRaster {
public:
    SoftRaster(int width, int height);
    void ClearSky(const glm::vec3& top, const glm::vec3& bottom);
    // `viewProj` maps world to clip space (orthographic or perspective with w > 0).
    void DrawMesh(const Mesh& mesh, const glm::mat4& world, const glm::mat4& viewProj, const glm::vec4& tint);
    void SetLight(const glm::vec3& towardsSun) { _sun = glm::normalize(towardsSun); }
    const Bitmap& Image() const { return _image; }
    Bitmap& Image() { return _image; }

private:
    void Raster(const glm::vec4 clip[3], const glm::vec4& color, bool blend);
    Bitmap _image;
    std::vector<float> _depth;
    glm::vec3 _sun{0.4f, 0.85f, 0.35f};
};
