#pragma once
// The fever button of the main screen. Once an hour it starts ten seconds in which every touch
// on the island counts (the camera counts them and lets the hearts fly); meanwhile the button
// shows the seconds left on a draining ring and the taps so far. When the fever is over the
// result dialog pays for the taps, and the button shows the wait until the next one.
//
// The result is owed from the fever's start until it is paid, and the record keeps that: it is
// paid on the first frame after the ten seconds however late that frame comes (the game may
// have been in the background, or closed), and never twice.
#include <string>

#include "engine/core/Component.h"

class Button;
class FeverResultModal;
class Image;
class SceneObject;
class Text;

class FeverButton : public Component {
public:
    static constexpr float BLINK_SECONDS = 0.5f;

    // Gives the button object its parts and its result dialog (under the dialog container),
    // and this behaviour.
    static FeverButton* Build(SceneObject* button);

    // The press: starts a fever when one may start.
    void OnClick();
    // The wait until the next fever: whole minutes ("" during a fever) and ":SS" ("" once a
    // fever may start).
    std::string GetWaitTimeMinString() const;
    std::string GetWaitTimeSecString() const;
    void DisableEyes();

    SceneObject* _particle = nullptr;         // sparkles while the fever runs
    SceneObject* _eyesImage = nullptr;        // closed eyes, shown for a blink
    SceneObject* _feverImage = nullptr;       // the countdown group
    SceneObject* _feverSecImage = nullptr;    // the ring behind the seconds
    Image* _timerImage = nullptr;             // the ring, filled by the time left
    SceneObject* _feverTextImage = nullptr;   // "ready"
    Text* _secText = nullptr;
    Text* _waitSecText = nullptr;
    Text* _waitMinText = nullptr;
    Text* _tapText = nullptr;
    Text* _getText = nullptr;
    FeverResultModal* _modal = nullptr;

    float _time = 10.0f;       // seconds until the next blink
    float _feverTime = 0.0f;   // seconds of fever left

protected:
    void Start() override;
    void Update() override;

private:
    void ShowResult();
    Button* _button = nullptr;
    bool _feverScreen = false;   // the screen is in its fever mode
};
