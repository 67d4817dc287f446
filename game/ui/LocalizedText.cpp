#include "game/ui/LocalizedText.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"

Text* LocalizedText::Bind(Text* label, std::string key) {
    if (!label) return nullptr;
    // On a shown label the new component wakes before it has its key: the text comes now.
    auto* bound = label->gameObject()->AddComponent<LocalizedText>();
    bound->key = std::move(key);
    if (label->gameObject()->ActiveInHierarchy()) bound->OnEnable();
    return label;
}

void LocalizedText::OnEnable() {
    if (key.empty()) return;
    if (Text* label = GetComponent<Text>()) label->text = GameManager::GetString(key);
}
