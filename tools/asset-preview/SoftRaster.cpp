/*
 * Paints triangles into an RGBA picture on the CPU. ClearSky fills the picture and resets the
 * depth buffer, so it comes before the meshes of each picture; DrawMesh then lights each triangle,
 * takes it to clip space and hands it to Raster, which tests and fills pixels. Picture and depths
 * stay in the object between calls, so meshes drawn one after another hide each other properly.
 */
#include "SoftRaster.h"

#include <algorithm>
#include <cmath>

SoftRaster::SoftRaster(int width, int height) : _image(width, height), _depth(size_t(width) * size_t(height), 1e30f) {}

void SoftRaster::ClearSky(const glm::vec3& top, const glm::vec3& bottom) {
    for (int y = 0; y < _image.height; ++y) {
        // The top row gets t = 0 and the bottom row 1; the max keeps a picture one row high from
        // dividing by zero.
        float t = float(y) / float(std::max(1, _image.height - 1));
        glm::vec3 c = glm::mix(top, bottom, t);
        for (int x = 0; x < _image.width; ++x) {
            uint8_t* p = _image.Pixel(x, y);
            p[0] = uint8_t(c.r * 255.0f);
            p[1] = uint8_t(c.g * 255.0f);
            p[2] = uint8_t(c.b * 255.0f);
            p[3] = 255;
        }
    }
    std::fill(_depth.begin(), _depth.end(), 1e30f);
}

void SoftRaster::DrawMesh(const Mesh& mesh, const glm::mat4& world, const glm::mat4& viewProj, const glm::vec4& tint) {
    // The inverse transpose keeps normals at right angles to their faces when the world matrix
    // scales unevenly.
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(world)));
    glm::mat4 mvp = viewProj * world;
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const Vertex& v0 = mesh.vertices[mesh.indices[i]];
        const Vertex& v1 = mesh.vertices[mesh.indices[i + 1]];
        const Vertex& v2 = mesh.vertices[mesh.indices[i + 2]];
        // The first corner alone gives normal and colour, which makes the shading flat.
        glm::vec3 n = glm::normalize(normalMatrix * v0.normal);
        float diffuse = std::max(0.0f, glm::dot(n, _sun));
        float hemi = 0.5f + 0.5f * n.y;
        // A face looking straight down gets 0.42; one looking straight up with the default sun
        // gets 0.42 + 0.16 + 0.55 * 0.85, about 1.05, hence the clamp to 1 below.
        float light = 0.42f + 0.16f * hemi + 0.55f * diffuse;
        glm::vec4 c = glm::vec4(v0.color) * tint;
        glm::vec4 lit(glm::min(glm::vec3(c) * light, glm::vec3(1.0f)), c.a);
        glm::vec4 clip[3] = {mvp * glm::vec4(v0.position, 1), mvp * glm::vec4(v1.position, 1),
                             mvp * glm::vec4(v2.position, 1)};
        // There is no clipping: a triangle with any corner at or behind the eye is dropped whole,
        // since the division by w would fail or mirror it.
        if (clip[0].w <= 1e-4f || clip[1].w <= 1e-4f || clip[2].w <= 1e-4f) continue;
        Raster(clip, lit, c.a < 0.999f);
    }
}

void SoftRaster::Raster(const glm::vec4 clip[3], const glm::vec4& color, bool blend) {
    glm::vec3 s[3];
    for (int i = 0; i < 3; ++i) {
        glm::vec3 ndc = glm::vec3(clip[i]) / clip[i].w;
        s[i] = glm::vec3((ndc.x * 0.5f + 0.5f) * float(_image.width), (0.5f - ndc.y * 0.5f) * float(_image.height), ndc.z);
    }
    float area = (s[1].x - s[0].x) * (s[2].y - s[0].y) - (s[2].x - s[0].x) * (s[1].y - s[0].y);
    // Zero area leaves here too, so the weights below can be divided by it.
    if (area >= 0.0f) return;   // back face (screen y points down, so front faces have negative area)
    int x0 = std::max(0, int(std::floor(std::min({s[0].x, s[1].x, s[2].x}))));
    int x1 = std::min(_image.width - 1, int(std::ceil(std::max({s[0].x, s[1].x, s[2].x}))));
    int y0 = std::max(0, int(std::floor(std::min({s[0].y, s[1].y, s[2].y}))));
    int y1 = std::min(_image.height - 1, int(std::ceil(std::max({s[0].y, s[1].y, s[2].y}))));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float px = float(x) + 0.5f, py = float(y) + 0.5f;
            float w0 = (s[2].x - s[1].x) * (py - s[1].y) - (s[2].y - s[1].y) * (px - s[1].x);
            float w1 = (s[0].x - s[2].x) * (py - s[2].y) - (s[0].y - s[2].y) * (px - s[2].x);
            float w2 = (s[1].x - s[0].x) * (py - s[0].y) - (s[1].y - s[0].y) * (px - s[0].x);
            // Inside, all three have the sign of area, which is negative. Corners (0,0), (0,4),
            // (4,0) give area -16; the centre of pixel (0,0) gives -12, -2, -2, thus weights 0.75,
            // 0.125, 0.125.
            if (w0 > 0 || w1 > 0 || w2 > 0) continue;
            w0 /= area;
            w1 /= area;
            w2 /= area;
            float z = w0 * s[0].z + w1 * s[1].z + w2 * s[2].z;
            float& d = _depth[size_t(y) * size_t(_image.width) + size_t(x)];
            if (z >= d) continue;
            uint8_t* p = _image.Pixel(x, y);
            // Translucent triangles leave the depth as it is, so whatever should show through them
            // has to be drawn first.
            if (blend) {
                float a = color.a;
                for (int k = 0; k < 3; ++k) p[k] = uint8_t(float(p[k]) * (1 - a) + color[k] * 255.0f * a);
            } else {
                d = z;
                for (int k = 0; k < 3; ++k) p[k] = uint8_t(color[k] * 255.0f);
            }
        }
}
