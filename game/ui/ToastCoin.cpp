/*
 * Passes each string to its label, skipping one not set.
 */
#include "game/ui/ToastCoin.h"

#include "engine/ui/Text.h"

void ToastCoin::SetText(const std::string& message) {
    if (_text) _text->text = message;
}

void ToastCoin::SetPrice(const std::string& price) {
    if (_price) _price->text = price;
}
