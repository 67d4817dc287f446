#pragma once
// The loading screen: a hopping bunny and "Loading..." while the island is being built.
#include <memory>

#include "engine/core/Component.h"

class Image;
class Text;
struct SpriteAtlas;

class LoadingCanvas : public Component {
public:
    Image* _image = nullptr;
    Text* _text = nullptr;

protected:
    void Start() override;
    void Update() override;

private:
    std::shared_ptr<const SpriteAtlas> _atlas;
    float _textTime = 0;
    float _animationTime = 0;
    int _animationCount = 0;
    int _textCount = 0;
    bool _modelsReady = false;
};
