#pragma once
// The opening's flight: the main camera blends from one shot over the island to the next, food
// is piled on the visitor stand, the first bunny comes to eat it, and the card then introduces
// the bunny. The flight always runs to its end; the card's button goes on to the farm.
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/sched/Routine.h"

class SceneObject;

class OpeningCamera : public Component {
public:
    static constexpr int FOOD_PIECES = 51;
    static constexpr float LONG_BLEND = 3.0f;   // the fifth shot, walked to with footsteps
    static constexpr float SHORT_BLEND = 1.0f;
    static constexpr int LONG_SHOT = 4;
    static constexpr const char* FOOD_TAG = "Food_0";
    static constexpr glm::vec3 FOOD_PLACE{90.3f, 5.0f, 26.97f};   // the lowest piece; the others 1 apart above
    static constexpr glm::vec3 BUNNY_PLACE{89.5f, 0.0f, 30.0f};   // on the islet's grass
    static constexpr glm::vec3 BUNNY_LOOK{89.5f, 0.0f, 24.0f};    // towards the food

    // The sounds the opening plays, key and clip.
    struct Sound {
        const char* key;
        const char* resName;
    };
    static constexpr Sound SOUNDS[] = {{"walk", "walk-fallen-leaves1_1sec"},
                                       {"birds", "karuizawa-birds-1"},
                                       {"eat", "se_sosyaku"},
                                       {"food", "wallet-open1"},
                                       {"gacha_success", "gacha"}};

    // Seconds from the flight's start to the card, for a list of `shots` cameras.
    static float FlightSeconds(int shots);

    std::vector<SceneObject*> _vCamera;   // the flight's shots, in order; at least one
    SceneObject* _endCamera = nullptr;    // the last shot, on the bunny
    SceneObject* _modal = nullptr;        // the card, shown at the end
    SceneObject* _loading = nullptr;      // the loading indicator (left to the card)
    SceneObject* _light = nullptr;        // the card's light, shown at the end
    // Makes the card when the flight reaches it, so its pictures never hold up the flight.
    std::function<SceneObject*()> _modalBuilder;

    // The bunny placed by the flight (null before).
    SceneObject* Bunny() const { return _bunny.Get(); }

protected:
    void Start() override;

private:
    Routine CameraMove();
    Routine StartSe();
    void SpawnHuntFood();
    Handle<SceneObject> _bunny;
};
