/*
 * Draws one 200 × 100 control headless and checks the triangles that come out. The fixture builds
 * a small in-memory atlas and one control, each test puts an Image or RawImage on it, and Draw
 * rebuilds the draw list that the helpers then read. Checks use texture coordinates, covered area
 * and vertex positions, so no window or pixel reading is involved.
 */
#include <cmath>
#include <memory>

#include "engine/render/TextureStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace {
// Pictures drawn headless, a canvas unit to a pixel, on a 200 × 100 control at the centre.
class ImageTest : public UiTest {
protected:
    // The size is set after the base SetUp so that it has the last word. With a 0 × 0 screen the
    // 720 × 1280 reference stands in at scale 1, so the control covers x 260 to 460 and y 590 to
    // 690.
    void SetUp() override {
        UiTest::SetUp();
        Screen::SetSize(0, 0);
        auto atlas = std::make_shared<SpriteAtlas>();
        atlas->name = "Test";
        atlas->page = std::make_shared<Bitmap>(100, 100);
        atlas->texture = TextureStore::Add(atlas->page);
        // On the 100 × 100 page the corner at (10, 20) gives the texture coordinate (0.1, 0.2). In
        // the border, 5 is the left inset and 6 the bottom one, as the sliced test shows.
        Sprite frame{"frame", 10, 20, 30, 40, {5, 6, 7, 8}, atlas->texture};
        atlas->sprites["frame"] = frame;
        // The local pointer is writable while the atlas is filled; the member of the same name
        // holds it as const.
        this->atlas = atlas;
        Canvas* canvas = Canvas::Create("Canvas");
        rt = Box("Picture", canvas->gameObject(), {200, 100});
    }
    void TearDown() override {
        TextureStore::Remove(atlas->texture);
        UiTest::TearDown();
    }
    const UiDrawList& Draw() {
        // The list is reused between draws, so the counts and areas checked later rely on a build
        // replacing what was there.
        UiSystem::BuildDrawList(list);
        return list;
    }
    // Covered area in pixels.
    float Area() {
        float area = 0;
        // Writing i + 2 < size keeps the unsigned arithmetic from wrapping on an empty list, which
        // then gives area 0.
        for (size_t i = 0; i + 2 < list.indices.size(); i += 3) {
            glm::vec2 a = list.vertices[list.indices[i]].position, b = list.vertices[list.indices[i + 1]].position,
                      c = list.vertices[list.indices[i + 2]].position;
            // Half the cross product of two edges; abs makes the winding irrelevant. Overlapping
            // triangles count twice.
            area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
        }
        return area;
    }
    std::shared_ptr<const SpriteAtlas> atlas;
    RectTransform* rt = nullptr;
    UiDrawList list;
};

// The texture coordinate drawn at the control's top left corner (screen pixels 260, 590).
glm::vec2 UvAtTopLeft(const UiDrawList& list) {
    for (const UiVertex& v : list.vertices)
        if (std::abs(v.position.x - 260) < 0.01f && std::abs(v.position.y - 590) < 0.01f) return v.uv;
    // No vertex at the corner: -1 matches none of the expected coordinates, so the check fails.
    return glm::vec2(-1);
}
}   // namespace

TEST_F(ImageTest, SpritesAndTexturesAreUpright) {
    Image* img = rt->gameObject()->AddComponent<Image>();
    ASSERT_TRUE(img->SetSprite(atlas, "frame"));
    EXPECT_FALSE(img->SetSprite(atlas, "missing"));
    ASSERT_TRUE(img->SetSprite(atlas, "frame"));
    Draw();
    EXPECT_EQ(list.commands[0].texture, atlas->texture);
    EXPECT_EQ(UvAtTopLeft(list), glm::vec2(0.1f, 0.2f)) << "the sprite's top left pixel";
    Component::Destroy(img);
    Frame();
    RawImage* raw = rt->gameObject()->AddComponent<RawImage>();
    raw->texture = TextureStore::AddRenderTarget(450, 675, true);
    Draw();
    EXPECT_EQ(UvAtTopLeft(list), glm::vec2(0, 0)) << "pictures keep their top rows first";
    TextureStore::Remove(raw->texture);
}

TEST_F(ImageTest, SlicedKeepsCornersAndFilledDrawsItsShare) {
    Image* img = rt->gameObject()->AddComponent<Image>();
    img->SetSprite(atlas, "frame");
    img->type = Image::Type::Sliced;
    Draw();
    // Nine pieces with four vertices of their own, 36 in all.
    EXPECT_EQ(list.vertices.size(), 9u * 4);
    // The bottom left corner piece keeps its 5 × 6 pixels.
    EXPECT_EQ(list.vertices[0].position, glm::vec2(260, 690));
    // The piece's inner corner: 260 + 5 across and 690 - 6 up, as y runs down.
    EXPECT_EQ(list.vertices[2].position, glm::vec2(265, 684));
    EXPECT_FLOAT_EQ(Area(), 200 * 100);

    img->type = Image::Type::Filled;
    struct Case {
        Image::FillMethod method;
        int origin;
        float amount, area;
    };
    // The full picture is 200 × 100 = 20000. Half the width gives 100 × 100, a quarter of the
    // height 200 × 25. Quarter and half turns from the middle of a side cut the rectangle into
    // equal shares, so the radial areas are exact too.
    const Case cases[] = {
        {Image::FillMethod::Horizontal, Image::ORIGIN_LEFT, 0.5f, 10000},
        {Image::FillMethod::Vertical, Image::ORIGIN_TOP, 0.25f, 5000},
        {Image::FillMethod::Radial360, Image::RADIAL_BOTTOM, 0.25f, 5000},   // a quarter turn
        {Image::FillMethod::Radial360, Image::RADIAL_TOP, 0.5f, 10000},
        {Image::FillMethod::Radial360, Image::RADIAL_LEFT, 0.0f, 0},
        {Image::FillMethod::Radial360, Image::RADIAL_LEFT, 1.0f, 20000},
    };
    for (const Case& c : cases) {
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->fillAmount = c.amount;
        Draw();
        EXPECT_NEAR(Area(), c.area, 0.5f) << int(c.method) << " " << c.origin << " " << c.amount;
    }
    // A quarter turn clockwise from the bottom covers the lower left quarter of the picture.
    img->fillOrigin = Image::RADIAL_BOTTOM;
    img->fillAmount = 0.25f;
    Draw();
    // Area alone cannot tell which quarter was drawn, so the vertices are held against the centre
    // (360, 640), with 0.01 of slack.
    for (const UiVertex& v : list.vertices) {
        EXPECT_LE(v.position.x, 360.01f);
        EXPECT_GE(v.position.y, 639.99f);
    }
}
