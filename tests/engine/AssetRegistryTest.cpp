#include <gtest/gtest.h>

#include <atomic>

#include "engine/content/AssetRegistry.h"

TEST(AssetRegistry, BackgroundBuildsAreWaitedForAndMadeOnce) {
    AssetRegistry::Clear();
    static std::atomic<int> builds{0};
    builds = 0;
    AssetRegistry::RegisterSound("Sounds/tune", [] {
        ++builds;
        PcmClip clip;
        clip.samples.assign(44100 * 2, 7);
        return clip;
    });
    AssetRegistry::RegisterAtlas("Atlas", [] {
        SpriteAtlas atlas;
        atlas.name = "Atlas";
        atlas.page = std::make_shared<Bitmap>(4, 4);
        atlas.sprites["dot"] = Sprite{"dot", 0, 0, 2, 2};
        return atlas;
    });
    AssetRegistry::BuildSoundInBackground("Sounds/tune");
    AssetRegistry::BuildSoundInBackground("Sounds/tune");
    AssetRegistry::BuildAtlasInBackground("Atlas");
    AssetRegistry::BuildSoundInBackground("Sounds/unknown");

    auto clip = AssetRegistry::GetSound("Sounds/tune");
    ASSERT_NE(clip, nullptr);
    EXPECT_FLOAT_EQ(clip->LengthSeconds(), 1.0f);
    EXPECT_EQ(AssetRegistry::GetSound("Sounds/tune"), clip);
    EXPECT_EQ(builds.load(), 1);
    auto atlas = AssetRegistry::GetAtlas("Atlas");
    ASSERT_NE(atlas, nullptr);
    EXPECT_NE(atlas->texture, 0) << "the page becomes a texture on the main thread";
    EXPECT_EQ(atlas->Find("dot")->texture, atlas->texture);
    EXPECT_EQ(AssetRegistry::GetSound("Sounds/unknown"), nullptr);
    AssetRegistry::Clear();
}
