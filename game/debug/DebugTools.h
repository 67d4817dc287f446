#pragma once
// The developer's tools, in debug builds only (HOPISLE_DEBUG_TOOLS): a small button at the top of
// the farm scene opens the cheat dialog; from there the level-up replay and the plain message
// dialog. Nothing of them, code or text, goes into a release build.
namespace DebugTools {
// The three dialogs under the dialog container and the button that opens the cheats.
void Build();
}   // namespace DebugTools
