// The online menus' shared player card as the top machine runs it each
// frame: it moves only from the list's open until it has left, follows the
// row the list shows while it is shown (and no longer once hidden), and is
// drawn on its layer only while it is on screen.
#include "online_screens_fixture.h"

#include "online/res/board_loader.h"
#include "online/screens/boards/four_slot_anim.h"
#include "online/screens/search_list_panel.h"

namespace {

class SharedCardStepTest : public OnlineScreensTest {
protected:
    void SetUp() override {
        OnlineScreensTest::SetUp();
        LoadRecord();
        NetFourSlotAnim_ResetShared();
    }
    void TearDown() override {
        panel.Detach();
        NetFourSlotAnim_ResetShared();
        g_NetItemBoards.ReleaseAll();
        OnlineScreensTest::TearDown();
    }
    static const NetFourSlotAnim& Card() { return NetFourSlotAnim_Get(); }
    // One frame as the top menu runs it: the list with its row, then the
    // shared step.
    void Frame(int32_t row) {
        panel.Update(row, -1);
        NetFourSlotAnim_StepShared();
    }
    // Frames until the card is in the state; false when it never gets there.
    bool FramesUntil(int32_t row, int32_t state) {
        for (int32_t frame = 0; frame < 40; ++frame) {
            if (Card().state == state) return true;
            Frame(row);
        }
        return Card().state == state;
    }
    // Whether the shared draw gives card `id` its draw values this frame.
    static bool DrawsCard(int32_t id) {
        CPlayerBoard& card = *g_NetItemBoards.Card(id);
        card.layer = -1;
        NetFourSlotAnim_DrawShared();
        return card.layer == kNetFourSlotLayer;
    }

    NetCaption caption;
    NetSearchListPanel panel;
};

TEST_F(SharedCardStepTest, TheCardMovesOnlyFromTheListsOpenUntilItHasLeft) {
    // Not opened: a followed row asks for nothing and no card moves.
    NetFourSlotAnim_Get().Follow(1);
    for (int32_t frame = 0; frame < 20; ++frame) NetFourSlotAnim_StepShared();
    EXPECT_EQ(Card().state, kNetFourSlotIdle);
    EXPECT_FALSE(Card().switchRequest);
    for (const NetCardSlot& slot : Card().slots) EXPECT_FALSE(slot.Showing());
    EXPECT_FALSE(DrawsCard(7));

    // Opened on row 0: its card (slot 3, the fallback card 7 while card 3 is
    // not ready) slides in frame by frame and is drawn at its place.
    panel.Open(&caption, 0, -1, false);
    const NetCardSlot& slot = Card().slots[3];
    const int32_t before = int32_t(slot.xMover.pos);
    Frame(0);
    EXPECT_LT(int32_t(slot.xMover.pos), before);
    EXPECT_TRUE(DrawsCard(7));
    ASSERT_TRUE(FramesUntil(0, kNetFourSlotShown));
    EXPECT_TRUE(DrawsCard(7));
    EXPECT_EQ(g_NetItemBoards.Card(7)->posX, kNetFourSlotRestX);
    EXPECT_EQ(g_NetItemBoards.Card(7)->posY, kNetFourSlotRestY);

    // The list closes: the card goes on moving while it leaves and is drawn
    // until it has gone; then it stays as it is.
    panel.RequestClose(kNetSearchListDropCaption);
    Frame(0);
    EXPECT_FALSE(Card().shown);
    EXPECT_TRUE(Card().closing);
    ASSERT_TRUE(FramesUntil(0, kNetFourSlotClosed));
    EXPECT_FALSE(Card().closing);
    EXPECT_FALSE(DrawsCard(7));
    NetFourSlotAnim_Get().Follow(2);
    for (int32_t frame = 0; frame < 20; ++frame) NetFourSlotAnim_StepShared();
    EXPECT_EQ(Card().state, kNetFourSlotClosed);
    EXPECT_EQ(Card().currentSlot, 3) << "a hidden card follows no row";
    EXPECT_FALSE(Card().switchRequest);
}

// Moving down the list switches the card to each row's slot: the old card
// leaves completely before the new one comes; rows of the same slot keep the
// card.
TEST_F(SharedCardStepTest, TheCardSwitchesToTheSlotOfTheRowTheListShows) {
    panel.Open(&caption, 0, -1, false);
    ASSERT_TRUE(FramesUntil(0, kNetFourSlotShown));
    struct Step {
        int32_t row, slot, left;
    };
    for (const Step s : {Step{1, 1, 3}, Step{2, 2, 1}, Step{5, 0, 2}}) {
        SCOPED_TRACE(s.row);
        Frame(s.row);
        Frame(s.row);
        EXPECT_EQ(Card().state, kNetFourSlotSwitching);
        EXPECT_EQ(Card().slots[size_t(s.left)].state, kNetCardSlotLeaving);
        EXPECT_EQ(Card().slots[size_t(s.slot)].state, kNetCardSlotIdle) << "waits for the old card";
        ASSERT_TRUE(FramesUntil(s.row, kNetFourSlotShown));
        EXPECT_EQ(Card().currentSlot, s.slot);
        EXPECT_EQ(Card().slots[size_t(s.left)].state, kNetCardSlotGone);
        EXPECT_TRUE(DrawsCard(s.slot + kNetFourSlots));
        EXPECT_FALSE(DrawsCard(s.left + kNetFourSlots));
    }
    // Rows 3 to 7 all show slot 0's card.
    for (int32_t frame = 0; frame < 10; ++frame) Frame(6);
    EXPECT_EQ(Card().state, kNetFourSlotShown);
    EXPECT_EQ(Card().currentSlot, 0);
    EXPECT_FALSE(Card().switchRequest);
}

}  // namespace
