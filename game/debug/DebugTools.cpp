/*
 * Puts together the developer's dialogs and a canvas of their own with the tab that opens them,
 * the level-up banner and the frame rate. The banner and the level label are handed to the
 * DebugManager on the same canvas, which animates them when the cheat dialog's test button is
 * pressed.
 */
#include "game/debug/DebugTools.h"

#include "game/ui/FpsDisplay.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/debug/CheatModal.h"
#include "game/debug/DebugManager.h"
#include "game/debug/ErrorModal.h"
#include "game/ui/UICanvasInitializer.h"
#include "game/ui/UiKit.h"

using namespace UiKit;

namespace DebugTools {
namespace {
constexpr int SORT = 9;   // over the main screen, under the dialogs
}

void Build() {
    // Built first because the tab's handler below keeps this pointer.
    CheatModal* cheat = CheatModal::Build();
    ErrorModal::Build();

    Canvas* canvas = Canvas::Create("DebugCanvas", SORT);
    canvas->gameObject()->AddComponent<UICanvasInitializer>();
    SceneObject* root = canvas->gameObject();
    auto* debug = root->AddComponent<DebugManager>();

    // A small tab on the right, under the level header, its toggle and the clock warning.
    SceneObject* button = TextButton("debugButton", root, TOP_RIGHT, {-76, -300}, {120, 56}, "button_gray", "DEBUG",
                                     [cheat] { cheat->OpenCheat(); });
    // Starts at a number because the replay reads this text and adds one: the first press turns it
    // into 2.
    debug->_lvText = Label(Node("DebugLv", button, BOTTOM, TOP, {80, 40}, {0, -4})->gameObject(), "1", 30,
                           TextAnchor::MiddleCenter);
    SceneObject* banner = Node("DebugLvUpImage", root, CENTER, CENTER, {400, 140}, {0, -15})->gameObject();
    // The banner lets touches through to whatever lies under it.
    Picture(banner, "lvup_banner")->raycastTarget = false;
    Label(Inset("Text", banner, 40, 40, 44, 22)->gameObject(), "LEVEL UP!", 44, TextAnchor::MiddleCenter);
    banner->SetActive(false);
    debug->_lvupImage = banner;
    // Must match the position the banner was created with: each replay starts from this value and
    // returns to it.
    debug->offset = {0, -15};

    // The frame rate under the tab.
    auto* fps = root->AddComponent<FpsDisplay>();
    fps->_fpsText = Label(Node("FpsText", root, TOP_RIGHT, TOP_RIGHT, {120, 40}, {-16, -394})->gameObject(), "", 26,
                          TextAnchor::MiddleRight);
}
}   // namespace DebugTools
