/*
 * Takes the colour from TextAnimation, so both kinds of label match.
 */
#include "game/ui/TextColorWhite.h"

#include "engine/ui/Text.h"
#include "game/ui/TextAnimation.h"

void TextColorWhite::Start() {
    if (Text* label = GetComponent<Text>()) label->color = TextAnimation::NORMAL_COLOR;
}
