#pragma once
// The desktop's clipboard, for text. The window backend hands in the system's (SDL's) writer
// while its window is open; without one (headless, tests) the text is only kept here, so a
// test can read what the game copied.
#include <functional>
#include <string>

class Clipboard {
public:
    using Writer = std::function<bool(const std::string&)>;

    // Copies the text; false when the system refused it. Kept for Last() either way.
    static bool SetText(const std::string& text);
    // The last text copied ("" before any).
    static const std::string& Last();
    // True while a system clipboard is in place.
    static bool HasSystemClipboard();
    // Null takes the system clipboard away again.
    static void SetWriter(Writer writer);
    static void Reset();
};
