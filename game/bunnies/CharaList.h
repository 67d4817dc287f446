#pragma once
// The bunny studio: one copy of every kind's model far from the island, each before its own
// camera, filmed into a picture for the bunny list and the bunny pages. Kinds never met show as
// black shapes, kinds met but not owned in grey, owned kinds in their own colours. The studio is
// built with the scene and is switched off while no bunny dialog is open, so it then costs
// nothing; a kind whose status changed is rebuilt when the studio is shown again.
#include <array>

#include <glm/glm.hpp>

#include "engine/core/SingletonComponent.h"
#include "game/ui/PreviewStudio.h"

class Camera;
class SceneObject;

class CharaList : public SingletonComponent<CharaList> {
public:
    static constexpr int CHARA_NUM = 20;
    static constexpr const char* NAME = "CharaList";
    // How tall a bunny stands in its picture, in studio units (the camera sees about 6).
    static constexpr float SHOWN_HEIGHT = 4.0f;

    // The camera filming kind k and its holder (the turntable); null outside 0..19.
    Camera* GetCamera(int type);
    SceneObject* GetPlayer(int type);
    // The picture kind k is filmed into; 0 outside 0..19.
    int GetTexture(int type);
    // The kind's model copy on its holder (carries the animation).
    SceneObject* GetModel(int type);

    void ShowDetail(int type);
    void RotateAll();
    void KillAll();
    void ResetAll();
    void Reset(int type);
    void SetEnable(int type, bool flg);
    // Builds the kind again, in the colours of its status now.
    void ReCreate(int type);
    // The status the kind was last built in; -1 before it is built.
    int BuiltStatus(int type) const;

    // Switches the studio on or off.
    static void Show(bool shown);

    static glm::vec3 HolderPosition(int type);
    static glm::vec3 CameraPosition(int type);
    // The colour a whole model is drawn in for a status; alpha 0 keeps the model's own colours.
    static glm::vec4 StatusTint(int status);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Build(int type);
    PreviewStudio _studio{CHARA_NUM};
    std::array<int, CHARA_NUM> _builtStatus{};
    bool _built = false;
};
