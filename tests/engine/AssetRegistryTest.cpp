/*
 * Registers sounds and atlases as builder functions and checks when they are built, how often, and
 * when their textures go. A request in the background only starts the work; asking for the asset
 * waits for it and gives the finished result. The registry is shared by the whole process, so both
 * tests clear it before and after.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "engine/content/AssetRegistry.h"
#include "engine/render/TextureStore.h"

TEST(AssetRegistry, BackgroundBuildsAreWaitedForAndMadeOnce) {
    AssetRegistry::Clear();
    // Static, so the builder can use it without a capture, and atomic because the builder may run
    // on another thread. It is set back to 0 below in case the test is run again in the same
    // process.
    static std::atomic<int> builds{0};
    builds = 0;
    AssetRegistry::RegisterSound("Sounds/tune", [] {
        ++builds;
        PcmClip clip;
        // One second of stereo sound at 44100 samples a second, which the length check below
        // relies on.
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
    // Asking twice must not build twice; the count of 1 below covers this.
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

TEST(AssetRegistry, AnAtlasRegisteredAgainLetsItsOldPageGo) {
    // Every game started in one process registers its pictures again; the pages of the old ones
    // must not pile up in the texture store.
    AssetRegistry::Clear();
    auto atlas = [] {
        SpriteAtlas a;
        a.name = "Atlas";
        a.page = std::make_shared<Bitmap>(64, 64);
        return a;
    };
    AssetRegistry::RegisterAtlas("Atlas", atlas);
    // Only the texture number is kept, so the test itself holds no atlas that could keep the old
    // page alive.
    const int first = AssetRegistry::GetAtlas("Atlas")->texture;
    ASSERT_NE(TextureStore::Get(first), nullptr);
    AssetRegistry::RegisterAtlas("Atlas", atlas);
    // The old page goes with the new registration itself, before anyone asks for the new atlas.
    EXPECT_EQ(TextureStore::Get(first), nullptr) << "the old page is gone";
    const int second = AssetRegistry::GetAtlas("Atlas")->texture;
    EXPECT_NE(TextureStore::Get(second), nullptr);
    AssetRegistry::Clear();
}
