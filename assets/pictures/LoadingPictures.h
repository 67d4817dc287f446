#pragma once
// The loading animation: a bunny hopping on the spot, eighteen frames "usa_00".."usa_17" in the
// atlas "SpriteAtlasLoading" (shown one after another, 0.03 s each).
#include <string>

#include "engine/render/SpriteAtlas.h"

class LoadingPictures {
public:
    static constexpr const char* ATLAS = "SpriteAtlasLoading";
    static constexpr int FRAMES = 18;
    static std::string FrameName(int frame);   // "usa_00".."usa_17"
    static SpriteAtlas Build();
    static void Register();
};
