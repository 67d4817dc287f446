#pragma once
// What the engine is told about this game before anything else runs: the name of its data
// folder, its window's title, its fonts, and where its assets are read from when no copy sits
// beside the program. Every program applies it first (and names itself: Log::SetProgramName);
// the tests do too.
namespace GameIdentity {
inline constexpr const char* TITLE = "Hop Isle";
inline constexpr const char* FOLDER = "hopisle";   // $XDG_DATA_HOME/hopisle, hopisle.lock

void Apply();
}   // namespace GameIdentity
