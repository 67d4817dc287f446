#pragma once
// One farm's details: its production now and at the next level, the level-up, browsing to the
// next older or newer farm, and the way to moving or removing it. Opened by a second tap on a
// growing farm.
#include <glm/glm.hpp>

#include "engine/render/Color.h"
#include "game/ui/Modal.h"

class RawImage;
class SceneObject;
class Text;

class FarmDetailModal : public Modal {
public:
    static constexpr const char* NAME = "FarmDetailModal";

    // Field highlights: the farm shown, every other farm, and none. The alpha is how strongly
    // the colour tints the field (0: the field's own colours).
    static constexpr glm::vec4 SHOWN_COLOR = Rgb(255, 240, 0, 255);
    static constexpr glm::vec4 OTHER_COLOR = Rgb(55, 55, 55, 100);
    static constexpr glm::vec4 NEUTRAL_COLOR = Rgb(255, 255, 255, 0);

    // Shows the farm on (x, z) and highlights its field among the others.
    void Init(int x, int z);
    // The buttons: level up, previous (older) / next (newer) farm, move, remove.
    void Lvup();
    void OnclickL();
    void OnclickR();
    void ShowMovingWindow();
    void DeleteOnClick();
    void CloseCallBack() override;

    // Tints every farm field: the one on (x, z) as shown, the others dimmed; (-1, -1) puts
    // every field back to its own colours.
    static void ColorFarms(int x, int z);

    void Update() override;

    int _x = -1, _z = -1;

    // Set by the builder.
    Text* _titleText = nullptr;
    Text* _lvText = nullptr;
    Text* _lvupText = nullptr;
    Text* _currentLvText = nullptr;
    Text* _nextLvText = nullptr;
    Text* _currentNumText = nullptr;
    Text* _currentTimeText = nullptr;
    Text* _currentGainPriceText = nullptr;
    Text* _nextNumText = nullptr;
    Text* _nextTimeText = nullptr;
    Text* _nextGainPriceText = nullptr;
    Text* _priceText = nullptr;
    Text* _timeText = nullptr;
    Text* _numText = nullptr;
    Text* _gainPriceText = nullptr;
    Text* _lvMaxText = nullptr;
    SceneObject* _lvupButton = nullptr;
    SceneObject* _priceBg = nullptr;
    SceneObject* _nextLvBg = nullptr;
    SceneObject* _currentLvBg = nullptr;
    SceneObject* _arrow = nullptr;
    SceneObject* _buttonL = nullptr;
    SceneObject* _buttonR = nullptr;
    RawImage* _rawimage = nullptr;
    // Where the current level's panel stands beside the next one, and alone at the top level.
    glm::vec2 _currentLvPos{0.0f}, _currentLvMaxPos{0.0f};
};
