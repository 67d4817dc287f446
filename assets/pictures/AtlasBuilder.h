#pragma once
// Paints named pictures one by one and packs them into one atlas page (rows of pictures, sorted
// tallest first, with a clear gutter so filtering never bleeds a neighbour in).
#include <functional>
#include <string>
#include <vector>

#include "assets/pictures/Painter.h"
#include "engine/render/SpriteAtlas.h"

class AtlasBuilder {
public:
    using PaintFn = std::function<void(Painter&)>;

    explicit AtlasBuilder(std::string name) : _name(std::move(name)) {}
    // A picture of w × h pixels; `border` is its 9-slice border (left, bottom, right, top).
    AtlasBuilder& Add(const std::string& name, int w, int h, PaintFn paint, glm::vec4 border = glm::vec4(0.0f));
    size_t Count() const { return _items.size(); }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (auto& it : _items) names.push_back(it.name);
        return names;
    }
    // Packs into a page `pageWidth` wide whose height is the next power of two that fits.
    SpriteAtlas Build(int pageWidth = 1024) const;

    static constexpr int GUTTER = 2;

private:
    struct Item {
        std::string name;
        int w, h;
        PaintFn paint;
        glm::vec4 border;
    };
    std::string _name;
    std::vector<Item> _items;
};
