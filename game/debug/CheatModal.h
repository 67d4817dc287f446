#pragma once
// The cheat dialog: currencies, food, a level up, every bunny, the talk lines one by one, the
// touch areas made visible, and deleting the save. Debug builds only.
#include "game/ui/Modal.h"

class SceneObject;
class Text;

class CheatModal : public Modal {
public:
    static constexpr const char* NAME = "CheatModal";
    static constexpr int TALK_LINES = 7;   // lines 0..6 per kind
    static CheatModal* Build();

    void OpenCheat();
    void OnEnable() override;
    void ShowText();
    void OnclickFood0();
    void OnclickFood1();
    void OnclickSilver();
    void OnclickGold();
    void OnclickMoonCoin();
    void OnclickLvup();
    void OnclickAlpha();
    void OnclickDelete();
    void OnclickAllChara();
    void OnClickTalk();
    void OnClickTalkReverse();
    void OnClickTalkSelect1();
    void OnClickTalkSelect2();
    void CloseCallBack() override {}

    Text* _food0Text = nullptr;
    Text* _food1Text = nullptr;
    Text* _silverText = nullptr;
    Text* _goldText = nullptr;
    Text* _lvText = nullptr;
    Text* _moonText = nullptr;
    SceneObject* _talkBalloon = nullptr;
    Text* _talkText = nullptr;
    SceneObject* _selectButton1 = nullptr;
    SceneObject* _selectButton2 = nullptr;
    int _no = -1;
    int _type = 0;

private:
    void Preview();
};
