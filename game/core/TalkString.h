#pragma once
// A talk row in one language, as the bunny talk shows it. `key` is left empty.
#include <string>

#include "game/core/Localize.h"
#include "game/core/Talk.h"

struct TalkString {
    std::string key;
    std::string image1;
    std::string image2;
    std::string talk;
    std::string a1;
    std::string a2;

    // Language 22 takes the Japanese texts, 41 the Traditional Chinese ones, any other English.
    static TalkString FromParam(const Talk::Param& row, int lang) {
        TalkString s;
        s.image1 = row.image1;
        s.image2 = row.image2;
        if (lang == Localize::LANG_JAPANESE) {
            s.talk = row.talk_ja, s.a1 = row.a1_ja, s.a2 = row.a2_ja;
        } else if (lang == Localize::LANG_CHINESE_TRADITIONAL) {
            s.talk = row.talk_zhtw, s.a1 = row.a1_zhtw, s.a2 = row.a2_zhtw;
        } else {
            s.talk = row.talk_en, s.a1 = row.a1_en, s.a2 = row.a2_en;
        }
        return s;
    }
};
