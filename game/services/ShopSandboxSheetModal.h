#pragma once
// The sandbox store's payment sheet, shown while a purchase waits for the player's answer:
// pay, cancel, or let the payment fail (to try what a declined card does). No money is taken.
// The sheet follows the store: answered some other way (a script), it closes itself.
#include <string>

#include "engine/platform/Store.h"
#include "game/ui/Modal.h"

class Text;

class ShopSandboxSheetModal : public Modal {
public:
    static constexpr const char* NAME = "ShopSandboxSheetModal";

    // The sheet, told by the sandbox store (when it is the store) whenever a sheet opens.
    static ShopSandboxSheetModal* Build();

    void Present(const StoreProduct& product);
    void OnClickPay();
    void OnClickCancel();
    void OnClickFail();
    // The back key cancels.
    void CloseCallBack() override;

    Text* _productText = nullptr;
    Text* _priceText = nullptr;

protected:
    void Update() override;

private:
    std::string _productId;
};
