// The boot's start as the game runs it (its shell hook): the random
// generators are seeded at start-up and the grid fonts load.
#include "boot_test_support.h"

#include <algorithm>
#include <iterator>

#include "boot/boot_shell_hooks.h"
#include "boot/mode_start.h"
#include "gfx/sys_grid_font.h"
#include "sound/sound_settings.h"
#include "sound/sync_rand.h"

namespace {

bool Seeded(const SyncRand& rand) {
    return std::any_of(std::begin(rand.table), std::end(rand.table), [](int32_t word) { return word != 0; });
}

using BootStartServicesTest = BootDeviceTest;

TEST_F(BootStartServicesTest, TheBootsStartSeedsTheGeneratorsAndLoadsTheGridFonts) {
    UseSampleGame();
    SyncRand_Global() = SyncRand{};
    for (int32_t i = 0; i < kSyncRandCount; ++i) *SyncRand_Of(i) = SyncRand{};

    Boot_ShellHooks().loadGlobalResources();

    EXPECT_TRUE(Seeded(SyncRand_Global()));
    for (int32_t i = 0; i < kSyncRandCount; ++i) EXPECT_TRUE(Seeded(*SyncRand_Of(i))) << "generator " << i;
    EXPECT_FALSE(std::equal(std::begin(SyncRand_Of(0)->table), std::end(SyncRand_Of(0)->table),
                            std::begin(SyncRand_Of(1)->table)))
        << "each generator has a seed of its own";
    EXPECT_EQ(g_SysGridFonts.loaded, 1);

    GlobalResources_Release();
    EXPECT_EQ(g_SysGridFonts.loaded, 0) << "the release lets the grid fonts go";
}

// The mode start's music volume comes from the sound settings: master
// percent of the music percent, in hundredths of the full 10000.
TEST(BootMusicVolumeTest, TheMusicVolumeIsTheMastersShareOfTheSettingsMusic) {
    const struct {
        SoundSettingRecord settings;
        int32_t volume;
    } cases[] = {
        {{100, 100, 100, 100}, 10000},
        {{50, 40, 30, 20}, 2000},
        {{0, 100, 100, 100}, 0},
    };
    for (const auto& c : cases) {
        SoundSetting_Get() = c.settings;
        EXPECT_EQ(MusicVolume_FromSettings(), c.volume) << c.settings.master << " x " << c.settings.bgm;
    }
    SoundSetting_Get() = SoundSettingRecord{};
}

}  // namespace
