/*
 * Registers a builder that ModelSpawner can run by name: it makes a camera tilted down at a model,
 * with a spot light as its child, and returns the camera object.
 */
#include "assets/models/StudioTemplates.h"

#include "engine/content/ModelSpawner.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"

void StudioTemplates::Register() {
    ModelSpawner::RegisterBuilder("ListUICamera", [](SceneObject* parent) {
        SceneObject* eye = SceneObject::Create("ListUICamera", parent);
        eye->SetLayer(Layers::UI);
        // Looks a little down onto the model before it, 27 units ahead and 6 below.
        eye->SetLocalEulerAngles({12.5f, 0.0f, 0.0f});
        Camera* camera = eye->AddComponent<Camera>();
        camera->fieldOfView = FIELD_OF_VIEW;
        camera->nearClipPlane = 1.0f;
        camera->farClipPlane = FAR_CLIP;
        // Only objects on the UI layer are drawn, so a model must be on it to appear.
        camera->cullingMask = Layers::Bit(Layers::UI);
        camera->clearFlags = Camera::ClearFlags::SolidColor;
        // Alpha 0 leaves the picture transparent where the model does not cover it.
        camera->backgroundColor = {1.0f, 1.0f, 1.0f, 0.0f};
        SceneObject* lamp = SceneObject::Create("Spot Light", eye);
        lamp->SetLayer(Layers::UI);
        lamp->localPosition = {0.0f, 2.0f, 0.0f};
        Light* light = lamp->AddComponent<Light>();
        light->type = Light::Type::Spot;
        light->color = {1.0f, 0.97f, 0.9f, 1.0f};
        light->intensity = 1.2f;
        // The model is about 27.7 units away (27 ahead, 6 down), within this range.
        light->range = 45.0f;
        light->spotAngle = 40.0f;
        lamp->SetActive(false);
        return eye;
    });
}
