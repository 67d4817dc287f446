/*
 * Finds the system language as a numeric code. Code returns the value fixed by Set when there is
 * one, and otherwise tries the locale variables in turn, passing each to FromLocaleName. That
 * lowercases the name, cuts off the language part and looks it up in a table, except for Chinese,
 * where the rest of the name decides the variant. Nothing read from the environment is kept, so
 * each call without a fixed value reads it afresh.
 */
#include "engine/platform/SystemLanguage.h"

#include <cctype>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/Engine.h"

namespace {
// Optional because 0 is a real code (Afrikaans) and cannot stand for "not set".
std::optional<int>& Fixed() {
    static std::optional<int> code;
    return code;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    // tolower is undefined for negative values, which a plain char above 127 may have, hence the
    // cast to unsigned char.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

struct LanguageName {
    const char* prefix;
    int code;
};
// Two- and three-letter language names of the locale strings.
constexpr LanguageName LANGUAGES[] = {
    {"af", SystemLanguage::Afrikaans},     {"ar", SystemLanguage::Arabic},        {"eu", SystemLanguage::Basque},
    {"be", SystemLanguage::Belarusian},    {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
    {"cs", SystemLanguage::Czech},         {"da", SystemLanguage::Danish},        {"nl", SystemLanguage::Dutch},
    {"en", SystemLanguage::English},       {"et", SystemLanguage::Estonian},      {"fo", SystemLanguage::Faroese},
    {"fi", SystemLanguage::Finnish},       {"fr", SystemLanguage::French},        {"de", SystemLanguage::German},
    {"el", SystemLanguage::Greek},         {"he", SystemLanguage::Hebrew},        {"iw", SystemLanguage::Hebrew},
    {"hu", SystemLanguage::Hungarian},     {"is", SystemLanguage::Icelandic},     {"id", SystemLanguage::Indonesian},
    {"in", SystemLanguage::Indonesian},    {"it", SystemLanguage::Italian},       {"ja", SystemLanguage::Japanese},
    {"ko", SystemLanguage::Korean},        {"lv", SystemLanguage::Latvian},       {"lt", SystemLanguage::Lithuanian},
    {"nb", SystemLanguage::Norwegian},     {"nn", SystemLanguage::Norwegian},     {"no", SystemLanguage::Norwegian},
    {"pl", SystemLanguage::Polish},        {"pt", SystemLanguage::Portuguese},    {"ro", SystemLanguage::Romanian},
    {"ru", SystemLanguage::Russian},       {"sh", SystemLanguage::SerboCroatian}, {"sr", SystemLanguage::SerboCroatian},
    {"hr", SystemLanguage::SerboCroatian}, {"bs", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak},
    {"sl", SystemLanguage::Slovenian},     {"es", SystemLanguage::Spanish},       {"sv", SystemLanguage::Swedish},
    {"th", SystemLanguage::Thai},          {"tr", SystemLanguage::Turkish},       {"uk", SystemLanguage::Ukrainian},
    {"vi", SystemLanguage::Vietnamese},
};

// Expects lowercase text, as the marks are looked for anywhere in it: "zh_TW.UTF-8" arrives as
// "_tw.utf-8" and gives 41, "zh-Hans" as "-hans" and gives 40. A bare "zh" matches nothing and
// gives 6.
int ChineseVariant(const std::string& rest) {
    // rest: what follows "zh", for example "_tw.utf-8", "-hans-cn", "".
    for (const char* traditional : {"hant", "_tw", "-tw", "_hk", "-hk", "_mo", "-mo"})
        if (rest.find(traditional) != std::string::npos) return SystemLanguage::ChineseTraditional;
    for (const char* simplified : {"hans", "_cn", "-cn", "_sg", "-sg"})
        if (rest.find(simplified) != std::string::npos) return SystemLanguage::ChineseSimplified;
    return SystemLanguage::Chinese;
}
}   // namespace

int SystemLanguage::FromLocaleName(std::string_view name) {
    std::string text = Lower(name);
    // "c" has to match whole or be followed by a dot, as in "C.UTF-8", so "cs_CZ" goes on to be
    // found as Czech.
    if (text.empty() || text == "c" || text == "posix" || text.rfind("c.", 0) == 0) return Unknown;
    // The language is the part before the first "_", "-", "." or "@".
    size_t end = text.find_first_of("_-.@");
    std::string language = text.substr(0, end);
    // "pt_BR" splits into "pt" and "_br". A name without a separator needs the check, since substr
    // throws when started at npos.
    std::string rest = end == std::string::npos ? std::string() : text.substr(end);
    if (language == "zh") return ChineseVariant(rest);
    // The whole language part has to be equal, so "fil" is not taken for "fi".
    for (const LanguageName& entry : LANGUAGES)
        if (language == entry.prefix) return entry.code;
    return Unknown;
}

int SystemLanguage::Code() {
    // Tests whether a code was set, not its value: a fixed Unknown is returned too, and the
    // environment is not asked.
    if (Fixed()) return *Fixed();
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value) continue;
        std::string_view text(value);
        text = text.substr(0, text.find(':'));   // LANGUAGE may list several, best first
        int code = FromLocaleName(text);
        // A value that names no language does not end the search: with LC_ALL "C" and LANG
        // "ja_JP.UTF-8" the result is 22.
        if (code != Unknown) return code;
    }
    return Unknown;
}

void SystemLanguage::Set(int code) { Fixed() = code; }

// Empties the optional; storing Unknown instead would count as a fixed language.
void SystemLanguage::Reset() { Fixed().reset(); }
const Engine::GlobalReset LANGUAGE_RESET{&SystemLanguage::Reset};
