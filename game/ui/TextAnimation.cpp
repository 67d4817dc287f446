/*
 * Colours its label and sets it back by a scheduled call.
 */
#include "game/ui/TextAnimation.h"

#include "engine/ui/Text.h"
#include "game/ui/ModalLinks.h"

Text* TextAnimation::Label() const { return GetComponent<Text>(); }

void TextAnimation::Start() {
    if (Text* label = Label()) label->color = NORMAL_COLOR;
}

void TextAnimation::Error() {
    if (Text* label = Label()) label->color = ERROR_COLOR;
    // Drops a reset still waiting from an earlier call, which would cut the new flash short.
    CancelAll();
    Schedule("ResetText", 0.5f, &TextAnimation::ResetText);
    ModalLinks::PlaySe("error");
}

void TextAnimation::ResetText() {
    if (Text* label = Label()) label->color = NORMAL_COLOR;
}
