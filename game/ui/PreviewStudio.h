#pragma once
// A row of turntables far from the island, each holding a model before its own camera, filmed
// into a picture that the dialogs show. A camera films only while its picture is on screen, and
// nothing of a studio switched off is filmed or moved. The food previews and the bunny previews
// are both made this way.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Handle.h"
#include "engine/render/Bounds.h"
#include "engine/tween/Tween.h"

class Camera;
class SceneObject;

class PreviewStudio {
public:
    static constexpr int PICTURE_WIDTH = 450, PICTURE_HEIGHT = 675;
    static constexpr float TURN_SECONDS = 3.0f;   // one whole turn

    explicit PreviewStudio(int count);
    PreviewStudio(const PreviewStudio&) = delete;
    PreviewStudio& operator=(const PreviewStudio&) = delete;

    struct Setup {
        std::string model;        // the template spawned on the turntable
        glm::vec3 table{0.0f};    // where the turntable stands; the model's middle is put there
        glm::vec3 eye{0.0f};      // where the camera stands, looking at the turntable
        float scale = 1.0f;       // times the template's own scale
        float fitHeight = 0.0f;   // above 0: scaled so that it is this tall instead
        bool animated = false;    // its animation keeps running (else only its look is kept)
    };
    // Builds slot i under root (replacing what stood there) and returns the model; null when
    // the template is missing (the slot then has no model but still a camera and a picture).
    SceneObject* Build(int i, SceneObject* root, const std::string& name, const Setup& setup);
    // Takes slot i down: turntable, camera and picture.
    void Remove(int i);
    // Stops every turn and gives the pictures back (the owner going away; its objects go with it).
    void Release();

    int Count() const { return int(_slots.size()); }
    Camera* GetCamera(int i) const;
    SceneObject* GetTurntable(int i) const;
    SceneObject* GetModel(int i) const;
    int GetTexture(int i) const;   // 0 when none

    // Slot i faces its camera again; all of them; all turn again from the front; all stop.
    void Reset(int i);
    void ResetAll();
    void RotateAll();
    void KillAll();
    // Starts the turn of slot i from the front.
    void Rotate(int i);

    // The box around everything the object draws, in world space (its place when it draws nothing).
    static Bounds DrawnBounds(SceneObject* o);

private:
    struct Slot {
        Handle<SceneObject> table;
        Handle<SceneObject> model;
        Handle<SceneObject> eye;
        Handle<Camera> camera;
        int texture = 0;
        Tween tween;
    };
    bool Valid(int i) const { return i >= 0 && i < Count(); }
    std::vector<Slot> _slots;
};
