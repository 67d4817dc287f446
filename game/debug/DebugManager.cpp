/*
 * Plays the level-up sound, then runs two independent animations, each skipped when its object has
 * not been set. Both take about a second and can be restarted by another press.
 */
#include "game/debug/DebugManager.h"

#include <charconv>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/services/AudioManager.h"

void DebugManager::OnClickTestButton() {
    AudioManager::PlaySe("lvup", -1);
    if (_lvupImage) {
        // The level-up banner's pop and flight, on this component's own banner.
        SceneObject* banner = _lvupImage;
        RectTransform* rect = RectTransform::Of(banner);
        banner->SetActive(true);
        // Ends a replay still running, so that two sequences never pull at the same banner.
        Tweens::Kill(banner);
        if (rect) rect->anchoredPosition = offset;
        Tween seq = Tweens::Sequence(banner);
        seq.Append(Tweens::Scale(banner, {1, 0.5f, 1}, 0.5f).SetEase(Ease::InOutBack));
        seq.Append(Tweens::Scale(banner, {1, 1, 1}, 0.2f));
        // Flies up 155 units from the resting place: with an offset of -15 it ends at 140, and the
        // completion puts it back.
        if (rect) seq.Append(Tweens::AnchorPos(rect, offset + glm::vec2(0, 155), 0.3f));
        // The banner may be destroyed before the sequence ends; the handle is tested before the
        // banner or its rect is touched.
        Handle<SceneObject> alive = banner->GetHandle();
        seq.OnComplete([alive, rect, at = offset] {
            if (!alive) return;
            if (rect) rect->anchoredPosition = at;
            alive->SetActive(false);
        });
    }
    if (_lvText) {
        SceneObject* label = _lvText->GetSceneObject();
        Tweens::Kill(label);
        label->SetLocalEulerAngles({0, 0, 0});
        Tweens::LocalRotate(label, {720, 0, 0}, 1.0f);
        Handle<Component> text = _lvText->GetHandle();
        Schedule("DebugLvText", 0.5f, [this, text] {
            if (!text) return;
            // Stays 0 when the label does not start with a number, so such a label becomes "1";
            // "12" becomes "13".
            int shown = 0;
            const std::string& now = _lvText->text;
            std::from_chars(now.data(), now.data() + now.size(), shown);
            _lvText->text = std::to_string(shown + 1);
        });
    }
}
