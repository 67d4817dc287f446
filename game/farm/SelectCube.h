#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/Color.h"

// A cube over an uncleared tile that borders usable land; the clearing flow offers it.
class SelectCube : public Component {
public:
    static constexpr glm::vec4 WALL_COLOR{0, 0, 1, 0};         // hidden wall, after the walls are built
    static constexpr glm::vec4 OFFERED_COLOR{0, 0, 0, 0.4f};   // offered by the clearing dialog
    static constexpr glm::vec4 CHOSEN_COLOR = Rgb(255, 255, 255, 100);
    static constexpr glm::vec4 ASIDE_COLOR{1, 0, 0, 0};   // another cube was chosen
    static constexpr glm::vec3 NORMAL_SCALE{3, 6, 3};
    static constexpr glm::vec3 PRESSED_SCALE{3.2f, 6.2f, 3.2f};

    int x = 0;
    int z = 0;
    bool _isVisible = false;

    // Shown as a candidate.
    void Offer();
    // Chooses this cube's tile: the other cubes are set aside and the confirm dialog opens.
    void OnClick();

private:
    void SetState(const char* tag, glm::vec4 color, bool visible);
};
