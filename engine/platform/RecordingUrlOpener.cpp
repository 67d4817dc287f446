/*
 * Keeps plain addresses in call order, repeats included, and refuses others.
 */
#include "engine/platform/RecordingUrlOpener.h"

bool RecordingUrlOpener::Open(const std::string& url) {
    if (!IsPlainAddress(url)) return false;
    _opened.push_back(url);
    return true;
}
