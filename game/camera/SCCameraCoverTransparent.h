#pragma once
// The see-through cover, on the main camera. While it has a subject (a followed, stroked,
// talking or gifted bunny) it sweeps a box from the camera towards the subject every frame,
// after the camera has moved, against the scenery and bunny layers ("Env", "Player"), and fades
// out whatever the box touches that stands in front of the subject in the picture (nearer the
// camera, and overlapping it); a thing fades back in on the first frame that is no longer so.
// The subject itself is never faded. Emptying the subject (SetSubject(nullptr)) brings everything
// back.
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Layers.h"
#include "engine/core/SingletonComponent.h"

class MeshRenderer;
class SceneObject;

class SCCameraCoverTransparent : public SingletonComponent<SCCameraCoverTransparent> {
public:
    // How much of a cover still shows: enough to see where it stands.
    static constexpr float COVER_FADE = 0.2f;
    // Whole to faded, and back.
    static constexpr float FADE_SECONDS = 0.2f;

    // The cover on the main camera takes the subject; none makes every cover whole again.
    // Nothing happens when the scene has no cover.
    static void SetSubject(SceneObject* subject);

    bool IsEnable() const { return _subject.Get() != nullptr; }
    // Every renderer the cover has faded comes back.
    void AllEnebled();
    // The bit set of the named layers; a name that no layer carries adds nothing.
    static LayerMask MaskOf(const std::vector<std::string>& names);

    float _boxScale = 3.0f;   // half size of the swept box on each axis
    Handle<SceneObject> _subject;
    std::vector<std::string> _coverLayerNameList;
    LayerMask _layerMask = 0;
    std::vector<Handle<MeshRenderer>> _rendererHitsList;    // faded by the latest frame
    std::vector<Handle<MeshRenderer>> _rendererHitsPrevs;   // faded by the frame before

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void Sweep(SceneObject* subject);
    void Cover(SceneObject* object, const std::vector<MeshRenderer*>& renderers);
    void Uncover(const Handle<MeshRenderer>& renderer);
    void StepFades();

    std::vector<Handle<MeshRenderer>> _returning;   // on their way back to whole
    bool _hadSubject = false;
};
