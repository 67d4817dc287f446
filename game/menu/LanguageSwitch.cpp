/*
 * Changes the stored language and rewrites the labels already on screen. Apply reads the old
 * language before replacing it, because ReText needs both: the old one to recognise unbound labels
 * by their text, the new one to fill them.
 */
#include "game/menu/LanguageSwitch.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/progress/PlayerData.h"
#include "game/ui/LocalizedText.h"

namespace {
// Any code other than the two tested gets the English text.
const std::string& InLanguage(const LocalizeParam& row, int lang) {
    if (lang == Localize::LANG_JAPANESE) return row.ja;
    return lang == Localize::LANG_CHINESE_TRADITIONAL ? row.zhtw : row.en;
}

// Adds to out, so several scenes can be gathered into one list.
void CollectTexts(const Scene& scene, std::vector<Text*>& out) {
    for (const auto& root : scene.Roots()) root->GetComponentsInChildren<Text>(out, true);
}
}   // namespace

namespace LanguageSwitch {
void Apply(int lang) {
    PlayerData* record = PlayerData::Instance();
    const int from = record->GetLang();
    if (from == lang) return;
    record->SetLang(lang);
    record->Save();
    const int changed = ReText(from, lang);
    Log::Line("LanguageSwitch: " + std::to_string(from) + " -> " + std::to_string(lang) + ", " + std::to_string(changed) +
              " labels");
}

int ReText(int from, int to) {
    Localize& table = GameManager::Tables().localize;
    // The old language's texts back to their keys; where two keys share a text the first wins
    // (their texts in the other languages are near-synonyms).
    std::unordered_map<std::string, const LocalizeParam*> byText;
    // The map points into the table's rows, so the table must not change while it is in use. Empty
    // texts are left out, or every blank label would match one.
    for (const LocalizeParam& row : table._param) {
        const std::string& text = InLanguage(row, from);
        if (!text.empty()) byText.emplace(text, &row);
    }
    std::vector<Text*> labels;
    CollectTexts(SceneManager::GetActiveScene(), labels);
    CollectTexts(SceneManager::PersistentScene(), labels);
    int changed = 0;
    for (Text* label : labels) {
        std::string next;
        // The key decides here, whatever the label shows at the moment. Text found in neither way
        // is left alone.
        if (auto* bound = label->GetComponent<LocalizedText>()) {
            next = table.GetString(bound->key, to);
        } else if (auto it = byText.find(label->text); it != byText.end()) {
            next = InLanguage(*it->second, to);
        } else {
            continue;
        }
        if (next != label->text) {
            label->text = next;
            ++changed;
        }
    }
    return changed;
}
}   // namespace LanguageSwitch
