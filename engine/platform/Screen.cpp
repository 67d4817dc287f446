/*
 * Holds the screen's settings as plain shared values and works out the orientation from the size
 * and the device's report.
 */
#include "engine/platform/Screen.h"

int Screen::width = 0;
int Screen::height = 0;
float Screen::dpi = 160.0f;
glm::vec4 Screen::safeArea{0.0f};
int Screen::targetFrameRate = 30;
int Screen::qualityLevel = 0;
bool Screen::autorotateToPortrait = true;
bool Screen::autorotateToLandscapeLeft = false;
bool Screen::autorotateToLandscapeRight = false;
ScreenOrientation Screen::reportedOrientation = ScreenOrientation::Unknown;

void Screen::SetSize(int w, int h) {
    width = w;
    height = h;
    // Replaces any earlier safe area, so a smaller one has to be set after the size.
    safeArea = {0.0f, 0.0f, float(w), float(h)};
}

ScreenOrientation Screen::Orientation() {
    // A square screen counts as tall, and so does the unset size 0 by 0.
    const bool tall = height >= width;
    switch (reportedOrientation) {
        case ScreenOrientation::Portrait:
        case ScreenOrientation::PortraitUpsideDown:
            if (tall) return reportedOrientation;
            break;
        case ScreenOrientation::LandscapeLeft:
        case ScreenOrientation::LandscapeRight:
            if (!tall) return reportedOrientation;
            break;
        case ScreenOrientation::Unknown: break;
    }
    // A 1280 by 720 screen reported as Portrait ends here as LandscapeLeft.
    return tall ? ScreenOrientation::Portrait : ScreenOrientation::LandscapeLeft;
}
