#include "game/farm/FoodDetailModal.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/farm/FarmSelectListModal.h"
#include "game/farm/FoodList.h"

void FoodDetailModal::Create(int no) {
    FoodList* foods = FoodList::InstanceOrNull();
    if (_icon) _icon->texture = foods ? foods->GetTexture(no) : 0;
    if (_nameText) _nameText->text = GameManager::GetFoodName(no);
    if (_detailText) _detailText->text = GameManager::GetString("food_detail_" + std::to_string(no));
}

void FoodDetailModal::SetReturnList(Modal* list, SceneObject* window) {
    _list = list ? list->GetHandle<Modal>() : Handle<Modal>();
    _listWindow = window ? window->GetHandle() : Handle<SceneObject>();
}

void FoodDetailModal::CloseCallBack() {
    if (Modal* list = _list.Get()) list->gameObject()->SetActive(true);
    if (SceneObject* window = _listWindow.Get()) window->SetActive(true);
}

// Over the farm food choice the page closes as any dialog does; the food list of the main screen
// puts the screen back itself when it closes.
void FoodDetailModal::OnDisable() {
    Modal* list = _list.Get();
    if (list && list->gameObject()->GetName() == FarmSelectListModal::NAME) Modal::OnDisable();
}
