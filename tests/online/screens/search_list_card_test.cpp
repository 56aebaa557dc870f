// The player card beside the top menu's list: the list starts the online
// menus' shared four-slot animation on its row's slot unless the card shows
// already, hides it when it closes, and a left player-match visit puts it
// back to idle.
#include "online_screens_fixture.h"

#include "online/screens/boards/four_slot_anim.h"
#include "online/screens/search_list_panel.h"

namespace {

class SearchListCardTest : public OnlineScreensTest {
protected:
    void SetUp() override {
        OnlineScreensTest::SetUp();
        LoadRecord();
        NetFourSlotAnim_ResetShared();
    }
    void TearDown() override {
        panel.Detach();
        NetFourSlotAnim_ResetShared();
        OnlineScreensTest::TearDown();
    }
    static const NetFourSlotAnim& Card() { return NetFourSlotAnim_Get(); }

    NetCaption caption;
    NetSearchListPanel panel;
};

TEST_F(SearchListCardTest, OpenStartsTheCardOnTheSlotOfItsRowAt755And415) {
    struct Case {
        int32_t row;
        int32_t slot;
    };
    for (const Case c : {Case{0, 3}, Case{1, 1}, Case{2, 2}, Case{5, 0}}) {
        SCOPED_TRACE(c.row);
        NetFourSlotAnim_ResetShared();
        panel.Open(&caption, c.row, -1, false);
        EXPECT_TRUE(Card().shown);
        EXPECT_EQ(Card().state, kNetFourSlotComing);
        EXPECT_EQ(Card().currentSlot, c.slot);
        EXPECT_EQ(Card().x, kNetFourSlotRestX);
        EXPECT_EQ(Card().y, kNetFourSlotRestY);
        const NetCardSlot& slot = Card().slots[size_t(c.slot)];
        EXPECT_EQ(slot.state, kNetCardSlotComing);
        EXPECT_EQ(slot.primary, c.slot);
        EXPECT_EQ(slot.fallback, c.slot + kNetFourSlots);
        EXPECT_EQ(int32_t(slot.xMover.pos), kNetFourSlotRestX + kNetFourSlotSlide) << "it slides in from the right";
        panel.Detach();
    }
}

// Opened again while the card shows, the list keeps it; closed, the list
// hides it, and the next list starts the card of its own row.
TEST_F(SearchListCardTest, ASecondOpenKeepsTheCardAndACloseHidesItForTheNextOpen) {
    panel.Open(&caption, 2, -1, false);
    for (int32_t i = 0; i < 20; ++i) NetFourSlotAnim_Get().Step();
    ASSERT_EQ(Card().state, kNetFourSlotShown);
    panel.Open(&caption, 0, -1, false);
    EXPECT_EQ(Card().currentSlot, 2);
    EXPECT_EQ(Card().state, kNetFourSlotShown) << "not started again";

    panel.RequestClose(kNetSearchListDropCaption);
    panel.Update(0, -1);
    EXPECT_FALSE(Card().shown);
    EXPECT_TRUE(Card().closeRequest);
    for (int32_t i = 0; i < 20; ++i) NetFourSlotAnim_Get().Step();
    EXPECT_EQ(Card().state, kNetFourSlotClosed);

    panel.Detach();
    panel.Open(&caption, 0, -1, false);
    EXPECT_EQ(Card().currentSlot, 3);
    EXPECT_EQ(Card().state, kNetFourSlotComing);
}

TEST_F(SearchListCardTest, TheSharedResetLeavesNoCardShownOrPending) {
    panel.Open(&caption, 1, -1, false);
    NetFourSlotAnim_Get().RequestSwitch(0);
    NetFourSlotAnim_ResetShared();
    EXPECT_FALSE(Card().shown);
    EXPECT_EQ(Card().state, kNetFourSlotIdle);
    EXPECT_EQ(Card().currentSlot, -1);
    EXPECT_FALSE(Card().switchRequest);
    for (const NetCardSlot& slot : Card().slots) EXPECT_FALSE(slot.Showing());
}

}  // namespace
