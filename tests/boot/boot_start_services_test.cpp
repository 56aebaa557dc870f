// The boot's start as the game runs it (its shell hook): the random
// generators are seeded at start-up and the grid fonts load.
#include "boot_test_support.h"

#include <algorithm>
#include <iterator>

#include "boot/boot_shell_hooks.h"
#include "boot/mode_start.h"
#include "gfx/sys_grid_font.h"
#include "sound/sound_effect_manager.h"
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

// The mode start's volume reset takes the sound settings' volumes: each
// percent's master share in whole hundredths of the full 10000.
TEST(BootMusicVolumeTest, TheModeStartsResetTakesTheSoundSettingsVolumes) {
    const struct {
        SoundSettingRecord settings;
        int32_t effects, voices;
    } cases[] = {
        {{100, 100, 100, 100}, 10000, 10000},
        {{50, 40, 33, 20}, 1600, 1000},
        {{0, 100, 100, 100}, 0, 0},
    };
    for (const auto& c : cases) {
        SoundSetting_Get() = c.settings;
        SceneState_SetDemoPlay(1);
        MusicVolumeReset();
        EXPECT_EQ(g_SceneState.demoPlay, 0);
        EXPECT_EQ(SoundEffect_GetTypeVolume(SeVolumeType_Effect), c.effects) << c.settings.master;
        EXPECT_EQ(SoundEffect_GetTypeVolume(SeVolumeType_Voice), c.voices) << c.settings.master;
    }
    SoundSetting_Get() = SoundSettingRecord{};
    SoundSetting_ApplyAll();
}

}  // namespace
