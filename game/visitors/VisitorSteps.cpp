/*
 * Plays script steps as a player would: it finds the button on screen, makes sure it can be used,
 * and taps its centre through the given press, leaving the rest to the game's own handlers.
 * Handles picks out the commands and Check tests their values without touching the game. Play
 * reads the values again without testing them, so it must be given only what Check has passed. A
 * refusal comes back as text for the script's reader, and an empty string means nothing went
 * wrong.
 */
#include "game/visitors/VisitorSteps.h"

#include <charconv>

#include "engine/app/MainLoop.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "game/bunnies/FoodListSnapModal.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/progress/PlayerData.h"
#include "game/ui/DialogKit.h"
#include "game/ui/UIManager.h"
#include "game/visitors/HuntCharaFollowUIController.h"
#include "game/visitors/PlayerHunt.h"
#include "game/visitors/UpChanceModal.h"

namespace {
// Only the centre counts, since that is where the tap lands: a button half off the edge still
// passes. On a screen 1080 wide, x = 1079.5 is inside and x = 1080 is not.
bool OnScreen(SceneObject* o) {
    RectTransform* rect = o ? o->GetComponent<RectTransform>() : nullptr;
    if (!rect || !o->ActiveInHierarchy()) return false;
    const glm::vec2 at = rect->GetScreenCenter();
    return at.x >= 0 && at.y >= 0 && at.x < float(Screen::width) && at.y < float(Screen::height);
}
// The object must exist and have a RectTransform; neither is tested here.
glm::vec2 Centre(SceneObject* o) { return o->GetComponent<RectTransform>()->GetScreenCenter(); }
// The whole text must be the number: "10" gives 10, while "", "10x", "+10" and a number too large
// for int give -1. "-1" gives -1 as well, so a negative result has to be refused by the caller.
int ToInt(const std::string& text) {
    int out = -1;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() ? out : -1;
}
// Looks at the button's own flag and not at whether it can be seen.
bool Pressable(SceneObject* o) {
    Button* b = o ? o->GetComponent<Button>() : nullptr;
    return b && b->interactable;
}
}   // namespace

bool VisitorSteps::Handles(const std::string& command) {
    return command == "stand-food" || command == "tap-visitor" || command == "answer";
}

// The caller must already have made sure of the number of values: two for stand-food, one for
// answer.
std::string VisitorSteps::Check(const std::string& command, const std::vector<std::string>& a) {
    if (command == "stand-food") {
        const int k = ToInt(a[0]), n = ToInt(a[1]);
        if (k < 0 || k >= Config::FOOD_SIZE)
            return "stand-food needs a food kind from 0 to " + std::to_string(Config::FOOD_SIZE - 1) + ", not \"" + a[0] +
                   "\"";
        if (n != 1 && n != 10 && n != 50) return "stand-food sets out 1, 10 or 50, not \"" + a[1] + "\"";
    }
    if (command == "answer" && a[0] != "food" && a[0] != "ad" && a[0] != "gold" && a[0] != "cancel")
        return "answer needs food, ad, gold or cancel, not \"" + a[0] + "\"";
    return "";
}

std::string VisitorSteps::Play(MainLoop& loop, const std::string& command, const std::vector<std::string>& a,
                               const Hold& press) {
    GameManager* game = GameManager::InstanceOrNull();
    PlayerData* record = PlayerData::Instance();
    if (!game || !record) return "the island is not loaded";
    if (command == "stand-food") {
        const int k = ToInt(a[0]), n = ToInt(a[1]);
        // Kinds count from 0, so with 3 unlocked, kinds 0 to 2 pass and 3 is refused.
        if (k >= record->GetUnlockFoodNum())
            return "food " + a[0] + " is still locked (it opens at level " +
                   std::to_string(Config::FOOD_UNLOCK_LV[size_t(k)]) + ")";
        UIManager* ui = UIManager::InstanceOrNull();
        if (game->cameraState != CameraState::HUNT || !ui || !OnScreen(ui->_huntFoodButton))
            return "the stand's food button is not on screen (tap openCharaButton and huntButton first; it hides "
                   "while a visitor is at the stand)";
        // The press must have taken effect when it returns, because the dialog is looked at
        // straight away.
        press(Centre(ui->_huntFoodButton));
        auto* foods = DialogKit::Find<FoodListSnapModal>(FoodListSnapModal::NAME);
        if (!foods || !foods->IsShown()) return "the food dialog did not open (a gift waits to be taken first)";
        foods->_loopListView->MovePanelToItemIndex(k);
        loop.RunFrames(2);   // the carousel settles on it
        // Check let through only 1, 10 and 50, so the last arm means 50.
        SceneObject* button = n == 1 ? foods->_1Button : n == 10 ? foods->_10Button : foods->_50Button;
        if (!Pressable(button))
            return "only " + std::to_string(record->GetFoodNum(k)) + " of food " + a[0] + " are in store";
        press(Centre(button));
        return "";
    }
    if (command == "tap-visitor") {
        SceneObject* visitor = SceneObject::FindWithTag("Hunt_0");
        PlayerHunt* hunt = visitor ? visitor->GetComponent<PlayerHunt>() : nullptr;
        if (!hunt || !hunt->_ui) return "no visitor is at the stand";
        SceneObject* button = hunt->_ui->_button ? hunt->_ui->_button->GetSceneObject() : nullptr;
        if (!OnScreen(button)) return "the visitor is not on screen (tap huntButton first)";
        press(Centre(button));
        return "";
    }
    if (command == "answer") {
        auto* request = DialogKit::Find<UpChanceModal>(UpChanceModal::NAME);
        if (!request || !request->IsShown())
            return "no request is open (the visitor may ask after a tap; a touch then opens it)";
        // The dialog keeps no field for its cancel button, so it is found by its path; renaming
        // those nodes breaks this step.
        SceneObject* button = a[0] == "food"   ? request->_foodButton
                              : a[0] == "ad"   ? request->_adButton
                              : a[0] == "gold" ? request->_goldButton
                                               : request->GetSceneObject()->FindChild("Frame/CancelButton");
        // Visibility is tested before the button's flag so that the two refusals stay apart: a
        // hidden button is not offered, a visible but disabled one cannot be paid.
        if (!OnScreen(button)) return "the " + a[0] + " answer is not offered (no ad is loaded)";
        if (!Pressable(button)) return "the " + a[0] + " answer cannot be paid";
        press(Centre(button));
        return "";
    }
    return "";
}
