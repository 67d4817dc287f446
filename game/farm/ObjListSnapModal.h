#pragma once
// The object dialog: a carousel of the thirteen objects with their turning pictures, the
// centred one's name, price in moon coins and stock, and the buttons to place one from stock
// or to buy one (which goes straight to placing it).
#include "game/ui/Modal.h"

class ObjList;
class ObjSelectModal;
class ScrollList;
class SceneObject;
class Text;

class ObjListSnapModal : public Modal {
public:
    static constexpr const char* NAME = "ObjListSnapModal";

    // The purchase behind the buy button: kind k for its price in moon coins, one more in
    // stock. False, with nothing paid, for a kind out of range, locked or too dear.
    static bool Buy(int k);

    void Open();
    void OnClickDeploy();
    void OnClickBuy();
    void OnClickShopTab();
    void ShowButton(int k);
    void CloseCallBack() override {}

    // The centred object; -1 with none.
    int CurrentObj() const;

    ScrollList* _loopListView = nullptr;
    ObjList* _objList = nullptr;
    ObjSelectModal* _selectModal = nullptr;
    const char* _shopModal = "ShopModal";
    Text* _button0Text = nullptr;   // the buy button's caption
    Text* _nameText = nullptr;
    Text* _priceText = nullptr;
    Text* _numText = nullptr;
    Text* _lockText = nullptr;
    SceneObject* _deployButton = nullptr;
    SceneObject* _buyButton = nullptr;
    SceneObject* _shopTab = nullptr;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void ShowNum(int k);
    // Closes this dialog and lays out the markers for object k.
    void GoPlace(int k);
    int _shownObj = -1;
};
