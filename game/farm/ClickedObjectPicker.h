#pragma once
// The long press that chooses a select cube while the clearing banner offers them: hold a finger
// (or the mouse) on a cube for more than half a second. Every touch that begins starts a new
// press; one that begins on a screen control, or while the banner is not shown, is no press.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class Modal;
class SelectCube;
class TextAnimation;

class ClickedObjectPicker : public Component {
public:
    static constexpr float HOLD_SECONDS = 0.5f;
    // The tutorial's clearing step lets only this tile be chosen.
    static constexpr int TUTORIAL_X = 10, TUTORIAL_Z = 13;

    float _time = 0;   // seconds the current press has been held on its cube
    int _targetX = -1, _targetZ = -1;
    Handle<TextAnimation> _numText;   // the banner's count, shaken at the limit
    Handle<Modal> _selectModal;       // the banner the cubes are chosen under

    void Update() override;

    // The offered cube under a screen point, or null.
    static SelectCube* CubeAt(glm::vec2 screen);

private:
    void Begin(glm::vec2 screen);
    void Hold(glm::vec2 screen);
    void End();
    void ScaleTarget(glm::vec3 scale) const;
    bool IsChoosing() const;

    bool _pressing = false;   // a press that began on an offered cube
    bool _done = false;       // the press has chosen, or shaken the count
};
