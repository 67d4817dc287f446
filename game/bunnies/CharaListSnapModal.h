#pragma once
// The bunny list: a carousel of all twenty kinds as their studio pictures (black while never
// met, grey while only met), with the centred kind's name, the owned count and the grazing
// count. A tap on an owned kind opens its page.
#include "engine/core/Component.h"
#include "game/ui/Modal.h"

class CharaDetailModal;
class CharaList;
class CharaListSnapModal;
class Image;
class RawImage;
class ScrollList;
class SceneObject;
class Text;

// One kind of the list.
class CharaListItemModal : public Component {
public:
    int mItemDataIndex = -1;   // its kind
    RawImage* _icon = nullptr;
    CharaList* _charaList = nullptr;
    CharaListSnapModal* _modal = nullptr;
    CharaDetailModal* _detail = nullptr;
    SceneObject* _contentRootObj = nullptr;   // the part the carousel scales
    Image* _lockImage = nullptr;
    ScrollList* _loopListView = nullptr;

    void SetItemData(int index);
    // A tap on the picture: only the centred item opens, and only an owned kind.
    void OnClicked();

    // A card under the carousel's content with the picture, the lock and the tap.
    static CharaListItemModal* Build(SceneObject* content, float size);

    void OnEnable() override;

private:
    void Refresh();
};

class CharaListSnapModal : public Modal {
public:
    static constexpr const char* NAME = "CharaListSnapModal";

    ScrollList* _loopListView = nullptr;
    CharaList* _charaList = nullptr;
    Text* _text = nullptr;   // the centred kind's name
    Text* _totalNumText = nullptr;
    Image* _detailImage = nullptr;   // "tap for details", on an owned kind
    Image* _flagImage = nullptr;     // the grazing mark
    Text* _grazingText = nullptr;
    Text* _unlockText = nullptr;
    CharaDetailModal* _detail = nullptr;

    // The main screen's bunny list button: after the tutorial only.
    static void OpenFromButton();
    void Open();
    void CloseCallBack() override;
    // The centred kind; -1 with none.
    int CurrentChara() const;

protected:
    void Start() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    int _shownChara = -2;
};
