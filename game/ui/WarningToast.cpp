/*
 * Ties the toast's timer to its object's active state: Show activates the object or restarts the
 * delay, and FadeOut deactivates it.
 */
#include "game/ui/WarningToast.h"

#include "engine/ui/Text.h"

void WarningToast::Awake() {
    if (!_text) _text = gameObject()->GetComponentInChildren<Text>(true);
}

void WarningToast::SetText(const std::string& message) {
    if (_text) _text->text = message;
}

void WarningToast::Show() {
    // Activating an object that is already active would not run OnEnable, so the delay is
    // restarted directly.
    if (gameObject()->ActiveSelf()) ScheduleFadeOut();
    else gameObject()->SetActive(true);   // OnEnable schedules the fade-out
}

void WarningToast::OnEnable() { ScheduleFadeOut(); }

void WarningToast::ScheduleFadeOut() {
    Cancel("FadeOut");   // an older fade-out would cut this message short
    Schedule("FadeOut", FADE_OUT_DELAY, &WarningToast::FadeOut);
}

void WarningToast::FadeOut() { gameObject()->SetActive(false); }
