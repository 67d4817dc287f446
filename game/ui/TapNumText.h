#pragma once
// The number that pops up where the player tapped something that pays ("+210" beside a coin):
// it rises a little and fades, then goes. Farms show silver with it; other taps show their own
// picture.
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

class Image;
class RectTransform;
class Text;

class TapNumText : public Component {
public:
    static constexpr const char* NAME = "TapNumText";
    static constexpr float RISE = 70.0f;      // canvas units
    static constexpr float LIFETIME = 1.0f;   // seconds

    enum class ImageType { None, Coin, Gold, Heart };

    // A pop-up under parent, its centre at `position` in the parent's units: placed like the
    // control `like` (same anchors), `offset` canvas units from it.
    static TapNumText* Spawn(SceneObject* parent, const RectTransform& like, glm::vec2 offset);

    void SetText(const std::string& text, ImageType image);

    Text* _text = nullptr;
    Image* _image = nullptr;

protected:
    void Start() override;
};
