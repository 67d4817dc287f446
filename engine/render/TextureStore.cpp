/*
 * Keeps texture entries in one shared list whose index is the id. Both Add calls append and return
 * the new last index; Remove empties a slot without closing the gap, so other ids stay valid and a
 * removed id is not handed out again before Reset.
 */
#include "engine/render/TextureStore.h"

namespace {
std::vector<std::unique_ptr<TextureStore::Entry>>& Entries() {
    static std::vector<std::unique_ptr<TextureStore::Entry>> entries(1);   // slot 0: no texture
    return entries;
}
}   // namespace

int TextureStore::Add(std::shared_ptr<Bitmap> bitmap, bool linearFilter, bool keepPixels) {
    auto e = std::make_unique<Entry>();
    // A null bitmap still gets an id, with size 0 x 0.
    e->width = bitmap ? bitmap->width : 0;
    e->height = bitmap ? bitmap->height : 0;
    e->bitmap = std::move(bitmap);
    e->linearFilter = linearFilter;
    e->keepPixels = keepPixels;
    Entries().push_back(std::move(e));
    return int(Entries().size()) - 1;
}

int TextureStore::AddRenderTarget(int width, int height, bool withDepth) {
    auto e = std::make_unique<Entry>();
    e->width = width;
    e->height = height;
    e->renderTarget = true;
    e->withDepth = withDepth;
    Entries().push_back(std::move(e));
    return int(Entries().size()) - 1;
}

void TextureStore::MarkChanged(int id) {
    if (auto* e = const_cast<Entry*>(Get(id))) {
        ++e->version;
        // The bitmap may have been resized as well, so the size is taken again.
        if (e->bitmap) e->width = e->bitmap->width, e->height = e->bitmap->height;
    }
}

void TextureStore::Remove(int id) {
    if (id > 0 && size_t(id) < Entries().size()) Entries()[size_t(id)].reset();
}

// Null for id 0, out-of-range ids and removed entries.
const TextureStore::Entry* TextureStore::Get(int id) {
    if (id <= 0 || size_t(id) >= Entries().size()) return nullptr;
    return Entries()[size_t(id)].get();
}

// The highest id handed out since Reset; removed slots still count.
size_t TextureStore::Count() { return Entries().size() - 1; }

void TextureStore::Reset() { Entries().resize(1); }
