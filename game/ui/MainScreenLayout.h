#pragma once
// The main screen, built by code: the inactive "UIManager" root with
//   charaUICanvas, charaUI2Canvas   the two canvases of the bunny overlays
//   uiButtonCanvas                  header, info row, base buttons, the two fold-out groups
//   ToastCanvas                     the three toasts and the touch blocker, above the dialogs
// every button object named after its UIManager field without the underscore ("menuButton",
// "huntButton", ...), so that scripts can find and tap them by name. It also hands the header's
// labels, marks, bar, banner, toasts and touch blocker to the game manager.
//
// Portrait layout on the 720 × 1280 canvas (inside the safe area): currencies top left, level
// and experience top right with the chosen food's stock and the hide-buttons toggle under it,
// the info row under the header, the camera group folding up from the bottom left corner, the
// farm actions folding up from the bottom right corner, and the base row between them.
class GameManager;
class SceneObject;

class MainScreenLayout {
public:
    static constexpr int CHARA_UI_SORT = 1;
    static constexpr int CHARA_UI2_SORT = 2;
    static constexpr int BUTTON_SORT = 3;
    static constexpr int TOAST_SORT = 20;   // above the dialogs' canvas

    // Builds the main screen and returns its root (inactive, with the UIManager on it).
    static SceneObject* Build(GameManager& gm);
};
