#pragma once
// The device's system language as the platform's language code. The game stores these codes in
// the player record as they are: 22 Japanese, 10 English, 41 Chinese (Traditional), 40 Chinese
// (Simplified), 6 Chinese, 42 unknown. On the desktop the language comes from the locale
// variables LC_ALL, LC_MESSAGES, LANG and LANGUAGE (the first that names a language).
#include <string_view>

class SystemLanguage {
public:
    static constexpr int Afrikaans = 0, Arabic = 1, Basque = 2, Belarusian = 3, Bulgarian = 4, Catalan = 5, Chinese = 6,
                         Czech = 7, Danish = 8, Dutch = 9, English = 10, Estonian = 11, Faroese = 12, Finnish = 13,
                         French = 14, German = 15, Greek = 16, Hebrew = 17, Hungarian = 18, Icelandic = 19, Indonesian = 20,
                         Italian = 21, Japanese = 22, Korean = 23, Latvian = 24, Lithuanian = 25, Norwegian = 26,
                         Polish = 27, Portuguese = 28, Romanian = 29, Russian = 30, SerboCroatian = 31, Slovak = 32,
                         Slovenian = 33, Spanish = 34, Swedish = 35, Thai = 36, Turkish = 37, Ukrainian = 38,
                         Vietnamese = 39, ChineseSimplified = 40, ChineseTraditional = 41, Unknown = 42;

    // The current system language (the value set with Set, else read from the environment).
    static int Code();
    // Code of a locale name such as "ja_JP.UTF-8", "zh_TW", "zh-Hans", "pt_BR"; Unknown when
    // the name names no language ("C", "POSIX", "").
    static int FromLocaleName(std::string_view name);

    // Tests and platform backends fix the language; Reset goes back to the environment.
    static void Set(int code);
    static void Reset();
};
