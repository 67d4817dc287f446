#pragma once
// Pictures packed into one page. Sprites are found by name; rectangles are in pixels of the page.
#include <map>
#include <memory>
#include <string>

#include "engine/render/Bitmap.h"

struct Sprite {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;   // rectangle in the page, y down
    glm::vec4 border{0.0f};                    // 9-slice border in pixels (left, bottom, right, top)
    int texture = 0;                           // TextureStore id of the page
};

struct SpriteAtlas {
    std::string name;
    std::shared_ptr<Bitmap> page;
    std::map<std::string, Sprite> sprites;
    int texture = 0;   // TextureStore id, set when the atlas is registered

    const Sprite* Find(const std::string& spriteName) const {
        auto it = sprites.find(spriteName);
        return it == sprites.end() ? nullptr : &it->second;
    }
};
