// The profile in the system save: IP, play points and level built into the
// file stand after a restart applies it, and a save from before the profile
// (its block zero, its points at the end of the gallery block) keeps its
// points; a profile damaged in the file starts anew with its custom colours.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "files/byte_order.h"
#include "menu/gallery/player_points.h"
#include "platform/os/folders.h"
#include "playercard/progress/play_bonus.h"
#include "playercard/record/player_result.h"
#include "replay/save/save_records.h"
#include "replay/save/system_save.h"
#include "replay/save/system_save_buffer.h"
#include "support/temp_folder.h"
#include "training/training_settings.h"

namespace {

constexpr size_t kOldPointsAt = kSysGallery + 9952 - 4;

class ProfileSaveTest : public testing::Test {
protected:
    void SetUp() override {
        Os_SetUserFolder(user.Path().string());
        SaveDataFiles_Reset();
        TrainingSettings_Reset();
        // What start-up leaves: a fresh profile, then the save's defaults.
        PlayerResult_InitAll();
        PlayBonus_Reset();
        SystemSave_Reset();
    }
    std::vector<uint8_t> Build() {
        std::vector<uint8_t> image(kSystemSaveBytes);
        SystemSave_Build(image.data());
        return image;
    }
    // A restart: a fresh profile, then the file applied over it.
    void Restart(const std::vector<uint8_t>& image) {
        PlayerResult_InitAll();
        SystemSave_Reset();
        ASSERT_TRUE(SystemSave_Apply(image.data(), image.size()));
    }
    // The packed block's own check after a test changed bytes inside it.
    static void Repack(std::vector<uint8_t>& image) {
        uint8_t* packed = image.data() + kSystemPackedOffset;
        PackedSave_Check(packed, kPackedSaveBytes, packed + kPackedCheckOffset);
    }
    TempFolder user{"talvorin-profile-save"};
};

TEST_F(ProfileSaveTest, IpPlayPointsAndLevelStandAfterARestart) {
    PlayerPoints_Set(4321);
    PlayerResultRecord& local = PlayerResult_GetLocalRecord();
    for (int i = 0; i < 5; ++i) PlayerResult_AddPlayBonus(local, kPlayBonusGameStart);  // 120 points: level 7
    PlayerResult_SetDefaultColour(local, 3, 12);
    EXPECT_TRUE(g_SystemSave.dirty);
    const std::vector<uint8_t> image = Build();
    Restart(image);
    EXPECT_EQ(PlayerPoints_Get(), 4321u);
    EXPECT_EQ(PlayerResult_GetIp(), 4321u);
    EXPECT_EQ(PlayerResult_Word(local, prb::kPlayPoints), 120u);
    EXPECT_EQ(PlayerResult_Word(local, prb::kLevel), 7u);
    EXPECT_EQ(PlayerResult_GetDefaultColour(local, 3), 12);
    EXPECT_TRUE(PlayerResult_IsValidBlock(local.block.data()));
}

TEST_F(ProfileSaveTest, AnOlderSaveKeepsItsGalleryPointsOnce) {
    std::vector<uint8_t> image = Build();
    std::memset(image.data() + kSystemPackedOffset, 0, kPlayerResultBlockBytes);  // no profile yet
    Le_WriteU32(image.data() + kOldPointsAt, 777);
    Repack(image);
    Restart(image);
    EXPECT_EQ(PlayerPoints_Get(), 777u);
    EXPECT_EQ(Le_ReadU32(g_SystemSave.image.data() + kOldPointsAt), 0u) << "taken over once";
    PlayerPoints_Set(700);
    EXPECT_EQ(PlayerPoints_Get(), 700u);
    // Built again and applied: the profile's balance, nothing counted twice.
    Restart(Build());
    EXPECT_EQ(PlayerPoints_Get(), 700u);
}

TEST_F(ProfileSaveTest, AProfileWithABalanceLeavesOldPointsUntaken) {
    PlayerPoints_Set(100);
    std::vector<uint8_t> image = Build();
    Le_WriteU32(image.data() + kOldPointsAt, 777);
    Restart(image);
    EXPECT_EQ(PlayerPoints_Get(), 100u);
}

TEST_F(ProfileSaveTest, ADamagedProfileStartsAnewKeepingCustomColours) {
    PlayerPoints_Set(4321);
    std::vector<uint8_t> image = Build();
    uint8_t* profile = image.data() + kSystemPackedOffset;
    profile[prb::kCustomColours + 8] = 0x5A;  // a custom colour, the check word not updated
    Repack(image);
    Restart(image);
    EXPECT_EQ(PlayerPoints_Get(), 0u) << "the damaged profile starts anew";
    EXPECT_EQ(PlayerResult_GetLocalRecord().block[prb::kCustomColours + 8], 0x5A);
    EXPECT_TRUE(PlayerResult_IsValidBlock(PlayerResult_GetLocalRecord().block.data()));
}

}  // namespace
