#pragma once
// A warning message that hides itself 2 s after it was last shown. Showing it again while an
// earlier fade-out is pending replaces that fade-out, so the new message stays its full time.
#include <string>

#include "engine/core/Component.h"

class Text;

class WarningToast : public Component {
public:
    static constexpr float FADE_OUT_DELAY = 2.0f;

    Text* _text = nullptr;   // the label; the first one on the object or below when not set

    void SetText(const std::string& message);
    // Shows the toast, or, when it is already shown, starts its 2 s again.
    void Show();
    void FadeOut();

    void Awake() override;
    void OnEnable() override;

private:
    void ScheduleFadeOut();
};
