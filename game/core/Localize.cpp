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
    if (lang == LANG_JAPANESE) {
        if (!row) Log::Line("key " + key);
        return GetParam(key).ja;
    }
    Param& found = row ? *row : GetParam(key);
    return lang == LANG_CHINESE_TRADITIONAL ? found.zhtw : found.en;
}

const std::string& Localize::GetString(const std::string& key) {
    BuildIndex();   // a broken table fails before the language is looked at
    return GetString(key, PlayerData::Instance()->GetLang());
}
