#include "game/ui/LocalizedText.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"

Text* LocalizedText::Bind(Text* label, std::string key) {
    if (!label) return nullptr;
    label->gameObject()->AddComponent<LocalizedText>()->key = std::move(key);
    return label;
}

void LocalizedText::OnEnable() {
    if (Text* label = GetComponent<Text>()) label->text = GameManager::GetString(key);
}
