#pragma once
// The leaderboard of friendly taps: the best players' scores and the player's own place, asked
// of the game's web service each time the dialog opens. Without a service it says so plainly.
#include <array>
#include <string>

#include "game/ui/Modal.h"

class SceneObject;
class Text;
struct LeaderboardPage;

class LeaderboardModal : public Modal {
public:
    static constexpr const char* NAME = "LeaderboardModal";
    static constexpr int ROWS = 10;

    Text* _statusText = nullptr;   // loading, offline, or no scores yet
    std::array<SceneObject*, ROWS> _rows{};
    std::array<Text*, ROWS> _rankTexts{}, _nameTexts{}, _scoreTexts{};
    Text* _youText = nullptr;

    static LeaderboardModal* Build();
    // Bound to the main screen's leaderboard button (after the tutorial only).
    static void OpenFromButton();
    void Open();
    void CloseCallBack() override;
    // Fills the dialog from an answer (ok or not).
    void Show(const LeaderboardPage& page);

protected:
    void OnEnable() override;

private:
    int _asked = 0;   // answers to an older opening are ignored
};
