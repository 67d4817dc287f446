#pragma once
// The shop: nine offers in a snapping list. An ad for 10 gold, six gold packs bought through
// the store (Purchaser), and two exchanges of gold for silver; the ad and the exchanges are
// confirmed first (ShopConfirmModal). A tab leads to the decorations, bought with moon coins.
#include <string>

#include "engine/platform/Store.h"
#include "game/ui/Modal.h"

class ScrollList;
class SceneObject;
class ShopConfirmModal;
class Text;

class ShopModal : public Modal {
public:
    static constexpr const char* NAME = "ShopModal";
    static constexpr int LIST_SIZE = 9;
    static constexpr int AD_ROW = 0;
    static constexpr int SILVER_100000_ROW = 7;
    static constexpr int SILVER_1000_ROW = 8;
    static constexpr float ITEM_SIZE = 150.0f;
    static constexpr int AD_GOLD = 10;
    static constexpr const char* LEGAL_NOTICE_URL = "https://hopisle.example/lorvi/tokutei.html";

    // The dialog, its confirmation, the loading overlay of a purchase and the sandbox's sheet.
    static ShopModal* Build();

    // The product a row sells ("item_0" for row 1), "" for the ad and the exchanges.
    static std::string ProductOf(int row);
    // The store's refund help page in the player's language.
    static std::string RefundPage(int lang);

    // Opens at the first offer; OpenCoin opens at the silver exchanges.
    void Open();
    void OpenCoin();
    // The press on the row at the centre.
    void OnClickItem(int row);
    void Tokutei();
    void Henkin();
    void OnClickObjTab();
    void CloseCallBack() override {}

    void CallBack(const StoreProduct& product);
    void FailedCallBack(const StoreProduct& product, StorePurchaseFailure reason);

    ScrollList* _loopListView = nullptr;
    Text* _buyText = nullptr;
    Text* _refundText = nullptr;
    const char* _objModal = "ObjListSnapModal";
    SceneObject* _tokuteiButton = nullptr;
    SceneObject* _henkinButton = nullptr;
    ShopConfirmModal* _confirmModal = nullptr;

protected:
    void Start() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    void SetFirstIndex();
    void Confirm(int no);
    int _firstIndex = 0;
    bool _pricesReady = false;   // the rows show the store's prices
};
