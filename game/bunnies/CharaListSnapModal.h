#pragma once
// The bunny list: a carousel of all twenty kinds as their studio pictures (black while never
// met, grey while only met), with the centred kind's name, the owned count and the grazing
// count. A tap on an owned kind opens its page. When a house ad is chosen, its picture comes
// first; a tap on it while centred opens its store page.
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
    int mItemDataIndex = -1;   // its place in the list (the kind, or one more with the house ad first)
    RawImage* _icon = nullptr;
    CharaList* _charaList = nullptr;
    CharaListSnapModal* _modal = nullptr;
    CharaDetailModal* _detail = nullptr;
    SceneObject* _contentRootObj = nullptr;   // the part the carousel scales
    Image* _lockImage = nullptr;
    ScrollList* _loopListView = nullptr;

    void SetItemData(int index);
    // A tap on the picture: only the centred item opens: the house ad's page, or an owned kind's.
    void OnClicked();
    bool IsOrlamAd() const;
    int Kind() const;   // -1 for the house ad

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
    Text* _adText = nullptr;     // "play", on the house ad
    Image* _adImage = nullptr;   // shown while the house ad is centred
    CharaDetailModal* _detail = nullptr;
    bool _isShowOrlamAd = false;   // the list starts with the house ad

    // The main screen's bunny list button: after the tutorial only.
    static void OpenFromButton();
    void Open();
    void CloseCallBack() override;
    // The centred kind; -1 with none (or the house ad).
    int CurrentChara() const;
    // The kind of a list place: one less with the house ad first (whose place gives -1).
    int KindAt(int index) const { return _isShowOrlamAd ? index - 1 : index; }

protected:
    void Start() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    // The twenty kinds, after the house ad when one is chosen; once, at the first opening.
    void MakeItems();
    int _shownChara = -2;
};
