#pragma once
// The screen the game draws on: size in pixels, the safe area, orientation and frame-rate
// settings. The window backend keeps it current; headless runs set it (or leave it zero).
#include <glm/glm.hpp>

// Which way up the device is held. Left and right name the side the top of the device
// turned to (left: turned a quarter counter-clockwise from portrait).
enum class ScreenOrientation { Unknown, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

class Screen {
public:
    static int width;
    static int height;
    static float dpi;
    static glm::vec4 safeArea;   // x, y, width, height in pixels, y up from the bottom
    static int targetFrameRate;
    static int qualityLevel;   // 0 low (no shadows or bloom), 1 high
    static bool autorotateToPortrait, autorotateToLandscapeLeft, autorotateToLandscapeRight;

    // What the device reports (Unknown where it tells nothing, as desktops do).
    static ScreenOrientation reportedOrientation;

    static void SetSize(int w, int h);   // also resets the safe area to the full screen
    // The orientation: the reported one while it agrees with the screen's shape, else the shape
    // decides (a tall screen is portrait, a wide one landscape-left). A desktop window keeps its
    // shape whatever way its monitor stands.
    static ScreenOrientation Orientation();
    // Exactly portrait: upside-down portrait does not count.
    static bool IsPortrait() { return Orientation() == ScreenOrientation::Portrait; }
};
