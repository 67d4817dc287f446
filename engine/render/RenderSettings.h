#pragma once
// Scene-wide lighting: a soft two-colour ambient term (sky above, ground below) and the share
// of the sun's light that falls on a surface.
#include <glm/glm.hpp>

class RenderSettings {
public:
    static inline glm::vec3 ambientSkyColor{0.52f, 0.54f, 0.60f};
    static inline glm::vec3 ambientGroundColor{0.42f, 0.38f, 0.34f};
    static inline float ambientIntensity = 1.0f;
    // How much of a light's colour × intensity reaches a surface facing it.
    static inline float sunScale = 0.6f;
    static void Reset() {
        ambientSkyColor = {0.52f, 0.54f, 0.60f};
        ambientGroundColor = {0.42f, 0.38f, 0.34f};
        ambientIntensity = 1.0f;
        sunScale = 0.6f;
    }
};
