#pragma once
// The visitor at the stand: it walks in from the path (or, arriving while the game was closed,
// is found standing there already happy), eats, then stands and strolls round the stand until
// the player taps it or its stay runs out, and walks off the way it came.
//
// The islet is small and open, so the visitor plans its own way: straight to the point, or round
// the stand through a ring of corners when the stand is in the way.
#include <array>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class Animator;
class HuntCharaFollowUIController;

class PlayerHunt : public Component {
public:
    static constexpr glm::vec3 ENTRY_POS{82.02f, 0.0f, 43.89f};   // where the path meets the islet's edge
    static constexpr glm::vec3 STAND_POS{87.7f, 0.0f, 27.2f};     // beside the food, seen from the stand view
    static constexpr glm::vec3 FOOD_POS{90.19f, 0.69f, 26.97f};   // the stand's top
    static constexpr float SPEED = 2.0f;                          // units a second
    static constexpr float ARRIVED = 0.5f;
    // The stand blocks a circle this wide; detours go through corners on a wider ring.
    static constexpr float STAND_CLEARANCE = 1.5f, RING = 2.3f;

    bool _leave = false;
    std::array<glm::vec3, 4> _movePos{glm::vec3{90, 0, 23}, glm::vec3{93, 0, 25}, glm::vec3{93, 0, 29},
                                      glm::vec3{90, 0, 29}};
    int _co = 0;   // the stroll sequence, 0 when none
    glm::vec3 _destination{0.0f};
    Animator* _animator = nullptr;
    HuntCharaFollowUIController* _ui = nullptr;

    void Speak();
    void Leave();
    void Delete();
    void ShowHappy();
    void IdleAnimation();
    void SetUI(HuntCharaFollowUIController* ui);
    void DestroyUI();
    void SetDestination(glm::vec3 destination);
    // No way left to walk.
    bool IsArrived() const;

    // The corners from `from` to `to` (the last is `to`), kept clear of the stand.
    static std::vector<glm::vec3> Route(glm::vec3 from, glm::vec3 to);

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    Routine Stroll();
    void LookAtCamera();
    void FollowRoute(float step);
    void SyncAnimation();

    std::vector<glm::vec3> _route;
    Handle<SceneObject> _uiObject;
};
