#pragma once
// The card of a bunny that has just joined: its picture turning, its name, coat and liked foods,
// with sparkles.
#include "game/ui/Modal.h"

class CharaList;
class RawImage;
class SceneObject;
class Text;

class NewBunnyModal : public Modal {
public:
    static constexpr const char* NAME = "NewBunnyModal";

    static NewBunnyModal* Build();

    void Create(int no);
    void CloseCallBack() override {}
    int Kind() const { return _kind; }

    RawImage* _icon = nullptr;
    CharaList* _charaList = nullptr;
    Text* _nameText = nullptr;
    Text* _typeText = nullptr;
    Text* _foodText = nullptr;
    Text* _okText = nullptr;
    SceneObject* _kiraImage = nullptr;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Routine Sparkle();
    int _kind = -1;
};
