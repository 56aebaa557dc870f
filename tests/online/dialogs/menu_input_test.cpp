// The online menus' shared input and helpers: the five-level online setting,
// the text scale by language and whose pads the menus read.
#include "online/dialogs/menu_input.h"

#include <gtest/gtest.h>

#include "menu/system_setting_record.h"
#include "online/dialogs/online_level_setting.h"
#include "replay/save/system_save.h"
#include "shell/scene_state.h"
#include "support/menu_cues.h"
#include "support/menu_pads.h"

namespace {

// Checks helpers the online menus share: stepping a five-level setting, scaling text by language,
// and choosing which pads are read. The first and last run tables of cases against global state,
// setting it before each call and leaving it at fixed values at the end so that later tests are
// not affected.
TEST(OnlineLevel, StepsWithinZeroToFourAndSoundsOnlyOnAChange) {
    MenuCueRecorder cues{{156}};
    // This local record works on the live settings: the step sees a byte set through it, and the
    // new level is read back the same way.
    SystemSettingRecord settings = SystemSetting_Live();
    struct Case {
        int32_t from;
        NetLevelStepInput input;
        int32_t to;
        bool changed;
    };
    // Directions are numpad digits, 4 down a level and 6 up. The ends hold instead of wrapping, so
    // 0 stays 0 and 4 stays 4; up, down or a false first field change nothing.
    const Case cases[] = {
        {2, {true, 4}, 1, true},  {2, {true, 6}, 3, true},  {0, {true, 4}, 0, false}, {4, {true, 6}, 4, false},
        {2, {false, 6}, 2, false}, {2, {true, 8}, 2, false}, {2, {true, 2}, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " direction " << c.input.direction);
        settings.SetByte(kSetNetLevel, uint8_t(c.from));
        EXPECT_EQ(NetSetting_StepFiveLevel(c.input), c.changed);
        EXPECT_EQ(settings.Byte(kSetNetLevel), c.to);
        EXPECT_EQ(cues.Take(), c.changed ? std::vector<int32_t>{156} : std::vector<int32_t>{});
    }
    settings.SetByte(kSetNetLevel, 2);
}

TEST(OnlineText, TheLanguageScale) {
    const int32_t expected[] = {150, 100, 130, 130, 130, 100, 100, 100, 100};
    for (int32_t language = 0; language < 9; ++language)
        EXPECT_EQ(NetText_LanguageScaleOf(language), expected[language]) << language;
    // Numbers outside 0 to 8 get the same scale as language 0.
    for (int32_t language : {-1, 9, 255}) EXPECT_EQ(NetText_LanguageScaleOf(language), 150) << language;
}

TEST(OnlineMenuInput, TheReplayListHearsEveryPadAndNothingUnderADialog) {
    MenuPads pads;
    // The press is on pad 3 while pad 0 is the owner, so it is heard only where every pad is read.
    pads.pads.pads[3].buttons[2] = kPadPressed | kPadHeld;
    NetMenuInput_SetOwnerPad(0);
    struct Case {
        int32_t scene;
        int32_t lockLevel;
        bool heard;
    };
    const Case cases[] = {{kSceneReplayList, 0, true}, {kSceneReplayList, 5, false}, {kSceneOnlineMenu, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scene " << c.scene << " lock " << c.lockLevel);
        g_SceneState.scene = c.scene;
        PadInputLock_Reset();
        // Level 0 stands for no lock at all. With level 5 pushed, even the plain read comes back
        // without the press.
        if (c.lockLevel) PadInputLock_Push(c.lockLevel);
        PadState plain, locked;
        NetMenuInput_Read(plain);
        NetMenuInput_ReadLocked(locked);
        EXPECT_EQ(PadState_AnyInMask(plain, 1u << 2, kPadTestPressed) != 0, c.heard);
        EXPECT_EQ(PadState_AnyInMask(locked, 1u << 2, kPadTestPressed) != 0, c.heard);
    }
    g_SceneState.scene = kSceneOnlineMenu;
    PadInputLock_Reset();
    // Pad 3 still holds the same press. With pad 0 as owner this scene ignored it; making pad 3
    // the owner is what lets it through.
    NetMenuInput_SetOwnerPad(3);
    PadState owner;
    NetMenuInput_ReadLocked(owner);
    EXPECT_TRUE(PadState_AnyInMask(owner, 1u << 2, kPadTestPressed)) << "the owner pad plays the menus";
    NetMenuInput_SetOwnerPad(0);
    g_SceneState.scene = 0;
}

}  // namespace
