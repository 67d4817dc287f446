#pragma once
// On a price label: Error() flashes it red for 0.5 s with the "error" sound, when the player
// cannot afford the price.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/Color.h"

class Text;

class TextAnimation : public Component {
public:
    static constexpr glm::vec4 NORMAL_COLOR = Rgb(255, 250, 240);
    static constexpr glm::vec4 ERROR_COLOR{1.0f, 0.0f, 0.0f, 1.0f};

    void Error();
    void ResetText();

    void Start() override;

private:
    Text* Label() const;
};
