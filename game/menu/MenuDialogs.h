#pragma once
// The menu's dialogs: the settings menu, the daily missions and the achievements, made with the
// farm scene under the dialog container.
namespace MenuDialogs {
void Build();
}   // namespace MenuDialogs
