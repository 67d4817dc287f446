/*
 * Turns a press into one unit of food falling onto the island, and keeps the button's picture on
 * the chosen food. OnClick makes all its checks before it touches the stock, so a refused press
 * costs nothing. The choice itself lives in the player record; whoever changes it has to call
 * ShowIcon afterwards, as FoodListSnapModal does.
 */
#include "game/bunnies/FoodButton.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "game/bunnies/Bait.h"
#include "game/core/GameManager.h"
#include "game/core/UnixTime.h"
#include "game/farm/FoodList.h"
#include "game/farm/TileManager.h"
#include "game/progress/PlayerData.h"
#include "game/services/AudioManager.h"
#include "game/ui/UiKit.h"

namespace {
// During the tutorial the food lands in front of the house, where the first bunny is shown it.
constexpr glm::vec3 TUTORIAL_SPOT{28.5f, 0.0f, 23.0f};
constexpr int TUTORIAL_FOOD_STEP = 107;
}   // namespace

FoodButton* FoodButton::Attach(SceneObject* button) {
    const glm::vec2 size = RectTransform::Of(button)->sizeDelta;
    // A square round the food in the middle of the upright preview, inside the button's ring.
    RawImage* icon = UiKit::Node("FoodIcon", button, UiKit::CENTER, UiKit::CENTER, size * 0.74f, {0, 0})
                         ->gameObject()
                         ->AddComponent<RawImage>();
    // The cut is 0.7 of the width but 0.467 of the height: on a 2:3 picture that is 1.4 by 1.4, a
    // square, so the food is not stretched. It starts at 0.15 and 0.267, which centres it.
    icon->uvRect = {0.15f, 0.5f - 0.35f * 2.0f / 3.0f, 0.7f, 0.7f * 2.0f / 3.0f};
    icon->raycastTarget = false;
    auto* food = button->AddComponent<FoodButton>();
    food->_button = button->GetComponent<Button>();
    food->_icon = icon;
    // The button starts folded away, and its Start waits until it is first shown.
    food->ShowIcon();
    return food;
}

void FoodButton::Start() { ShowIcon(); }

// The food list is looked up again on each call until it is found; before that the picture stays
// as it was.
void FoodButton::ShowIcon() {
    if (!_foodList) _foodList = FoodList::InstanceOrNull();
    PlayerData* record = PlayerData::Instance();
    if (_icon && _foodList && record) _icon->texture = _foodList->GetTexture(record->GetCurrentChoiceFood());
}

bool FoodButton::OnClick() {
    AudioManager::PlaySe("click", 0);
    PlayerData* record = PlayerData::Instance();
    GameManager* game = GameManager::InstanceOrNull();
    if (!record || !game) return false;
    const int k = record->GetCurrentChoiceFood();
    if (record->GetFoodNum(k) <= 0) return false;
    // With nine lying out a tenth may still fall; at ten the press is refused with a warning,
    // while an empty stock is refused silently.
    if (int(game->GetBaits().size()) >= MAX_BAITS) {
        game->ShowWarning(GameManager::GetString("food_warning"));
        return false;
    }
    record->DecFoodNum(k, 1);
    game->ShowFoodNum();

    glm::vec3 spot{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    if (!record->IsTutorialEnd()) {
        spot = TUTORIAL_SPOT;
        if (record->GetTutorialState() == TUTORIAL_FOOD_STEP) record->AddTutorialState();
    } else {
        // Without a tile manager the spot stays at the origin.
        if (TileManager* tiles = TileManager::InstanceOrNull()) spot = tiles->GetRandomNaviPosition(false);
        rotation = glm::angleAxis(glm::radians(Random::Range(0.0f, 360.0f)), glm::vec3(0, 1, 0));
    }
    Bait::Spawn(k, spot + glm::vec3(0.0f, DROP_HEIGHT, 0.0f), rotation, UnixTime::Now());
    return true;
}
