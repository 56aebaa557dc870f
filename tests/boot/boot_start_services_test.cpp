// The boot's start as the game runs it (its shell hook) fills the entries
// the lower layers answer before it loads anything: the random generators
// are seeded at start-up and the grid fonts load.
#include "boot_test_support.h"

#include <algorithm>
#include <iterator>

#include "boot/boot_services.h"
#include "boot/boot_shell_hooks.h"
#include "gfx/sys_grid_font.h"
#include "sound/sound_settings.h"
#include "sound/sync_rand.h"

namespace {

bool Seeded(const SyncRand& rand) {
    return std::any_of(std::begin(rand.table), std::end(rand.table), [](int32_t word) { return word != 0; });
}

class BootStartServicesTest : public BootDeviceTest {
protected:
    void TearDown() override {
        Boot_SetServices(BootServices{});
        SoundSetting_Get() = SoundSettingRecord{};
        BootDeviceTest::TearDown();
    }
};

TEST_F(BootStartServicesTest, TheBootsStartSeedsTheGeneratorsAndLoadsTheGridFonts) {
    UseSampleGame();
    Boot_SetServices(BootServices{});
    SyncRand_Global() = SyncRand{};
    for (int32_t i = 0; i < kSyncRandCount; ++i) *SyncRand_Of(i) = SyncRand{};

    Boot_ShellHooks().loadGlobalResources();

    EXPECT_TRUE(Seeded(SyncRand_Global()));
    for (int32_t i = 0; i < kSyncRandCount; ++i) EXPECT_TRUE(Seeded(*SyncRand_Of(i))) << "generator " << i;
    EXPECT_FALSE(std::equal(std::begin(SyncRand_Of(0)->table), std::end(SyncRand_Of(0)->table),
                            std::begin(SyncRand_Of(1)->table)))
        << "each generator has a seed of its own";
    EXPECT_EQ(g_SysGridFonts.loaded, 1);

    const BootServices& s = g_BootServices;
    const struct {
        const char* name;
        bool set;
    } entries[] = {
        {"battle.clearPlayerNames", s.battle.clearPlayerNames != nullptr},
        {"battle.sideCleared", s.battle.sideCleared != nullptr},
        {"battle.sideChara", s.battle.sideChara != nullptr},
        {"sound.percents", s.sound.percents != nullptr},
        {"lower.releaseGridFonts", s.lower.releaseGridFonts != nullptr},
        {"lower.loadDebugFont", s.lower.loadDebugFont != nullptr},
        {"lower.releaseDebugFont", s.lower.releaseDebugFont != nullptr},
        {"lower.setPadJoinMode", s.lower.setPadJoinMode != nullptr},
    };
    for (const auto& entry : entries) EXPECT_TRUE(entry.set) << entry.name;

    // The music and effect volumes come from the sound settings.
    SoundSetting_Get() = SoundSettingRecord{50, 40, 30, 20};
    int32_t master = 0, music = 0, effect = 0, voice = 0;
    s.sound.percents(&master, &music, &effect, &voice);
    EXPECT_EQ((std::vector<int32_t>{master, music, effect, voice}), (std::vector<int32_t>{50, 40, 30, 20}));
    EXPECT_EQ(s.battle.sideChara(2), 0) << "no third side";

    GlobalResources_Release();
    EXPECT_EQ(g_SysGridFonts.loaded, 0) << "the release lets the grid fonts go";
}

}  // namespace
