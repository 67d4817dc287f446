#pragma once
// Every text shown to the player, by key, in Japanese, English and Traditional Chinese.
#include <string>
#include <unordered_set>
#include <vector>

#include "game/core/DataTable.h"

struct LocalizeParam {
    std::string key;
    std::string ja;     // Japanese
    std::string en;     // English
    std::string zhtw;   // Chinese, Traditional

    static const std::vector<std::string>& Columns();
    static LocalizeParam FromFields(std::vector<std::string>&& f);
    void ReplaceLineBreaks();
};

class Localize : public DataTable<LocalizeParam> {
public:
    using Param = LocalizeParam;

    // Language numbers of the player record.
    static constexpr int LANG_ENGLISH = 10;
    static constexpr int LANG_JAPANESE = 22;
    static constexpr int LANG_CHINESE_TRADITIONAL = 41;

    Localize() : DataTable("Localize") {}
    static Localize LoadFromFile(const std::string& path);

    // The text of `key` in language `lang`: 22 Japanese, 41 Traditional Chinese, any other
    // English. A key missing from the table shows as the key itself, logged ("key " + key)
    // the first time it is asked for.
    const std::string& GetString(const std::string& key, int lang);
    // The text of `key` in the player's language (PlayerData::GetLang, which settles an
    // unresolved language from the system language first).
    const std::string& GetString(const std::string& key);
    // The keys asked for that the table lacks, since the table was loaded.
    const std::unordered_set<std::string>& MissingKeys() const { return _missingKeys; }

private:
    std::unordered_set<std::string> _missingKeys;   // asked for, not in the table: shown as they are
};
