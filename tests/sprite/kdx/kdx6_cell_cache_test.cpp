// The cut-image texture cache: cell textures built from the set's pages, hits
// by key, ageing, trimming to the budget, pinned entries and clearing; and
// the page marks that tell a data set which pages a character uses; and how
// the game ticks and empties it.
#include "sprite/kdx6_cell_cache.h"

#include "gfx/gfx_fixture.h"
#include "kdx_fixture.h"
#include "platform/gpu/gpu_objects.h"
#include "sprite/bmp_cut_pages.h"
#include "sprite/sprite_shell_hooks.h"

namespace {

constexpr int32_t kMiB = 1 << 20;

class CellCacheTest : public RecordingDeviceTest {
protected:
    void SetUp() override {
        RecordingDeviceTest::SetUp();
        Kdx6Draw_CacheEnable();
        Kdx6Draw_CacheResumeAging();
        BuildPages(false);
    }
    void TearDown() override {
        Kdx6Draw_CacheClear();
        RecordingDeviceTest::TearDown();
    }
    // index: every page holds palette indices (A8), as for a character whose
    // images all use the set's palette.
    void BuildPages(bool index) {
        set = KdxTest_SampleCutSet();
        set.palettedPageLimit = index ? UINT32_MAX : 0;
        BmpCutPalette* palettes[1] = {nullptr};
        ASSERT_EQ(PAni_BuildPagePixels(&set, palettes, 1, true), 1);
    }
    // An entry of a small real texture that counts the given bytes.
    static Kdx6CellTexCacheEntry Entry(uint32_t key, int32_t age, int32_t bytes, bool pinned = false) {
        Kdx6CellTexCacheEntry e;
        e.key = key;
        e.age = age;
        e.texture = DxTex_CreateManaged(4, 4, 0);
        (pinned ? e.pinnedBytes : e.budgetBytes) = bytes;
        return e;
    }
    static std::vector<uint32_t> Keys() {
        std::vector<uint32_t> keys;
        for (int32_t i = 0; i < Kdx6Draw_CacheCount(); ++i) keys.push_back(Kdx6Draw_CacheEntry(i)->key);
        return keys;
    }
    static const uint8_t* Texel(DxTexHandle texture, int x, int y) {
        auto* bits = static_cast<const uint8_t*>(DxTex_Lock(texture));
        const int32_t pitch = DxTex_GetPitch(texture);
        DxTex_Unlock(texture);
        return bits + y * pitch + x * (DxTex_GetFormat(texture) == kDxFmtA8 ? 1 : 4);
    }

    BmpCutImageSet set;
};

TEST_F(CellCacheTest, CellsAreCopiedToTheirCanvasPlacesInTheImagesRectangle) {
    for (bool index : {false, true}) {
        BuildPages(index);
        DxTexHandle texture = Kdx6Draw_BuildCellTexture(&set, 0);
        ASSERT_TRUE(texture);
        EXPECT_EQ(DxTex_GetWidth(texture), 140);
        EXPECT_EQ(DxTex_GetHeight(texture), 224);
        EXPECT_EQ(DxTex_GetFormat(texture), index ? kDxFmtA8 : kDxFmtA8R8G8B8);
        EXPECT_EQ(Kdx6Draw_IsIndexImage(&set, 0), index);
        EXPECT_EQ(Kdx6Draw_CellTextureBytes(&set, 0), 140 * 224 * (index ? 1 : 4));
        // Pixel i of image 0 has index i % 7; the second cell starts at
        // pixel 96 x 32 and lies at canvas (108, 160).
        EXPECT_EQ(Texel(texture, 1, 0)[0], 1) << index;
        EXPECT_EQ(Texel(texture, 95, 31)[0], (95 + 31 * 96) % 7) << index;
        EXPECT_EQ(Texel(texture, 108, 160)[0], (96 * 32) % 7) << index;
        EXPECT_EQ(Texel(texture, 100, 100)[0], 0) << "between the cells " << index;
        if (!index) {
            EXPECT_EQ(Texel(texture, 1, 0)[3], 255) << "a colour page keeps the alpha";
        }
        DxTex_Release(texture);
    }
}

TEST_F(CellCacheTest, BrokenImagesGiveNoTexture) {
    EXPECT_FALSE(Kdx6Draw_GetCellTexture(&set, 3, 3, false, false)) << "no such image";
    EXPECT_FALSE(Kdx6Draw_GetCellTexture(&set, -1, 1, false, false));
    EXPECT_FALSE(Kdx6Draw_GetCellTexture(&set, kBmpCutMaxImages, 1, false, false));
    set.images[size_t(set.imageIndex[0])].SetBounds({10, 10, 9, 40});
    EXPECT_FALSE(Kdx6Draw_GetCellTexture(&set, 0, 0, false, false)) << "empty rectangle";
    set.images[size_t(set.imageIndex[0])].SetBounds({0, 0, 100000, 10});
    EXPECT_FALSE(Kdx6Draw_GetCellTexture(&set, 0, 0, false, false)) << "too wide for a texture";
    for (const BmpCutBounds far : {BmpCutBounds{0, 0, INT32_MAX, 10}, BmpCutBounds{INT32_MIN + 1, 0, INT32_MIN + 10, 10},
                                   BmpCutBounds{0, INT32_MAX - 5, 10, INT32_MAX}}) {
        set.images[size_t(set.imageIndex[0])].SetBounds(far);
        EXPECT_FALSE(Kdx6Draw_GetCellTexture(&set, 0, 0, false, false)) << "far-out bounds " << far.left;
    }
    // Cells beyond the image's rectangle or the page are clipped.
    set.images[size_t(set.imageIndex[0])].SetBounds({20, 20, 40, 40});
    set.cells[0].slot = 7;  // the strip's right end passes the page's edge
    DxTexHandle texture = Kdx6Draw_GetCellTexture(&set, 0, 0, false, false);
    ASSERT_TRUE(texture);
    EXPECT_EQ(Kdx6Draw_CacheCount(), 1);
}

TEST_F(CellCacheTest, AKeySeenBeforeIsAHitAndResetsItsAge) {
    set.images[size_t(set.imageIndex[0])].SetName("body");
    DxTexHandle first = Kdx6Draw_GetCellTexture(&set, 0, 0x10000, false, false);
    ASSERT_TRUE(first);
    EXPECT_EQ(Kdx6Draw_CacheBudgetTotal(), 140 * 224 * 4);
    for (int i = 0; i < 5; ++i) Kdx6Draw_CacheTick();
    EXPECT_EQ(Kdx6Draw_CacheFirst()->age, 5);
    EXPECT_EQ(Kdx6Draw_GetCellTexture(&set, 0, 0x10000, false, false), first);
    EXPECT_EQ(Kdx6Draw_CacheFirst()->age, 0);
    EXPECT_EQ(std::string(Kdx6Draw_CacheFirst()->name.data()), "body");
    // Another key for the same image is another texture (another colour).
    EXPECT_NE(Kdx6Draw_GetCellTexture(&set, 0, 0x20000, false, false), first);
    EXPECT_EQ(Kdx6Draw_CacheCount(), 2);
}

TEST_F(CellCacheTest, NewEntriesAreSortedByKeyAtTheNextTick) {
    for (uint32_t key : {0x80000005u, 7u, 0x10005u}) Kdx6Draw_GetCellTexture(&set, 5, key, false, false);
    EXPECT_EQ(Keys(), (std::vector<uint32_t>{0x80000005u, 7u, 0x10005u}));
    Kdx6Draw_CacheTick();
    EXPECT_EQ(Keys(), (std::vector<uint32_t>{7u, 0x10005u, 0x80000005u})) << "unsigned order";
}

TEST_F(CellCacheTest, AnImageNotDrawnForThreeHundredTicksIsFreed) {
    const int32_t live = GpuTexture_LiveCount();
    Kdx6Draw_GetCellTexture(&set, 0, 1, false, false);
    Kdx6Draw_GetCellTexture(&set, 5, 2, false, false);
    for (int tick = 1; tick < kKdx6CacheMaxAge; ++tick) {
        Kdx6Draw_CacheFind(1);  // drawn every frame
        Kdx6Draw_CacheTick();
    }
    EXPECT_EQ(Keys(), (std::vector<uint32_t>{1, 2})) << "299 ticks";
    Kdx6Draw_CacheTick();
    EXPECT_EQ(Keys(), (std::vector<uint32_t>{1})) << "the 300th tick frees it";
    EXPECT_EQ(GpuTexture_LiveCount(), live + 1);
}

TEST_F(CellCacheTest, PausedAgeingKeepsAgesAndFreesOnlyTheOverAged) {
    Kdx6Draw_CacheAdd(Entry(1, 299, 100));
    Kdx6Draw_CacheAdd(Entry(2, 300, 100));
    Kdx6Draw_CacheAdd(Entry(3, 400, 100, true));
    Kdx6Draw_CachePauseAging();
    for (int i = 0; i < 1000; ++i) Kdx6Draw_CacheTick();
    EXPECT_EQ(Keys(), (std::vector<uint32_t>{1, 3}));
    EXPECT_EQ(Kdx6Draw_CacheFirst()->age, 299);
    Kdx6Draw_CacheResumeAging();
    Kdx6Draw_CacheTick();
    EXPECT_EQ(Keys(), (std::vector<uint32_t>{3})) << "a pinned entry never ages out";
    EXPECT_EQ(Kdx6Draw_CacheBudgetTotal(), 0);
    EXPECT_EQ(Kdx6Draw_CachePinnedTotal(), 100);
}

TEST_F(CellCacheTest, OverTheBudgetTheOldestGoFirstDownToTheTarget) {
    // 31 MiB: entries of 2 MiB aged 30, 25, 21, 20, 19, 18, 17, 16, 15, 14,
    // 13, 12, 11, 10, 9 and one of 1 MiB aged 0, with a pinned 64 MiB that
    // does not count.
    const int ages[] = {30, 25, 21, 20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9};
    uint32_t key = 100;
    Kdx6Draw_CacheAdd(Entry(1, 50, 64 * kMiB, true));
    for (int age : ages) Kdx6Draw_CacheAdd(Entry(key++, age, 2 * kMiB));
    Kdx6Draw_CacheAdd(Entry(key++, 0, kMiB));
    ASSERT_EQ(Kdx6Draw_CacheBudgetTotal(), 31 * kMiB);
    ASSERT_EQ(Kdx6Draw_CacheCount(), 17);
    // Adding 2 MiB reaches 33 MiB: the four aged 20 or more go (25 MiB).
    Kdx6Draw_CacheAdd(Entry(key++, 0, 2 * kMiB));
    EXPECT_EQ(Kdx6Draw_CacheBudgetTotal(), 25 * kMiB);
    EXPECT_EQ(Kdx6Draw_CacheCount(), 14);
    EXPECT_EQ(Kdx6Draw_CacheFirst()->key, 1u) << "the pinned entry stays";
    EXPECT_EQ(Kdx6Draw_CacheEntry(1)->age, 19);
    // 33 MiB again: nothing is 20 or older, so the threshold drops to 19,
    // and once that entry is gone the total is under the budget.
    Kdx6Draw_CacheAdd(Entry(key++, 0, 4 * kMiB));
    Kdx6Draw_CacheAdd(Entry(key++, 0, 4 * kMiB));
    EXPECT_EQ(Kdx6Draw_CacheBudgetTotal(), 31 * kMiB);
    EXPECT_EQ(Kdx6Draw_CacheEntry(1)->age, 18);
    EXPECT_EQ(Kdx6Draw_CachePinnedTotal(), 64 * kMiB);
}

TEST_F(CellCacheTest, TrimmingNeverFreesTheTextureJustFetched) {
    // A single image bigger than the whole budget: it is built, kept and
    // handed out; only the older entries make room.
    Kdx6Draw_CacheAdd(Entry(1, 0, 20 * kMiB));
    set.images[size_t(set.imageIndex[0])].SetBounds({0, 0, 4095, 2047});
    DxTexHandle big = Kdx6Draw_GetCellTexture(&set, 0, 9, false, false);
    ASSERT_TRUE(big);
    EXPECT_EQ(Keys(), (std::vector<uint32_t>{9}));
    EXPECT_EQ(Kdx6Draw_CacheFirst()->texture, big);
    EXPECT_EQ(DxTex_GetWidth(big), 4096);
}

TEST_F(CellCacheTest, ClearFreesEverythingPinnedToo) {
    const int32_t live = GpuTexture_LiveCount();
    Kdx6Draw_GetCellTexture(&set, 0, 1, true, false);
    Kdx6Draw_GetCellTexture(&set, 5, 2, false, false);
    EXPECT_EQ(Kdx6Draw_CachePinnedTotal(), 140 * 224 * 4);
    EXPECT_EQ(GpuTexture_LiveCount(), live + 2);
    Kdx6Draw_CacheClear();
    EXPECT_EQ(Kdx6Draw_CacheCount(), 0);
    EXPECT_FALSE(Kdx6Draw_CacheFirst());
    EXPECT_EQ(Kdx6Draw_CacheBudgetTotal(), 0);
    EXPECT_EQ(Kdx6Draw_CachePinnedTotal(), 0);
    EXPECT_EQ(GpuTexture_LiveCount(), live);
    // Drawing again after a clear fetches a new texture.
    EXPECT_TRUE(Kdx6Draw_GetCellTexture(&set, 0, 1, false, false));
    EXPECT_EQ(Kdx6Draw_CacheCount(), 1);
}

TEST_F(CellCacheTest, TheGameAgesTheCacheEachFrameAndEmptiesItOnReset) {
    const ShellHooks hooks = Sprite_ShellHooks();
    Kdx6Draw_CacheAdd(Entry(1, kKdx6CacheMaxAge - 1, 100));
    hooks.frameReleases();
    EXPECT_EQ(Kdx6Draw_CacheCount(), 0) << "the frame's tick aged the entry out";

    Kdx6Draw_CacheAdd(Entry(2, 0, 100));
    EXPECT_TRUE(hooks.resetDevice());
    EXPECT_EQ(Kdx6Draw_CacheCount(), 0);
}

TEST_F(CellCacheTest, UsedPagesComeFromTheCellLayersOfEveryFrame) {
    Kdx6PatternList list;
    auto& pattern = list.patterns[3] = std::make_unique<Kdx6Pattern>();
    for (int sprite : {5, 0}) {
        auto frame = std::make_unique<Kdx6Frame>();
        frame->display.layers[1].sprite = int16_t(sprite);
        frame->display.layers[2].kind = Kdx6Layer_PAniPattern;
        frame->display.layers[2].sprite = 7;  // a pattern layer: not a cut image
        pattern->frames.push_back(std::move(frame));
    }
    set.cells[1].slot = 5;  // image 0 then lies on page 0 only
    uint8_t table[2] = {};
    EXPECT_EQ(Kdx6Draw_MarkUsedPages(&list, &set, nullptr), 2);
    EXPECT_EQ(Kdx6Draw_MarkUsedPages(&list, &set, table), 2);
    EXPECT_EQ(table[0], 1);
    EXPECT_EQ(table[1], 0);
    EXPECT_EQ(Kdx6Draw_MarkImagePages(7, &set, table), 1);
    EXPECT_EQ(Kdx6Draw_MarkImagePages(-1, &set, table), 0);
    EXPECT_EQ(Kdx6Draw_MarkImagePages(3, &set, table), 0);
    set = KdxTest_SampleCutSet();
    EXPECT_EQ(Kdx6Draw_MarkImagePages(0, &set, table), 1);
    EXPECT_EQ(table[1], 1);
}

}  // namespace
