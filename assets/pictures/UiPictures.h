#pragma once
// The pictures of the screen, in the atlas "SpriteAtlas": coins, hearts, want balloons, mood
// balloons, talk answers ("usagi_talk_emo_*"), mission and shop icons, dialog frames and
// buttons (9-slice), the close button and the icons of the main screen.
#include <string>
#include <vector>

#include "engine/render/SpriteAtlas.h"

class UiPictures {
public:
    static constexpr const char* ATLAS = "SpriteAtlas";
    static SpriteAtlas Build();
    // Every picture name the atlas holds, in the order they are painted.
    static std::vector<std::string> Names();
    // The picture names that the talk table's answers refer to ("heart" → "usagi_talk_emo_heart").
    static const std::vector<std::string>& TalkPictures();
    static void Register();
};
