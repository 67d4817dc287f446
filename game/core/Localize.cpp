#include "game/core/Localize.h"

#include "engine/core/Log.h"
#include "game/progress/PlayerData.h"

const std::vector<std::string>& LocalizeParam::Columns() {
    static const std::vector<std::string> columns{"key", "ja", "en", "zhtw"};
    return columns;
}

LocalizeParam LocalizeParam::FromFields(std::vector<std::string>&& f) {
    return LocalizeParam{std::move(f[0]), std::move(f[1]), std::move(f[2]), std::move(f[3])};
}

void LocalizeParam::ReplaceLineBreaks() {
    table_text::ReplaceLineBreaks(ja);
    table_text::ReplaceLineBreaks(en);
    table_text::ReplaceLineBreaks(zhtw);
}

Localize Localize::LoadFromFile(const std::string& path) {
    Localize table;
    table.LoadFile(path);
    return table;
}

const std::string& Localize::GetString(const std::string& key, int lang) {
    Param* row = FindParam(key);
    if (!row) {
        // A text the table lacks is a fault of the table, not of the player's action: the
        // screen shows the key so that the gap can be seen and reported.
        auto [missing, first] = _missingKeys.insert(key);
        if (first) Log::Line("key " + key);
        return *missing;
    }
    if (lang == LANG_JAPANESE) return row->ja;
    return lang == LANG_CHINESE_TRADITIONAL ? row->zhtw : row->en;
}

const std::string& Localize::GetString(const std::string& key) {
    BuildIndex();   // a broken table fails before the language is looked at
    return GetString(key, PlayerData::Instance()->GetLang());
}
