/*
 * Ties a tap on the neighbouring Button to activating the menu dialog's object, whose OnEnable
 * does the rest.
 */
#include "game/ui/MenuButton.h"

#include "engine/ui/Button.h"
#include "game/ui/Modal.h"

void MenuButton::Awake() {
    if (Button* button = GetComponent<Button>()) button->onClick.AddListener([this] { OnClick(); });
}

void MenuButton::OnClick() {
    if (_menuModal) _menuModal->gameObject()->SetActive(true);
}
