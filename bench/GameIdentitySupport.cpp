// The benchmarks run as the game's programs do: under the game's data folder name, with its
// fonts and its assets (GameIdentity), set before any benchmark starts.
#include "game/core/GameIdentity.h"

namespace {
[[maybe_unused]] const bool applied = (GameIdentity::Apply(), true);
}   // namespace
