/*
 * Plays the opening as one timed routine. Start sets the sky and the screen and loads the sounds,
 * then CameraMove goes through the shots, the food, the bunny and the card, with waits between the
 * steps. StartSe runs beside it for the footsteps of the long shot. CameraMove needs the main
 * camera's brain, at least one shot and the end shot, and gives up with a log line without them.
 */
#include "game/opening/OpeningCamera.h"

#include <string>

#include "engine/content/ModelSpawner.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/Color.h"
#include "engine/render/SkyGradient.h"
#include "game/bunnies/Bait.h"
#include "game/core/GameManager.h"
#include "game/progress/PlayerData.h"
#include "game/services/AudioManager.h"

// Adds up the same waits as CameraMove, so a wait changed there must be changed here too. Five
// shots give 1 + 4 x 1 + 3 = 8 seconds, and the fixed steps after them 7.7, so 15.7 in all.
float OpeningCamera::FlightSeconds(int shots) {
    float seconds = 1.0f;
    for (int i = 0; i < shots; ++i) seconds += i == LONG_SHOT ? LONG_BLEND : SHORT_BLEND;
    return seconds + 5.0f + 0.2f + 1.0f + 1.0f + 0.5f;
}

void OpeningCamera::Start() {
    if (Camera* main = Camera::main())
        if (auto* sky = main->GetSceneObject()->GetComponent<SkyGradient>()) {
            sky->SetColorKeys({Rgb(94, 212, 246), 0.0f}, {Rgb(255, 244, 217), 0.4f});
            sky->invertDirection = true;
            sky->SetDirty();
        }
    Screen::qualityLevel = 1;
    Screen::targetFrameRate = 60;
    // Loaded before the routine starts, because its first step already plays a sound.
    for (const Sound& s : SOUNDS) AudioManager::LoadSe(s.key, s.resName);
    StartRoutine(CameraMove());
}

Routine OpeningCamera::CameraMove() {
    AudioManager::PlaySe("birds", -1);
    co_await WaitSeconds{1.0f};
    Camera* main = Camera::main();
    CameraBrain* brain = main ? main->GetSceneObject()->GetComponent<CameraBrain>() : nullptr;
    Log::Line("_vCamera.Count " + std::to_string(_vCamera.size()));
    if (!brain || _vCamera.empty() || !_endCamera) {
        Log::Line("OpeningCamera: the scene lacks its camera, its shots or its end shot");
        co_return;
    }
    // Every shot stays switched on; the newest of equal priority takes the camera over.
    for (size_t i = 0; i < _vCamera.size(); ++i) {
        float blend = SHORT_BLEND;
        if (i == LONG_SHOT) {
            blend = LONG_BLEND;
            StartRoutine(StartSe());
        } else if (i == 0) {
            AudioManager::PlaySe("walk", -1);
        }
        // The blend time has to be set before the shot is switched on, as that is what starts the
        // blend. Waiting the same time lets it finish before the next shot takes over.
        brain->defaultBlend = blend;
        _vCamera[i]->SetActive(true);
        co_await WaitSeconds{blend};
    }
    SpawnHuntFood();
    co_await WaitSeconds{5.0f};

    // The end shot comes on before the last one goes off, so there is always a shot to film from.
    // The blend time is still the loop's last: 3 seconds with five shots.
    _endCamera->SetActive(true);
    _vCamera.back()->SetActive(false);
    co_await WaitSeconds{0.2f};

    // The template carries only the bunny's look and motions; the island's bunnies get their
    // behaviour from the generator, this one stays a picture that eats.
    SceneObject* bunny = ModelSpawner::Spawn(GameManager::GetPlayerModelName(0));
    if (!bunny) co_return;
    bunny->SetPosition(BUNNY_PLACE);
    bunny->LookAt(BUNNY_LOOK);
    // Kept as a handle because the bunny could be destroyed during the wait; it is looked up again
    // afterwards.
    _bunny = bunny->GetHandle();
    co_await WaitSeconds{1.0f};

    if (SceneObject* self = _bunny.Get()) {
        // The Animator is looked for on this child, or on the model's root when there is no such
        // child.
        SceneObject* animated = self->FindChild("Player/usa_00");
        Animator* animator = (animated ? animated : self)->GetComponent<Animator>();
        if (animator) animator->SetTrigger("Eat");
    }
    AudioManager::PlaySe("eat", -1);
    co_await WaitSeconds{1.0f};

    // Found by tag, so anything else tagged the same goes with the pile.
    for (SceneObject* food : SceneObject::FindGameObjectsWithTag(FOOD_TAG)) SceneObject::Destroy(food);
    for (SceneObject* shot : _vCamera) shot->SetActive(false);
    co_await WaitSeconds{0.5f};

    // A card set beforehand is used as it is; the builder runs only when there is none.
    if (!_modal && _modalBuilder) _modal = _modalBuilder();
    if (_modal) _modal->SetActive(true);
    if (_light) _light->SetActive(true);
    // Comes last, so a flight broken off earlier leaves the record unchanged.
    PlayerData::Instance()->SetShowOpening(true);
}

// Steps sound at 0, 1 and 2 seconds, within the 3 seconds of the long blend.
Routine OpeningCamera::StartSe() {
    for (int step = 0; step < 3; ++step) {
        if (step > 0) co_await WaitSeconds{1.0f};
        AudioManager::PlaySe("walk", -1);
    }
}

// The 51 pieces start at heights 5 to 55, one apart. The first failed spawn ends the pile.
void OpeningCamera::SpawnHuntFood() {
    for (int i = 0; i < FOOD_PIECES; ++i) {
        SceneObject* food = ModelSpawner::Spawn(GameManager::GetFoodModelName(0));
        if (!food) return;
        food->SetPosition(FOOD_PLACE + glm::vec3(0.0f, float(i), 0.0f));
        Bait::AddBody(food);
        food->SetTag(FOOD_TAG);
    }
}
