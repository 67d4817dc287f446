#pragma once
// A fixed text of the localisation table on a label, looked up whenever the label is shown:
// dialogs are built before the player's language is known.
#include <string>

#include "engine/core/Component.h"

class Text;

class LocalizedText : public Component {
public:
    std::string key;

    // Puts the key on the label's object; gives the label.
    static Text* Bind(Text* label, std::string key);

    void OnEnable() override;
};
