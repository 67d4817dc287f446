#pragma once
// The visitor stand put together: the islet it stands on, the stand view's camera, the
// visitor's dialogs (request, new bunny, gift, reduced time, the stand's decorations), the food dialog's stand hooks, and
// the main screen's visitor buttons and badges.
class GameManager;
class UIManager;
class VirtualCamera;

class VisitorStand {
public:
    // With the scene, after the food dialog is built.
    static void Build();
    // With the main screen: the hunt button's behaviour, the badges, the request dialog.
    static void BindButtons(UIManager& ui, GameManager& gm);

    // The main screen's presses.
    static void OnClickHunt();
    static void OnClickHuntFood();
    static void OpenGift();
    static void OpenReducedTime();
    static void OpenHuntCustom();
};
