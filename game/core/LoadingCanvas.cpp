#include "game/core/LoadingCanvas.h"

#include "engine/content/AssetRegistry.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/NumberFormat.h"
#include "engine/ui/Text.h"
#include "game/farm/TileManager.h"

void LoadingCanvas::Start() {
    _atlas = AssetRegistry::GetAtlas("SpriteAtlasLoading");
    if (_image && _atlas) _image->SetSprite(_atlas, "usa_00");
}

void LoadingCanvas::Update() {
    // The island's models are made a few at a time while the bunny hops, so that no loading
    // step has to make them all in one frame.
    if (!_modelsReady) _modelsReady = AssetRegistry::PrewarmModels(TileManager::ModelPaths(), 0.008);
    _animationTime += Time::deltaTime;
    _textTime += Time::deltaTime;
    if (_animationTime > 0.03f) {
        if (_image && _atlas) _image->SetSprite(_atlas, FormatNumber("usa_{0:D2}", _animationCount));
        _animationTime = 0;
        _animationCount = _animationCount >= 17 ? 0 : _animationCount + 1;
    }
    if (_textTime > 0.2f) {
        static const char* const kTexts[4] = {"Loading", "Loading.", "Loading..", "Loading..."};
        _textTime = 0;
        if (_text) _text->text = kTexts[_textCount];
        _textCount = _textCount >= 3 ? 0 : _textCount + 1;
    }
}
