#pragma once
// The main screen's food button: one tap drops one unit of the chosen food from the sky onto a
// walkable tile for the bunnies. Its picture is the chosen food's turning preview.
#include "engine/core/SingletonComponent.h"

class Button;
class FoodList;
class RawImage;
class SceneObject;

class FoodButton : public SingletonComponent<FoodButton> {
public:
    // More food than this lying on the island and the button refuses to drop another.
    static constexpr int MAX_BAITS = 10;
    static constexpr float DROP_HEIGHT = 5.0f;   // the food falls from this high above the tile

    Button* _button = nullptr;
    RawImage* _icon = nullptr;
    FoodList* _foodList = nullptr;

    // Makes a screen button the food button: the food's picture over it and this behaviour.
    static FoodButton* Attach(SceneObject* button);

    // The picture shows the chosen food.
    void ShowIcon();
    // Drops one unit of the chosen food; false when nothing was dropped (no stock, too much out).
    bool OnClick();

protected:
    void Start() override;
};
