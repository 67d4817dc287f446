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

void Screen::SetSize(int w, int h) {
    width = w;
    height = h;
    safeArea = {0.0f, 0.0f, float(w), float(h)};
}
