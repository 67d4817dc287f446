#pragma once
// The preview set of the thirteen objects: each model turning before its own camera far below
// the island, filmed into the picture the object dialog shows. The set is switched off while
// the dialog is closed, and then neither turns nor films.
#include <glm/glm.hpp>

#include "engine/core/SingletonComponent.h"
#include "game/ui/PreviewStudio.h"

class Camera;

class ObjList : public SingletonComponent<ObjList> {
public:
    static constexpr int OBJ_NUM = 13;
    static constexpr const char* NAME = "ObjList";
    // The most an object spans in its picture as it turns, and the most it stands tall, in
    // studio units (the camera sees about 4.3 across and 6.4 up).
    static constexpr float SHOWN_WIDTH = 3.9f, SHOWN_HEIGHT = 5.2f;

    // The camera filming object k; null outside 0..12.
    Camera* GetCamera(int k);
    // The picture object k is filmed into; 0 outside 0..12.
    int GetTexture(int k);
    SceneObject* GetModel(int k);
    void Reset(int k);
    void ResetAll();
    void RotateAll();
    void KillAll();

    // Switches the set on (turning from the front) or off.
    static void Show(bool shown);

    static glm::vec3 ObjPosition(int k);
    static glm::vec3 CameraPosition(int k);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    PreviewStudio _studio{OBJ_NUM};
    bool _built = false;
};
