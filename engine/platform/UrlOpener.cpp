/*
 * Holds the one opener the program uses in a function-local static, so it exists from the first
 * call on, and swaps it on request; the callback given to Engine::GlobalReset puts a fresh
 * recording twin back.
 */
#include "engine/platform/UrlOpener.h"

#include <cctype>

#include "engine/core/Engine.h"
#include "engine/platform/RecordingUrlOpener.h"

namespace {
std::unique_ptr<UrlOpener>& Installed() {
    static std::unique_ptr<UrlOpener> device = std::make_unique<RecordingUrlOpener>();
    return device;
}
const Engine::GlobalReset OPENER_RESET{[] { UrlOpener::SetDevice(nullptr); }};
}   // namespace

UrlOpener& UrlOpener::Device() { return *Installed(); }

void UrlOpener::SetDevice(std::unique_ptr<UrlOpener> device) {
    Installed() = device ? std::move(device) : std::make_unique<RecordingUrlOpener>();
}

RecordingUrlOpener* UrlOpener::Recording() { return dynamic_cast<RecordingUrlOpener*>(Installed().get()); }

bool UrlOpener::IsPlainAddress(const std::string& url) {
    if (url.empty() || url.size() > 2048 || url.front() == '-') return false;
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7F) return false;
    const size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    // The scheme has to start with a letter; digits, '+', '.' and '-' count from the second
    // character on, so "a1:x" passes and "1a:x" does not.
    for (size_t i = 0; i < colon; ++i) {
        const unsigned char c = static_cast<unsigned char>(url[i]);
        if (!std::isalpha(c) && !(i > 0 && (std::isdigit(c) || c == '+' || c == '.' || c == '-'))) return false;
    }
    return true;
}
