#pragma once
// A farm field on the island, or a placement marker where a farm may go. The field grows its
// food in sight: a model per unit in stock (one per frame until they match), the trees of its
// kind, and a sparkle while food is ready. It also holds the timer its overlay shows while the
// farm is still growing.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

class Image;
class Text;

class SelectFarm : public Component {
public:
    static constexpr int SLOTS = 5;                              // food and tree places on a field
    static constexpr float TIMER_SHOWN = 3.0f;                   // seconds the timer stays after a tap
    static constexpr glm::vec3 HOUSE_DOOR{28.5f, 0.5f, 28.5f};   // where reaped food jumps to

    int x = -1, z = -1;
    int _foodType = -1;
    Handle<SceneObject> _uiButton;
    Handle<SceneObject> _timeBg;
    Handle<Image> _timer;
    Handle<Text> _timerText;
    std::vector<Handle<SceneObject>> _foods;
    std::vector<Handle<SceneObject>> _trees;
    Handle<SceneObject> _kirakira;

    // Kinds shown as one tree on the field, and kinds shown as a row of small trees (one per level).
    static bool IsSingleTree(int foodType);
    static bool IsTreeRow(int foodType);
    static glm::vec3 GetTreePosition(int i);
    glm::vec3 GetFoodPosition(int i) const;

    void SetFoodType(int foodType);
    void SetTimerImage(Image* timer, Text* text, SceneObject* bg);
    void SetUiButton(SceneObject* button) { _uiButton = button ? button->GetHandle() : Handle<SceneObject>(); }
    void DestroyUI();
    // Adds at most one model: a missing tree of the row, the sparkle, or the next food unit.
    void SpawnFood();
    // A first tap shows the timer for a while; a second while it shows opens the farm's details.
    void ShowTimerImage();
    void DisableTimerImage();
    // The tap on a farm: with food shown, the farm is reaped (credited at once) and the models
    // jump to the house; without, the timer. Gives the units credited.
    int Reaping();
    void DestoryFood(SceneObject* food);
    // A marker chosen: for a new farm, or as where the remembered farm moves.
    void OnClick();
    void Moving();

    // Food units shown right now: the stock, or the one unit the tutorial shows early.
    int ShownFoodNum() const;

protected:
    void Start() override;
    void Update() override;

private:
    // The marker stays, dimmed; the other markers and every marker overlay go.
    void KeepOnlyThisMarker();
    void UpdateTimer();
    int _shownSec = -1;           // the seconds now written in the timer text
    bool _tutorialUnit = false;   // a unit shown by the tutorial before it grew
};
