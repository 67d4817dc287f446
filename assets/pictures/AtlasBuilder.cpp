/*
 * Packs named pictures into one page bitmap and records where each landed. Add queues a size and a
 * paint callback; Build chooses all the places first, then paints and copies each picture. Build
 * leaves the queue as it is, so it can run again.
 */
#include "assets/pictures/AtlasBuilder.h"

#include <algorithm>
#include <numeric>

AtlasBuilder& AtlasBuilder::Add(const std::string& name, int w, int h, PaintFn paint, glm::vec4 border) {
    _items.push_back({name, std::max(1, w), std::max(1, h), std::move(paint), border});
    return *this;
}

SpriteAtlas AtlasBuilder::Build(int pageWidth) const {
    std::vector<size_t> order(_items.size());
    std::iota(order.begin(), order.end(), size_t(0));
    // Tallest first, so the first picture on a shelf sets its height; equal heights keep the order
    // of Add.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return _items[a].h > _items[b].h; });
    for (auto& it : _items) pageWidth = std::max(pageWidth, it.w + 2 * GUTTER);

    // Shelf packing.
    struct Place {
        int x, y;
    };
    std::vector<Place> places(_items.size());
    int x = GUTTER, y = GUTTER, shelf = 0;
    for (size_t i : order) {
        const Item& it = _items[i];
        if (x + it.w + GUTTER > pageWidth) {
            x = GUTTER;
            y += shelf + GUTTER * 2;
            shelf = 0;
        }
        places[i] = {x, y};
        x += it.w + GUTTER * 2;
        shelf = std::max(shelf, it.h);
    }
    // Doubles from 64 until all shelves fit: a need of 300 gives 512.
    int height = 64;
    while (height < y + shelf + GUTTER) height *= 2;

    SpriteAtlas atlas;
    atlas.name = _name;
    atlas.page = std::make_shared<Bitmap>(pageWidth, height);
    for (size_t i = 0; i < _items.size(); ++i) {
        const Item& it = _items[i];
        // A bitmap of its own keeps a paint callback from drawing over the neighbours.
        Bitmap pic(it.w, it.h);
        Painter painter(pic);
        if (it.paint) it.paint(painter);
        for (int py = 0; py < it.h; ++py)
            std::copy(pic.Pixel(0, py), pic.Pixel(0, py) + size_t(it.w) * 4,
                      atlas.page->Pixel(places[i].x, places[i].y + py));
        Sprite s;
        s.name = it.name;
        s.x = places[i].x;
        s.y = places[i].y;
        s.width = it.w;
        s.height = it.h;
        s.border = it.border;
        // A repeated name keeps only the last picture's rectangle.
        atlas.sprites[it.name] = s;
    }
    return atlas;
}
