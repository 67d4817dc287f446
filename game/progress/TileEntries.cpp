#include "game/progress/TileEntries.h"

#include <functional>

namespace {
// A view of bytes inside s (it would move or change as s does).
bool Within(std::string_view view, const std::string& s) {
    return !view.empty() && std::greater_equal<const char*>()(view.data(), s.data()) &&
           std::less<const char*>()(view.data(), s.data() + s.size());
}
}   // namespace

void TileEntries::Set(size_t i, std::string_view text) {
    if (Within(text, _text)) return Set(i, std::string(text));
    const size_t from = i == 0 ? 0 : _ends[i - 1];
    const size_t was = _ends[i] - from;
    _text.replace(from, was, text);
    // The entries behind it move by the change of length.
    for (size_t j = i; j < _ends.size(); ++j) _ends[j] = _ends[j] - was + text.size();
}
