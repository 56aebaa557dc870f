// The notices: lines pushed past the seventh, a line's life on screen, items
// fading and the window that closes after them, hit labels, the snapshot and
// the draw's bounded capture.
#include "battle/hud/battle_notice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/draw_list.h"

namespace {

// Pushes lines, items and hit labels into a BtlNotice, advances it with BtlNotice_Update one frame
// at a time and reads the fields back. The fixture's own notice is initialised before each test.
// The draw test fills the global g_BtlNotices instead, which outlive the fixture, so TearDown
// resets them.
class BattleNoticeTest : public ::testing::Test {
protected:
    void SetUp() override { BtlNotice_Init(notice, 1); }
    void TearDown() override { BtlNotice_ResetAll(); }
    BtlNotice notice;
};

TEST_F(BattleNoticeTest, AnEighthLineOverwritesTheFirstInTheLastEntry) {
    for (int32_t n = 1; n <= 7; ++n) BtlNotice_AddText(notice, std::to_string(n).c_str(), 0);
    // The newest line sits in entry 0 and each push moves the older ones down, so after seven
    // pushes "1" is in entry 6 and already marked as pushed out.
    EXPECT_EQ(notice.list.lines[0].text, "7");
    EXPECT_EQ(notice.list.lines[0].state, kNoticeLineOpening);
    EXPECT_EQ(notice.list.lines[1].state, kNoticeLineMovingDown);
    EXPECT_EQ(notice.list.lines[6].text, "1");
    EXPECT_EQ(notice.list.lines[6].state, kNoticeLinePushedOut);
    // With all seven entries taken, "2" moves into entry 6 over "1", and the new line brings its
    // own colour kind, 2.
    BtlNotice_AddText(notice, "8", 2);
    EXPECT_EQ(notice.list.lines[6].text, "2");
    for (const BtlNoticeLine& line : notice.list.lines) EXPECT_NE(line.text, "1");
    EXPECT_EQ(notice.list.lines[0].colorKind, 2);
    EXPECT_EQ(notice.list.holdWord, kNoticeLineFrames);
}

TEST_F(BattleNoticeTest, ALineShowsForItsSlidesAndNinetyFrames) {
    // A null text adds no line, so the list stays inactive.
    BtlNotice_AddText(notice, nullptr, 0);
    EXPECT_EQ(notice.list.active, 0);
    BtlNotice_AddText(notice, "COUNTER", 1);
    int32_t frames = 0;
    // The cap of 1000 turns a list that stays active into a failed count instead of an endless
    // loop.
    while (notice.list.active && frames < 1000) {
        BtlNotice_Update(notice);
        ++frames;
    }
    EXPECT_EQ(frames, kNoticeStepFrames + kNoticeLineFrames + kNoticeStepFrames);
    EXPECT_EQ(notice.frameCount, frames);
}

TEST_F(BattleNoticeTest, TheWindowClosesOnceTheLastItemHasFaded) {
    BtlHudAnim_StartWindow(notice.sysWindow, 1);
    notice.items.push_back(BtlNoticeItem{1, 0, -1, 0, 0.0f, "item"});
    int32_t frames = 0;
    while (!notice.items.empty() && frames < 1000) {
        // Checked before the update, so the window must stay at kind 1 on every frame that still
        // starts with an item; the update that removes the last one switches it to kind 2.
        EXPECT_EQ(notice.sysWindow.kind, 1);
        BtlNotice_Update(notice);
        ++frames;
    }
    EXPECT_EQ(notice.sysWindow.kind, 2);
    EXPECT_EQ(notice.sysWindow.shown[0], 0);
    EXPECT_EQ(notice.sysWindow.shown[1], 1);
    // Shown past 99 frames, then 12 frames of fading.
    EXPECT_GT(frames, 99 + 12);
}

TEST_F(BattleNoticeTest, HitLabelsTurnOnTheirOwnAnimationOnly) {
    struct Case {
        int32_t kind;
        int32_t shown[3];
    } const cases[] = {{kHitNoticeCounter, {1, 0, 0}}, {kHitNoticePunish, {0, 1, 0}},
                       {kHitNoticeTugBreak, {0, 0, 1}}, {5, {0, 0, 0}}};
    // The cases share one label record, so each start must also clear the flag the previous case
    // set. Kind 5 has no animation, yet the label still becomes active and keeps the kind.
    for (const Case& c : cases) {
        BtlHitNotice_Start(notice.hitLabel, c.kind);
        EXPECT_EQ(notice.hitLabel.active, 1);
        EXPECT_EQ(notice.hitLabel.kind, c.kind);
        for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(notice.hitLabel.shown[i], c.shown[i]) << c.kind << " " << i;
    }
}

TEST_F(BattleNoticeTest, TheSnapshotRoundTripsAndRefusesWhatDoesNotFit) {
    BtlNotice_AddText(notice, "12 HITS", 0);
    notice.items.push_back(BtlNoticeItem{1, 0, 0, 5, 0.5f, "item"});
    BtlHitNotice_Start(notice.hitLabel, kHitNoticePunish);
    std::vector<uint8_t> first(4096), second(4096);
    const size_t n = BtlNotice_Serialize(notice, first.data(), first.size());
    ASSERT_GT(n, 0u);
    BtlNotice copy;
    ASSERT_EQ(BtlNotice_Deserialize(copy, first.data(), n), n);
    // Writing the copy out again and comparing bytes covers every field the snapshot holds without
    // naming them here.
    ASSERT_EQ(BtlNotice_Serialize(copy, second.data(), second.size()), n);
    EXPECT_TRUE(std::equal(first.begin(), first.begin() + long(n), second.begin()));
    EXPECT_EQ(BtlNotice_Deserialize(copy, first.data(), n - 1), 0u);
    // A count larger than the bytes behind it is refused, not allocated.
    first[7] = 0xFF;
    EXPECT_EQ(BtlNotice_Deserialize(copy, first.data(), n), 0u);
    // The item from the good read is still there, so neither refused read disturbed the copy.
    EXPECT_EQ(copy.items.size(), 1u);
}

TEST_F(BattleNoticeTest, AStateTooLargeForTheCaptureDrawsLive) {
    DxDrawList list;
    DrawList_Init(&list, 256, 512);
    BtlNotice_ResetAll();
    BtlNotice_AddText(g_BtlNotices[0], "OK", 0);
    BtlNotice_DrawAll(&list, 320);
    EXPECT_TRUE(BtlNotice_LastDrawCaptured());
    // The item's text alone is as long as the whole capture, so the state cannot fit once its
    // other fields are added.
    g_BtlNotices[0].items.push_back(BtlNoticeItem{1, 0, 0, 0, 1.0f, std::string(kNoticeDrawStateBytes, 'x')});
    BtlNotice_DrawAll(&list, 320);
    EXPECT_FALSE(BtlNotice_LastDrawCaptured());
    // The live state is what the draw read; nothing of it changed.
    EXPECT_EQ(g_BtlNotices[0].items.size(), 1u);
    EXPECT_EQ(g_BtlNotices[0].list.lines[0].text, "OK");
    std::vector<uint8_t> block(1 << 16);
    // Saving into a larger block is not held to the capture's size.
    EXPECT_GT(BtlNotices_Save(block.data(), block.size()), kNoticeDrawStateBytes);
    list.Release();
}

}  // namespace
