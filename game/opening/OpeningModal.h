#pragma once
// The card that ends the opening: the first bunny's turning picture, its name, its type and its
// liked foods, a sparkle now and then, and the button that goes on to the farm.
#include <string>

#include "engine/core/Component.h"
#include "engine/sched/Routine.h"

class Image;
class OpeningCharaList;
class RawImage;
class Text;

class OpeningModal : public Component {
public:
    static constexpr int KIND = 0;   // the bunny every island starts with

    // The names of kind `type`'s liked foods, one a line, in the order of its "like" row.
    static std::string GetLikeFoodName(int type);
    // The button: the loading indicator shows and the farm is loaded.
    void Next();

    RawImage* _icon = nullptr;
    OpeningCharaList* _charaList = nullptr;
    Text* _nameText = nullptr;
    Text* _typeText = nullptr;
    Text* _foodText = nullptr;
    Text* _okText = nullptr;
    Image* _kiraImage = nullptr;
    SceneObject* _loading = nullptr;

protected:
    void Start() override;

private:
    Routine kira();
    bool _leaving = false;
};
