// The list picker on its own: where it opens, how the cursor walks and
// wraps, what a cancel hands back, the jump and the seven-frame fades.
#include "training/list_picker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/numpad_direction.h"

namespace {

// Steps the one global picker frame by frame and checks its cursor, scroll position and result.
// OpenWith resets it, fills it and runs out the fade-in, since input counts only after that; Press
// then feeds a single frame of input and clears it so that later steps do not repeat it.
class ListPickerTest : public ::testing::Test {
protected:
    void TearDown() override { ListPicker_Reset(); }

    static void OpenWith(int32_t count, int32_t initial) {
        ListPicker_Reset();
        ListPicker_SetEntries(std::vector<std::string>(size_t(count), "entry"));
        ListPicker_Open(initial, 0);
        for (int32_t i = 0; i < 7; ++i) ListPicker_Step();
        ASSERT_EQ(g_ListPicker.state, kPickerInput);
    }
    static void Press(ListPickerInputs inputs) {
        g_ListPicker.inputs = inputs;
        ListPicker_Step();
        g_ListPicker.inputs = {};
    }
};

TEST_F(ListPickerTest, ItOpensOnTheInitialEntryWithItInView) {
    const struct {
        int32_t count, initial, top;
    } cases[] = {{30, 29, 17}, {30, 3, 0}, {30, 10, 5}, {13, 12, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.initial);
        OpenWith(c.count, c.initial);
        EXPECT_EQ(g_ListPicker.cursor, c.initial);
        EXPECT_EQ(g_ListPicker.topRow, c.top);
    }
}

TEST_F(ListPickerTest, SidewaysWalksThirteenEntriesStoppingAtTheEndsAndWrapsFromThem) {
    OpenWith(30, 27);
    // 27 + 13 stops at the last entry, 29; only a press made there wraps to 0, and the next goes
    // on to 13.
    for (const int32_t expected : {29, 0, 13}) {
        Press({kDirRight});
        EXPECT_EQ(g_ListPicker.cursor, expected);
    }
    Press({kDirLeft});
    EXPECT_EQ(g_ListPicker.cursor, 0);
    Press({kDirUp});
    EXPECT_EQ(g_ListPicker.cursor, 29);
    EXPECT_EQ(g_ListPicker.topRow, 17);
    Press({kDirDown});
    EXPECT_EQ(g_ListPicker.topRow, 0);
}

TEST_F(ListPickerTest, CancelHandsBackTheInitialEntryAndDecideTheCursor) {
    for (const bool decide : {false, true}) {
        OpenWith(30, 4);
        Press({kDirDown});
        Press({0, decide, !decide});
        int32_t frames = 0;
        while (!g_ListPicker.resultPending && frames < 20) ListPicker_Step(), ++frames;
        EXPECT_EQ(frames, 7) << "the fade-out takes seven frames";
        EXPECT_EQ(g_ListPicker.open, 0);
        EXPECT_EQ(g_ListPicker.cancelled, decide ? 0 : 1);
        EXPECT_EQ(g_ListPicker.chosen, decide ? 5 : 4);
    }
}

TEST_F(ListPickerTest, SquareJumpsOnlyWithAJumpEntry) {
    OpenWith(21, 15);
    Press({0, false, false, true});
    EXPECT_EQ(g_ListPicker.cursor, 15) << "no jump entry";
    g_ListPicker.jumpIndex = 0;
    Press({0, false, false, true});
    EXPECT_EQ(g_ListPicker.cursor, 0);
    EXPECT_EQ(g_ListPicker.topRow, 0);
}

TEST_F(ListPickerTest, AnEmptyListOrAnOpenPickerIgnoresOpen) {
    ListPicker_Reset();
    ListPicker_Open(0, 1);
    EXPECT_EQ(g_ListPicker.open, 0);
    OpenWith(5, 2);
    ListPicker_SetEntries({"a", "b", "c", "d", "e", "f"});
    // Entry 5 exists in the new list, so the cursor staying at 2 shows that Open was refused
    // because the picker is already open.
    ListPicker_Open(5, 1);
    EXPECT_EQ(g_ListPicker.cursor, 2);
    EXPECT_EQ(g_ListPicker.mode, 0);
}

}  // namespace
