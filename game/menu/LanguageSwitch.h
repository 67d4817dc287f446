#pragma once
// Changing the player's language re-texts the whole scene at once: the main screen, the
// overlays, every dialog shown or hidden. A label bound to a key (LocalizedText) takes its key's
// text; any other label that shows a text of the table in the old language takes the same key's
// text in the new one. Texts made of numbers and table texts are made again by their screens
// each frame or when they are shown.
namespace LanguageSwitch {
// Sets the record's language (22, 10 or 41), saves the record and re-texts the scene. Nothing
// happens when it is the language already set.
void Apply(int lang);
// Re-texts every label of the scene from language `from` to `to`; gives how many changed.
int ReText(int from, int to);
}   // namespace LanguageSwitch
