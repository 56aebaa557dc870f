// The rank-match setting panel with scripted menu pads over the system
// save's records: the first visit's defaults and the next visit's saved
// choices, the grade range, decide ignored on setting rows, starting with
// pad button 8 from any row, cancel saving at once, an abort closing
// backward, and a damaged saved value taken into its row's range.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "online/res/rank_settings/rank_setting_panel.h"
#include "online/screens/boards/board_windows.h"
#include "online/ui/net_header_anim.h"
#include "replay/save/net_save_block.h"
#include "shell/scene_state.h"
#include "support/menu_cues.h"
#include "support/menu_pads.h"

namespace {

// These tests drive a NetRoomPanel without the screen around it and compare its rows, its outcome
// and the words in the save's record 1. A panel opens into state 2, takes input in state 4 once
// Prepare has been called, and then ends in one of three ways: a start passes through 5 to 6, a
// cancel goes straight to 6, an abort passes through 7 to 8. The save data is a global that panel
// and test both read and write, so it is reset around each test.
constexpr int32_t kPanelDown = 2, kPanelLeft = 4, kPanelRight = 6;
constexpr int32_t kRecord1 = kNetSaveRankSettingsRecord1;

class RankSettingPanel : public ::testing::Test {
protected:
    void SetUp() override {
        g_SceneState.scene = kSceneOnlineMenu;
        NetSaveData_Reset();
        NetQuickFadeWindow_ClaimManager();
        NetHeaderAnim::Instance().state = 0;
    }
    void TearDown() override {
        NetQuickFadeWindow_ReleaseManager();
        NetSaveData_Reset();
        g_SceneState.scene = 0;
    }
    // Opened on record 1, through the opening and Prepare, taking input.
    void OpenForInput(NetRoomPanel& panel, const int32_t* grade) {
        panel.Open(1, grade, false);
        RunUntil(panel, 2);
        // Prepare is called once the panel has arrived in state 2, and the following Update takes
        // it to state 4. The cues of the opening are then dropped.
        panel.Prepare();
        panel.Update();
        ASSERT_EQ(panel.state, 4);
        cues.Take();
    }
    void RunUntil(NetRoomPanel& panel, int32_t state) {
        // Stops as soon as the state is reached. The pads are emptied every frame so that a button
        // from the last Frame call cannot act again, and 120 frames bound a panel that gets stuck.
        for (int32_t frame = 0; frame < 120 && panel.state != state; ++frame) {
            pads.Set({});
            panel.Update();
        }
        ASSERT_EQ(panel.state, state);
    }
    void Frame(NetRoomPanel& panel, std::initializer_list<int32_t> pressed, int32_t direction = 0) {
        pads.Set(pressed, direction);
        panel.Update();
    }
    static int32_t Choice(const NetRoomPanel& panel, int32_t row) { return panel.Row(row)->current; }
    // Looks a value up by kind, which is turned into a save column first. In these tests the kind
    // and row numbers agree, so kind 5 is the choice of row 5.
    static int32_t Saved(int32_t kind) { return NetSave_GroupWord(kRecord1, NetRoomPanel_KindColumn(kind)); }

    MenuPads pads;
    MenuCueRecorder cues;
};

TEST_F(RankSettingPanel, TheFirstVisitKeepsTheDefaultsAndTheNextRestoresTheSavedChoices) {
    NetRoomPanel panel;
    panel.Open(1, nullptr, false);
    EXPECT_EQ(Choice(panel, 4), 9);
    EXPECT_EQ(Choice(panel, 3), 0);
    // The item row opens on the room list in record 1, on hosting in the
    // host's record 0.
    EXPECT_EQ(Choice(panel, kNetRoomPanelItemRow), kNetRoomItemList);
    NetRoomPanel host;
    host.Open(0, nullptr, false);
    EXPECT_EQ(Choice(host, kNetRoomPanelItemRow), kNetRoomItemHost);
    // Opening alone marks every kind as saved, which is why the words written below are restored
    // without setting the flags again.
    for (int32_t kind = 1; kind <= 7; ++kind)
        EXPECT_FALSE(NetSave_GroupFlagIsClear(kRecord1, NetRoomPanel_KindColumn(kind))) << "kind " << kind;

    for (int32_t kind = 1; kind <= 7; ++kind) NetSave_SetGroupWord(kRecord1, NetRoomPanel_KindColumn(kind), 1);
    NetRoomPanel again;
    // Grade 1 leaves the saved 1 alone in both range rows: the lower end may be at most 1 and the
    // upper end at least 1.
    const int32_t grade = 1;
    again.Open(1, &grade, false);
    for (int32_t row = 1; row <= 7; ++row) EXPECT_EQ(Choice(again, row), 1) << "row " << row;
}

TEST_F(RankSettingPanel, TheGradeBoundsTheRange) {
    // The flag marks the word as saved. The lower end is stored as 6, and with grade 4 it must
    // load as 4.
    NetSave_SetGroupFlag(kRecord1, NetRoomPanel_KindColumn(3));
    NetSave_SetGroupWord(kRecord1, NetRoomPanel_KindColumn(3), 6);
    NetRoomPanel panel;
    const int32_t grade = 4;
    OpenForInput(panel, &grade);
    EXPECT_EQ(Choice(panel, 3), 4) << "the lower end is held at the grade";
    EXPECT_EQ(Choice(panel, 4), 9);
    for (int32_t i = 0; i < 4; ++i) {
        Frame(panel, {}, kPanelDown);
        Frame(panel, {});
    }
    ASSERT_EQ(panel.list.Absolute(), 4);
    // Holding left repeats the step. Going from 9 to 4 takes five steps, so 80 frames would run
    // far past the grade if nothing stopped them.
    for (int32_t frame = 0; frame < 80; ++frame) Frame(panel, {}, kPanelLeft);
    EXPECT_EQ(Choice(panel, 4), 4) << "the upper end stops at the grade";
    EXPECT_EQ(panel.Row(3)->max, 4);
}

TEST_F(RankSettingPanel, DecideOnASettingRowIsIgnored) {
    NetRoomPanel panel;
    OpenForInput(panel, nullptr);
    Frame(panel, {}, kPanelDown);
    Frame(panel, {});
    // Two pushes take the cursor past the item row, so the decide falls on a setting row. The
    // panel has to stay in state 4 with no exit chosen.
    Frame(panel, {}, kPanelDown);
    Frame(panel, {pads.Decide()});
    EXPECT_EQ(panel.state, 4);
    EXPECT_EQ(panel.exitKind, kNetRoomExitNone);
    EXPECT_EQ(panel.list.state, kNetSlidingRunning);
}

TEST_F(RankSettingPanel, ButtonEightStartsFromAnyRowAndSavesAfterClosing) {
    NetRoomPanel panel;
    const int32_t grade = 9;
    OpenForInput(panel, &grade);
    for (int32_t i = 0; i < 5; ++i) {
        Frame(panel, {}, kPanelDown);
        Frame(panel, {});
    }
    Frame(panel, {}, kPanelRight);  // row 5 to its second choice
    Frame(panel, {});
    // Drops the cues of the moves, so the one expected below comes from the start button alone.
    cues.Take();
    Frame(panel, {kNetRoomPanelStartButton});
    EXPECT_EQ(panel.exitKind, kNetRoomExitStart);
    EXPECT_EQ(panel.state, 5);
    EXPECT_EQ(cues.Take(), std::vector<int32_t>{156});
    // The exit kind is known at once, but the result and outcome are read only after the closing
    // has run to state 6.
    EXPECT_FALSE(panel.finished);
    RunUntil(panel, 6);
    EXPECT_EQ(panel.result, kNetRoomExitStart);
    // The item row as it opens in record 1: the room list.
    const std::array<int32_t, 10> expected = {2, kNetRoomItemList, 0, 0, 9, 1, 0, 0, 0, 0};
    EXPECT_EQ(panel.outcome, expected);
    EXPECT_EQ(Saved(5), 1);
    EXPECT_EQ(Saved(4), 9);
}

TEST_F(RankSettingPanel, CancelSavesAtOnce) {
    NetRoomPanel panel;
    OpenForInput(panel, nullptr);
    Frame(panel, {}, kPanelDown);
    Frame(panel, {});
    // One step right on row 1 turns the room list into training. The cancel follows in the next
    // frame, and the changed choice must still be saved.
    Frame(panel, {}, kPanelRight);
    Frame(panel, {pads.Cancel()});
    // Reached in the frame of the cancel itself, without the closing state 5 that a start goes
    // through.
    EXPECT_EQ(panel.state, 6);
    EXPECT_EQ(panel.outcome[0], 3);
    EXPECT_EQ(panel.outcome[1], kNetRoomItemTraining);
    EXPECT_EQ(Saved(1), kNetRoomItemTraining);
    EXPECT_TRUE(panel.finished);
}

TEST_F(RankSettingPanel, AnAbortClosesBackward) {
    NetRoomPanel panel;
    OpenForInput(panel, nullptr);
    // The request only takes effect in the next Update, which starts the backward closing. By
    // state 8 the panel has faded to alpha 0.
    panel.RequestAbort(1);
    Frame(panel, {});
    EXPECT_EQ(panel.state, 7);
    RunUntil(panel, 8);
    EXPECT_EQ(panel.outcome[0], 4);
    EXPECT_EQ(panel.result, kNetRoomExitAborted);
    EXPECT_EQ(panel.alpha.pos, 0.0f);
}

TEST_F(RankSettingPanel, ASavedValuePastItsRowsChoicesLoadsAsTheLastChoice) {
    const int32_t column = NetRoomPanel_KindColumn(5);
    NetSave_SetGroupFlag(kRecord1, column);
    NetSave_SetGroupWord(kRecord1, column, 15);
    NetRoomPanel panel;
    OpenForInput(panel, nullptr);
    // Row 5 has the choices 0 to 4, so the stored 15 is brought down to 4.
    EXPECT_EQ(Choice(panel, 5), 4);
    // Cancelling writes the choices back, which replaces the 15 in the save with the 4 now shown.
    Frame(panel, {pads.Cancel()});
    EXPECT_EQ(Saved(5), 4) << "the bad value is not saved back";
}

}  // namespace
