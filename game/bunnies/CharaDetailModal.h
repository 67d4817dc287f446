#pragma once
// An owned bunny's page: its turning picture (a finger turns it, a finger held still plays its
// motions), its name, kind, likes, hearts, fullness and mood, the day it joined, how often it was
// played with, the switch that lets it out on the island or keeps it home, the name editor,
// the previous / next owned bunny, and sharing its picture.
#include <functional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Handle.h"
#include "engine/sched/Routine.h"
#include "game/ui/Modal.h"

class CharaList;
class CharaListSnapModal;
class EditNameModal;
class Image;
class RawImage;
class SceneObject;
class Text;

class CharaDetailModal : public Modal {
public:
    static constexpr const char* NAME = "CharaDetailModal";
    enum class Demo { IDLE, EAT, WALK, RUN };

    // Shows the page of kind type, over the list when one is given (it comes back on close).
    static void OpenFor(int type, CharaListSnapModal* list);

    void Init(int type);
    void SetList(CharaListSnapModal* list);
    void OnClickGrazingOnOff();
    void OnclickL();
    void OnclickR();
    void OnClickShare();
    void OnClickEditName();
    void CloseCallBack() override;

    int Type() const { return _type; }
    // The nearest owned kind below / above the shown one; -1 when there is none.
    int PreviousOwned() const;
    int NextOwned() const;
    // Where the last shared picture was written ("" before any).
    const std::string& SharedPath() const { return _sharedPath; }

    // Lets a bunny out on the island / takes it home (the bunny generator unless replaced).
    std::function<void(int)> _createPlayer;
    std::function<void(int)> _destroyPlayer;

    glm::vec2 sPos{0.0f};
    glm::quat sRot{1.0f, 0.0f, 0.0f, 0.0f};
    float wid = 0.0f, hei = 0.0f;
    float tx = 0.0f, ty = 0.0f;
    SceneObject* _logo = nullptr;   // over the picture while it is captured
    SceneObject* _buttonL = nullptr;
    SceneObject* _buttonR = nullptr;
    CharaListSnapModal* _list = nullptr;
    CharaList* _charaList = nullptr;
    RawImage* _rawimage = nullptr;
    Image* _moodImage = nullptr;
    Demo _status = Demo::IDLE;
    Text* _nameText = nullptr;
    Text* _gragingNumText = nullptr;
    Text* _comText = nullptr;
    Text* _comNumText = nullptr;
    Text* _dateTitleText = nullptr;
    Text* _dateText = nullptr;
    Text* _grazingText = nullptr;
    Text* _typeText = nullptr;
    Text* _foodText = nullptr;
    Text* _personalityText = nullptr;
    Text* _likeText = nullptr;
    Text* _heartNumText = nullptr;
    Image* _hungryBar = nullptr;
    Image* _heartImage = nullptr;
    Image* _heartBarImage = nullptr;
    SceneObject* _grazingButton = nullptr;
    EditNameModal* _edit = nullptr;
    SceneObject* _shareButton = nullptr;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void RefreshGrazing();
    void TouchModel();
    Routine Capture();
    SceneObject* Holder() const;
    int _type = -1;
    bool _touching = false;
    std::string _sharedPath;
};
