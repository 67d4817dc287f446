#pragma once
// The tutorial as a table: one row for each of its 131 steps (0 to 130). An action step does what
// its row says and moves on in the same frame; a wait step does nothing and waits for the
// player (or a timer) to move it on: a dialog's OK, or the feature the spotlight points at,
// which advances the record's step itself.
//
// A row's spotlight placement says where the hole goes and what it is placed on; object-bound
// placements follow their object every frame, and a step that needs an object waits until the
// object is there. `checkpoint` marks the action steps a restart can safely begin from: a
// restart continues from the last checkpoint at or before the saved step (or from `resume` where
// a row names one), so no restart leaves the tutorial waiting for something that is gone.
#include <array>
#include <cstdint>

#include <glm/glm.hpp>

enum class TutorialPlace : uint8_t {
    Keep,            // the spotlight stays as it is
    Hide,            // spotlight and finger hidden, idle tint
    Fixed,           // anchors and anchored position on the overlay (plus the safe area)
    HuntButton,      // anchors (1, 0), the hunt button's recorded position plus an offset
    WorldPoint,      // the screen point of a world position
    TutorialBunny,   // the tutorial bunny's overlay, raised by the offset's y
    FirstCharaUI,    // the first bunny overlay (tag "CharaUI")
    Visitor,         // the visitor (tag "Hunt_0"): its balloon point, lowered by 20
    Control,         // a named control's centre (the fixed spot until it is shown)
    FarmOverlay,     // the overlay of the farm or placement marker on a tile, else the first farm
    Raise,           // moved up by the offset's y
};

enum class TutorialAction : uint8_t {
    None,
    HuntView,          // the tutorial camera on the stand and the visitor-event buttons
    CameraBack,        // the tutorial cameras off 2 s later, as the stand's own are
    DestroyBunny,      // the tutorial bunny and its overlay go
    Grant,             // the starting credit
    OpenDevelop,       // the development dialog
    OpenFoodList,      // the food list
    OpenActionGroup,   // unfold the farm actions (already open in play; shut after a restart)
    EndDialog,         // the tutorial end dialog
    Finish,            // rotation freed, step 150, saved, the tutorial hides
};

struct TutorialStep {
    bool wait = false;
    TutorialAction action = TutorialAction::None;
    bool click = false;   // the click sound
    int layer = 0;        // the overlay's layer; 0 keeps it
    int mask = -1;        // the overlay shown (1) or hidden (0); -1 keeps it
    int tint = -1;        // dark (1) or idle (0); -1 keeps it
    int finger = -1;      // shown (1) / hidden (0); -1 keeps it
    int longTap = -1;     // the long-press label shown / hidden; -1 keeps it
    int spotShown = -1;   // the spotlight shown without moving it (1); -1 keeps it
    TutorialPlace place = TutorialPlace::Keep;
    glm::vec2 anchor{0.5f, 0.5f};
    glm::vec2 position{0.0f};   // anchored position, offset or raise (canvas units)
    glm::vec3 scale{1.0f};
    glm::vec3 world{0.0f};           // WorldPoint
    glm::ivec2 tile{-1, -1};         // FarmOverlay
    const char* control = nullptr;   // Control: a path under the dialog container, or a control's name
    int dialog = -1;                 // TutorialModal.Open(dialog)
    float timer = 0;                 // seconds after which the step advances once more
    bool checkpoint = false;
    int resume = -1;   // where a restart at this step continues, when not the last checkpoint
};

namespace TutorialSteps {
constexpr int COUNT = 131;
constexpr int END_STEP = 130;
// Steps that pay: a restart must never go back before one it has passed.
constexpr int GRANT_STEP = 21;
constexpr int END_REWARD_STEP = 127;
// The tile the tutorial's first farm goes on (the tile it clears is ClickedObjectPicker's).
constexpr glm::ivec2 FARM_TILE{11, 11};

const std::array<TutorialStep, COUNT>& Table();
const TutorialStep& At(int step);
// The step a game restarted at `step` continues from (150 and more stay as they are).
int ResumeStep(int step);
}   // namespace TutorialSteps
