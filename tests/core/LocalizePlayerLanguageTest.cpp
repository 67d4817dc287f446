// GetString without a language reads the player's, settling an unresolved one first.
#include <gtest/gtest.h>

#include "engine/platform/SystemLanguage.h"
#include "game/core/Localize.h"
#include "tests/persistence/SaveTestEnv.h"

// Adds nothing to SaveTestEnv; it gives these tests a suite name of their own.
class LocalizePlayerLanguage : public SaveTestEnv {};

TEST_F(LocalizePlayerLanguage, UsesTheRecordsLanguage) {
    Localize t;
    t.LoadText("key,ja,en,zhtw\nhi,\u3084\u3042,hi,\u55e8\n", "Localize.csv");
    struct Case {
        int systemLanguage, recordLanguage;
        const char* text;
    };
    // 42 is the unresolved language: the system's decides, and French, which has no column, gives
    // English. 22, 41 and 10 are settled, so they win over whatever the system says.
    for (Case c : {Case{SystemLanguage::Japanese, 42, "\u3084\u3042"}, Case{SystemLanguage::Chinese, 42, "\u55e8"},
                   Case{SystemLanguage::French, 42, "hi"}, Case{SystemLanguage::English, 22, "\u3084\u3042"},
                   Case{SystemLanguage::Japanese, 41, "\u55e8"}, Case{SystemLanguage::Japanese, 10, "hi"}}) {
        SystemLanguage::Set(c.systemLanguage);
        PlayerData::Instance()->SetLang(c.recordLanguage);
        EXPECT_EQ(t.GetString("hi"), c.text) << c.systemLanguage << " " << c.recordLanguage;
    }
    // The system language is shared by the whole process and would otherwise carry over into later
    // tests.
    SystemLanguage::Reset();
}
