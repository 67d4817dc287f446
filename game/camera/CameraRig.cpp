/*
 * Assembles the sun, the fireflies and the camera by code and wires them together. Build makes the
 * two lights' objects first, because the CameraManager added near the end is handed pointers to
 * both. The starting pose and field of view come from CameraManager's constants, so the scene
 * opens on the same pose that SetStartPose restores. ManagerOf leads from the returned object back
 * to its manager.
 */
#include "game/camera/CameraRig.h"

#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Bloom.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/Color.h"
#include "engine/render/Effects.h"
#include "engine/render/Light.h"
#include "engine/render/SkyGradient.h"
#include "game/camera/CameraManager.h"
#include "game/camera/SCCameraCoverTransparent.h"
#include "game/farm/TileManager.h"

Light* CameraRig::BuildSun() {
    SceneObject* sun = SceneObject::Create("Directional Light");
    sun->SetEulerAngles({50.0f, -30.0f, 0.0f});
    Light* light = sun->AddComponent<Light>();
    light->type = Light::Type::Directional;
    light->shadows = true;
    light->color = Rgb(255, 244, 214);
    return light;
}

SceneObject* CameraRig::Build(Scene& /*scene*/) {
    Light* light = BuildSun();

    // Fireflies drifting over the home block after dark.
    SceneObject* fire = SceneObject::Create("NightFire");
    // The home block's tile centre, raised by 1.5 units so that the effect floats above the
    // ground.
    fire->SetPosition(TileManager::TileCenter(TileManager::HOUSE_X, TileManager::HOUSE_Z) + glm::vec3(0.0f, 1.5f, 0.0f));
    Effects::SpawnLocal("Fireflies", fire, glm::vec3(0.0f));
    // Starts inactive; the CameraManager shows it at night through _fire.
    fire->SetActive(false);

    SceneObject* camera = SceneObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->SetPosition(CameraManager::START_POSITION);
    camera->SetEulerAngles(CameraManager::START_EULER);
    Camera* view = camera->AddComponent<Camera>();
    view->fieldOfView = CameraManager::START_FOV;
    view->clearFlags = Camera::ClearFlags::Skybox;
    view->cullingMask = ~Layers::Bit(Layers::UI);   // the preview studios far below are filmed apart
    camera->AddComponent<SkyGradient>()->invertDirection = true;
    camera->AddComponent<CameraBrain>();
    camera->AddComponent<Bloom>()->SetEnabled(false);
    CameraManager* manager = camera->AddComponent<CameraManager>();
    // The manager keeps plain pointers, so the sun and the fireflies must live as long as it may
    // use them.
    manager->_light = light;
    manager->_fire = fire;
    camera->AddComponent<SCCameraCoverTransparent>();   // after the manager: it sweeps from where the camera ends the frame
    return camera;
}

CameraManager* CameraRig::ManagerOf(SceneObject* camera) { return camera ? camera->GetComponent<CameraManager>() : nullptr; }
