#include "engine/ui/SafeArea.h"

#include "engine/platform/Screen.h"
#include "engine/ui/RectTransform.h"

void SafeArea::Awake() { Apply(); }

bool SafeArea::Apply() {
    glm::vec4 area = Screen::safeArea;
    glm::ivec2 screen{Screen::width, Screen::height};
    if (_applied && area == _lastSafeArea && screen == _lastScreen) return false;
    _applied = true;
    _lastSafeArea = area;
    _lastScreen = screen;
    RectTransform* rt = RectTransform::Of(gameObject());
    if (screen.x <= 0 || screen.y <= 0 || area.z <= 0 || area.w <= 0) {
        rt->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        return true;
    }
    // The safe area is measured from the bottom left, like the anchors.
    glm::vec2 size{float(screen.x), float(screen.y)};
    rt->SetAnchors(glm::vec2(area.x, area.y) / size, glm::vec2(area.x + area.z, area.y + area.w) / size);
    return true;
}
