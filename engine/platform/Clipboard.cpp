/*
 * Keeps the last copied text and an optional writer in one shared state. A copy goes to the writer
 * when one is set, and succeeds without one.
 */
#include "engine/platform/Clipboard.h"

#include "engine/core/Engine.h"

namespace {
struct ClipboardState {
    Clipboard::Writer writer;
    std::string last;
};
ClipboardState& State() {
    static ClipboardState state;
    return state;
}
}   // namespace

bool Clipboard::SetText(const std::string& text) {
    ClipboardState& s = State();
    s.last = text;
    return !s.writer || s.writer(text);
}

const std::string& Clipboard::Last() { return State().last; }

bool Clipboard::HasSystemClipboard() { return bool(State().writer); }

void Clipboard::SetWriter(Writer writer) { State().writer = std::move(writer); }

void Clipboard::Reset() {
    State().writer = nullptr;
    State().last.clear();
}

// The reset also drops the writer, so later copies stay in memory until SetWriter is called.
const Engine::GlobalReset CLIPBOARD_RESET{&Clipboard::Reset};
