#include "game/core/TutorialSteps.h"

#include <algorithm>

#include "game/farm/ClickedObjectPicker.h"
#include "game/farm/TileManager.h"

namespace {
using P = TutorialPlace;
using A = TutorialAction;

// A row written as a chain: Act().Dialog(3).Checkpoint(), Wait(), ...
struct Row {
    TutorialStep s;
    Row& Do(A a) { return s.action = a, *this; }
    Row& Click() { return s.click = true, *this; }
    Row& Layer(int l) { return s.layer = l, *this; }
    Row& Mask(bool shown) { return s.mask = shown, *this; }
    Row& Dark() { return s.tint = 1, *this; }
    Row& Finger(bool shown = true) { return s.finger = shown, *this; }
    Row& LongTap(bool shown) { return s.longTap = shown, *this; }
    Row& SpotShown(bool shown) { return s.spotShown = shown, *this; }
    Row& Hide() { return s.place = P::Hide, *this; }
    Row& Place(P place, glm::vec2 position, glm::vec3 scale) {
        s.place = place, s.position = position, s.scale = scale;
        return *this;
    }
    Row& Fixed(glm::vec2 anchor, glm::vec2 position, glm::vec3 scale) {
        s.anchor = anchor;
        return Place(P::Fixed, position, scale);
    }
    // A named control, with the fixed spot used until it is shown.
    Row& On(const char* control, glm::vec2 anchor, glm::vec2 position, glm::vec3 scale) {
        s.control = control, s.anchor = anchor;
        return Place(P::Control, position, scale);
    }
    Row& World(glm::vec3 point, glm::vec3 scale) {
        s.world = point;
        return Place(P::WorldPoint, {0, 0}, scale);
    }
    Row& Farm(glm::vec3 scale) {
        s.tile = TutorialSteps::FARM_TILE;
        return Place(P::FarmOverlay, {0, 0}, scale);
    }
    Row& Dialog(int n) { return s.dialog = n, *this; }
    Row& Timer(float seconds) { return s.timer = seconds, *this; }
    Row& Checkpoint() { return s.checkpoint = true, *this; }
    Row& Resume(int step) { return s.resume = step, *this; }
};

Row Act() { return {}; }
Row Wait() {
    Row r;
    r.s.wait = true;
    return r;
}

// Offsets from the hunt button's recorded place (the farm actions unfold in two columns of
// 104 over the corner toggle): the toggle itself and the hunt button while the group is folded
// lie one row below it, the clearing button two rows above, the food button one column left.
constexpr glm::vec2 ON_TOGGLE{0, -104}, ON_HUNT{0, 0}, ON_CLEARING{0, 208}, ON_FOOD{-104, 0};
constexpr glm::vec2 MID{0.5f, 0.5f};
constexpr glm::vec3 ONE{1.0f};
// The food place on the visitor stand.
constexpr glm::vec3 FOOD_PLACE{89.8f, 0.69f, 28.97f};

glm::vec3 ClearingTilePoint() {
    return TileManager::TileCenter(ClickedObjectPicker::TUTORIAL_X, ClickedObjectPicker::TUTORIAL_Z) +
           glm::vec3(0.0f, 0.6f, 0.0f);
}

std::array<TutorialStep, TutorialSteps::COUNT> Build() {
    const Row farmSpot = Act().Dark().Layer(2).Farm({1, 1, 0.6f}).Finger();
    const Row quiet = Act().Layer(2).Hide().Timer(1);
    const Row onToggle = Act().Layer(3).Dark().Place(P::HuntButton, ON_TOGGLE, {1.5f, 1.5f, 1}).Finger();
    const Row rows[TutorialSteps::COUNT] = {
        /*  0 */ Act().Timer(1).Checkpoint(),
        /*  1 */ Wait(),
        /*  2 */ Act().Dark().Place(P::TutorialBunny, {0, 60}, glm::vec3(1.5f)).Finger(),
        /*  3 */ Wait(),   // the tutorial bunny's overlay is tapped
        /*  4 */ Act().SpotShown(false).Finger(false).Dialog(0).Checkpoint(),
        /*  5 */ Wait(),
        /*  6 */ Act().Dialog(1).Checkpoint(),
        /*  7 */ Wait(),
        /*  8 */ Act().Dialog(2).Checkpoint(),
        /*  9 */ Wait(),
        /* 10 */ Act().Click().Do(A::HuntView).Dark().Place(P::HuntButton, ON_TOGGLE, {1.2f, 1.2f, 1}).Finger().Checkpoint(),
        /* 11 */ Wait(),   // the hunt button leaves the stand
        /* 12 */ Act().Hide().Do(A::CameraBack).Checkpoint(),
        /* 13 */ Act().Timer(2),
        /* 14 */ Wait(),
        /* 15 */ Act().Do(A::DestroyBunny).Dialog(3).Checkpoint(),
        /* 16 */ Wait(),
        /* 17 */ Act().Dialog(4).Checkpoint(),
        /* 18 */ Wait(),
        /* 19 */ Act().Dialog(5).Checkpoint(),
        /* 20 */ Wait(),
        /* 21 */ Act().Do(A::Grant),
        /* 22 */ Act().Checkpoint(),   // saved with the credit
        /* 23 */ Act().Timer(1),
        /* 24 */ Wait(),
        /* 25 */ Row(onToggle).Checkpoint(),
        /* 26 */ Wait(),   // the farm actions unfold
        /* 27 */ Act().Place(P::HuntButton, ON_CLEARING, {1.1f, 1.1f, 0.7f}),
        /* 28 */ Wait(),   // the development dialog is asked for
        /* 29 */ Act().Mask(false).Hide().Dialog(6).Checkpoint(),
        /* 30 */ Wait(),
        /* 31 */ Act().Do(A::OpenDevelop),
        /* 32 */ Act().Mask(true).Layer(3).Dark().On("DevelopSelectModal/FarmButton", MID, {-150, 50}, {2, 2, 1}).Finger(),
        /* 33 */ Wait(),   // "farm"
        /* 34 */ Row(farmSpot),
        /* 35 */ Wait(),   // the tile's marker
        /* 36 */ Act().Layer(4).On("FarmSelectListModal/ChoiceButton", MID, {130, -200}, {2, 2, 0.6f}),
        /* 37 */ Wait(),   // the farm is made
        /* 38 */ Act().Hide().Checkpoint(),
        /* 39 */ Act().Timer(2),
        /* 40 */ Wait(),
        /* 41 */ Act().Layer(2).Dialog(7).Checkpoint(),
        /* 42 */ Wait(),
        /* 43 */
        Act()
            .Click()
            .Do(A::OpenActionGroup)
            .Dark()
            .Place(P::HuntButton, ON_CLEARING, {1.1f, 1.1f, 0.7f})
            .Finger()
            .Checkpoint(),
        /* 44 */ Wait(),
        /* 45 */
        Act().Mask(true).Layer(3).Dark().On("DevelopSelectModal/ClearingButton", MID, {150, 50}, {2, 2, 1}).Finger(),
        /* 46 */ Wait(),   // "clearing"
        /* 47 */ Act().Mask(true).Layer(1).Dark().World(ClearingTilePoint(), {2, 2, 1}).Finger().LongTap(true),
        /* 48 */ Wait(),   // the tile is held
                           /* 49 */
        Act().Layer(4).On("ClearingConfirmModal/ClearingOkButton", {0.5f, 0}, {130, 200}, {2, 2, 0.6f}).LongTap(false),
        /* 50 */ Wait(),   // the clearing is paid (and saved)
        /* 51 */ Act().Layer(4).On("CloseButton", {0, 1}, {80, -260}, {1.2f, 1.2f, 0.6f}).Resume(53),
        /* 52 */ Wait().Resume(53),   // after a restart there is nothing left to close
        /* 53 */ Act().Layer(2).Hide().Dialog(8).Checkpoint(),
        /* 54 */ Wait(),
        /* 55 */ Row(farmSpot).Resume(53),   // the ripe food is shown from the page at 53 on
        /* 56 */ Wait().Resume(53),          // the harvest
        /* 57 */ Row(quiet).Checkpoint(),
        /* 58 */ Wait(),
        /* 59 */ Act().Dialog(9).Checkpoint(),
        /* 60 */ Wait(),
        /* 61 */ Act().Dialog(10).Checkpoint(),
        /* 62 */ Wait(),
        /* 63 */ Act().Do(A::OpenActionGroup).Layer(3).Dark().Place(P::HuntButton, ON_HUNT, ONE).Finger().Checkpoint(),
        /* 64 */ Wait(),   // the hunt button enters the stand
        /* 65 */ Act().Layer(2).Hide().Timer(1.5f),
        /* 66 */ Wait(),
        /* 67 */ Act().Dialog(11),
        /* 68 */ Wait(),
        /* 69 */ Act().Layer(3).Dark().World(FOOD_PLACE, {1.1f, 1.1f, 1}).Finger(),
        /* 70 */ Wait(),   // the food list
        /* 71 */ Act().Layer(2).Hide().Dialog(12),
        /* 72 */ Wait(),
        /* 73 */
        Act()
            .Do(A::OpenFoodList)
            .Layer(3)
            .Dark()
            .On("FoodListSnapModal/1Button", MID, {-150, -80}, {1.1f, 1.1f, 1})
            .Finger(),
        /* 74 */ Wait(),   // one food set out
        /* 75 */ Row(quiet).Checkpoint(),
        /* 76 */ Wait(),
        /* 77 */ Act().Dialog(13).Checkpoint(),
        /* 78 */ Wait(),
        /* 79 */ Act().Layer(2).Dark().On("timeButton", {0, 1}, {70, -180}, {1.1f, 1.1f, 1}).Finger(),
        /* 80 */ Wait(),   // the reduced-time dialog
        /* 81 */ Act().Layer(2).Dark().On("ReducedTimeModal/GoldButton", MID, {-130, -250}, {2, 2, 1}).Finger(),
        /* 82 */ Wait(),   // paid in gold
        /* 83 */ Act().Layer(2).Hide().Timer(11).Checkpoint(),
        /* 84 */ Wait(),
        /* 85 */ Act().Dialog(14).Checkpoint(),
        /* 86 */ Wait(),
        /* 87 */ Act().Dark().Place(P::Visitor, {0, -20}, glm::vec3(1.5f)).Finger(),
        /* 88 */ Wait(),   // the visitor is tapped
        /* 89 */ Act().Mask(false),
        /* 90 */ Wait(),   // the camera comes to the visitor
        /* 91 */ Act().Mask(true).SpotShown(false).Finger(false).Dialog(15),
        /* 92 */ Wait(),
        /* 93 */ Act().SpotShown(true).Place(P::HuntButton, ON_HUNT, {1.2f, 1.2f, 1}).Finger(),
        /* 94 */ Wait(),   // the hunt button leaves the stand
        /* 95 */ Act().Hide().Checkpoint(),
        /* 96 */ Act().Timer(2),
        /* 97 */ Wait(),
        /* 98 */ Act().Dialog(16).Checkpoint(),
        /* 99 */ Wait(),
        /*100 */ Row(farmSpot).Resume(98),   // the ripe food is shown from the page at 98 on
        /*101 */ Wait().Resume(98),          // the harvest
        /*102 */ Row(quiet).Checkpoint(),
        /*103 */ Wait(),
        /*104 */ Row(onToggle).Checkpoint(),
        /*105 */ Wait(),   // the farm actions unfold
        /*106 */ Act().Place(P::HuntButton, ON_FOOD, ONE).Finger(),
        /*107 */ Wait(),   // the food button
        /*108 */ Act().Layer(2).Hide().Resume(104),
        /*109 */ Wait().Resume(104),   // a bunny reaches the food (dropped again after a restart)
        /*110 */ Act().Timer(1).Checkpoint(),
        /*111 */ Wait(),
        /*112 */ Act().Dialog(17).Checkpoint(),
        /*113 */ Wait(),
        /*114 */ Act().Place(P::FirstCharaUI, {0, 0}, {2, 2, 1}).Dark().Finger().LongTap(true).Checkpoint(),
        /*115 */ Wait(),   // the bunny's overlay is tapped
        /*116 */ Act().LongTap(false).On("strokingButton", {0.5f, 0.5f}, {0, 0}, ONE).Finger(),   // the opened stroke button
        /*117 */ Wait(),                                                                          // stroking starts
        /*118 */ Act().Layer(2).Hide().Timer(0.2f),
        /*119 */ Wait(),
        /*120 */ Act().Mask(false),
        /*121 */ Wait(),   // stroking ends
        /*122 */ Act().Timer(4).Checkpoint(),
        /*123 */ Wait(),
        /*124 */ Act().SpotShown(true).Dialog(18).Checkpoint(),
        /*125 */ Wait(),
        /*126 */ Act().SpotShown(true).Do(A::EndDialog).Checkpoint(),
        /*127 */ Wait(),               // the end dialog's OK pays
        /*128 */ Act().Checkpoint(),   // saved with the reward
        /*129 */ Act(),
        /*130 */ Act().Do(A::Finish).Checkpoint(),
    };
    std::array<TutorialStep, TutorialSteps::COUNT> table;
    for (int i = 0; i < TutorialSteps::COUNT; ++i) table[size_t(i)] = rows[i].s;
    return table;
}
}   // namespace

namespace TutorialSteps {
const std::array<TutorialStep, COUNT>& Table() {
    static const std::array<TutorialStep, COUNT> table = Build();
    return table;
}

const TutorialStep& At(int step) { return Table()[size_t(std::clamp(step, 0, COUNT - 1))]; }

int ResumeStep(int step) {
    if (step < 0) return 0;
    if (step >= 150) return step;
    if (step >= COUNT) return END_STEP;
    if (At(step).resume >= 0) return At(step).resume;
    for (int s = step; s > 0; --s)
        if (At(s).checkpoint) return s;
    return 0;
}
}   // namespace TutorialSteps
