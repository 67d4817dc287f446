#pragma once
// "Remove this farm?" from the farm's details. Removing refunds nothing.
#include "game/ui/Modal.h"

class Text;

class FarmDestroyConfirmModal : public Modal {
public:
    static constexpr const char* NAME = "FarmDestroyConfirmModal";

    void SetFarmPosition(int x, int z);
    // Yes: the farm goes back to cleared land. No: back to the farm's details.
    void ExecuteDestroy();
    void Cancel();
    void CloseCallBack() override;

    void OnEnable() override;

    int _x = -1, _z = -1;
    Text* _qselectText = nullptr;
    const char* _parentModal = "FarmDetailModal";

private:
    void ReopenParent();
};
