#pragma once
// The food choice of a new farm, on the tile the player picked with a placement marker: a
// carousel of the nineteen foods with their price, time and yield, and the choose button.
#include "game/ui/Modal.h"

class FoodDetailModal;
class FoodList;
class ScrollList;
class SceneObject;
class Text;

class FarmSelectListModal : public Modal {
public:
    static constexpr const char* NAME = "FarmSelectListModal";
    static constexpr const char* PLACEMENT_NAME = "FarmSelectModal";   // the placement banner

    // The tile the farm goes on (the chosen marker's); until set, the marker tagged "SelectFarm"
    // tells. Forgotten when the dialog closes.
    void SetTile(int x, int z);
    // Whether tree foods may be chosen, decided at once from the chosen tile (never on the
    // home block).
    void SetCanCreateTree();
    void Open();
    void CreateFarm();   // the choose button
    void SbowDetail();   // the details button
    void Cancel();       // back to the placement markers
    void CloseCallBack() override;

    // The centred food; -1 with none.
    int CurrentFood() const;
    // The tile the farm would go on; false when no marker is chosen.
    bool ChosenTile(int& x, int& z) const;

    bool _canCreateTree = true;
    SceneObject* _modal = nullptr;   // the list window, hidden while the food details show
    FoodDetailModal* _detail = nullptr;
    ScrollList* _loopListView = nullptr;
    FoodList* _foodList = nullptr;
    SceneObject* _choiceButton = nullptr;
    SceneObject* _cancelButton = nullptr;
    SceneObject* _priceBg = nullptr;
    Text* _text = nullptr;    // food name
    Text* _text2 = nullptr;   // explanation line
    Text* _textPrice = nullptr;
    Text* _lockFarmText = nullptr;
    Text* _numText = nullptr;
    Text* _timeText = nullptr;
    Text* _gainPriceText = nullptr;
    Text* _warningText = nullptr;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    enum class Shown { Nothing, Locked, TreeWarning, Choosable };
    void ShowFood(int k, Shown state);

    bool _tileSet = false;
    int _tileX = -1, _tileZ = -1;
    int _shownFood = -1;
    Shown _shownState = Shown::Nothing;
};
