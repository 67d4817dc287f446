#pragma once
// What the screen canvas hands the renderer each frame: textured, coloured triangles in screen
// pixels (origin top left, y down), in draw order, with optional clipping rectangles.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

struct UiVertex {
    glm::vec2 position;   // pixels
    glm::vec2 uv;
    glm::vec4 color;   // straight alpha
};

// How a command uses the stencil: Mark writes its shape into the stencil and draws no colour;
// Outside draws only where the shapes marked since the last run of Mark commands do not lie.
// A spotlight marks its hole, then darkens everything outside it.
enum class UiStencil : uint8_t { Off, Mark, Outside };

struct UiDrawCommand {
    int texture = 0;   // TextureStore id; 0 draws plain colour
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    bool clip = false;
    glm::ivec4 clipRect{0};   // x, y, width, height in pixels, y down
    UiStencil stencil = UiStencil::Off;
};

struct UiDrawList {
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UiDrawCommand> commands;
    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
};
