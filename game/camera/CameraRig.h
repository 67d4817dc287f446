#pragma once
// The farm scene's main camera, built by code:
//   "Main Camera"        tag "MainCamera", at the overview pose (29, 17.8, 19.2), Euler angles
//                        (58.7, -4, -0.8), field of view 60; a Camera drawing the SkyGradient
//                        behind the island, a CameraBrain (the virtual cameras of the talk and
//                        visitor scenes take it over while one is live), a Bloom switched off
//                        (dialogs switch it on behind their backdrop) and the CameraManager
//   "Directional Light"  the sun, the CameraManager's _light
//   "NightFire"          fireflies over the home block, the CameraManager's _fire (night only)
// The fever tap pictures go to CameraManager::_canvas when the scene sets it, else to a canvas
// of the camera's own.
class CameraManager;
class Light;
class Scene;
class SceneObject;

class CameraRig {
public:
    // Builds the three roots in the active scene and returns the camera's object.
    static SceneObject* Build(Scene& scene);
    // The sun alone, for a scene that films the island with a camera of its own.
    static Light* BuildSun();
    // The CameraManager of a camera object made by Build.
    static CameraManager* ManagerOf(SceneObject* camera);
};
