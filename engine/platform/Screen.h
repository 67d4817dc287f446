#pragma once
// The screen the game draws on: size in pixels, the safe area, orientation and frame-rate
// settings. The window backend keeps it current; headless runs set it (or leave it zero).
#include <glm/glm.hpp>

class Screen {
public:
    static int width;
    static int height;
    static float dpi;
    static glm::vec4 safeArea;          // x, y, width, height in pixels, y up from the bottom
    static int targetFrameRate;
    static int qualityLevel;            // 0 low (no shadows or bloom), 1 high
    static bool autorotateToPortrait, autorotateToLandscapeLeft, autorotateToLandscapeRight;

    static void SetSize(int w, int h);  // also resets the safe area to the full screen
    static bool IsPortrait() { return height >= width; }
};
