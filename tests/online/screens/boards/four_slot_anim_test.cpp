// The four-slot card animation frame by frame over the online card store:
// the slot of each kind, the slide and fade in, a switch asked for while the
// card comes in, a switch and a close together, and the fallback card drawn
// while the primary card is not ready.
#include "online/screens/boards/four_slot_anim.h"

#include <gtest/gtest.h>

#include <vector>

#include "gfx/draw_list.h"
#include "gfx/gfx_fixture.h"
#include "online/res/board_loader.h"

namespace {

class FourSlotAnimTest : public RecordingDeviceTest {
protected:
    void SetUp() override {
        RecordingDeviceTest::SetUp();
        DrawList_InitDefault();
    }
    void TearDown() override {
        g_NetItemBoards.ReleaseAll();
        DrawList_FreeDefault();
        RecordingDeviceTest::TearDown();
    }
    // A card the store has ready (a layout that needs no pictures).
    static void MakeReady(int32_t id) {
        g_NetItemBoards.Card(id)->layoutKind = 3;
        g_NetItemBoards.LoadItemNow(id);
    }
    // Steps until the animation is in the state; the frames it took.
    static int32_t StepUntil(NetFourSlotAnim& anim, int32_t state) {
        int32_t frames = 0;
        while (anim.state != state && frames < 100) {
            anim.Step();
            ++frames;
        }
        return frames;
    }
};

TEST_F(FourSlotAnimTest, EachKindHasItsSlotAndAKindOfTheCurrentSlotAsksForNothing) {
    const struct {
        int32_t kind, slot;
    } cases[] = {{0, 3}, {1, 1}, {2, 2}, {3, 0}, {-1, 0}, {99, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(NetFourSlotAnim::SlotOfKind(c.kind), c.slot) << c.kind;
        NetFourSlotAnim anim;
        anim.Open(c.kind);
        EXPECT_EQ(anim.currentSlot, c.slot);
        anim.RequestSwitch(c.kind);
        EXPECT_FALSE(anim.switchRequest);
        EXPECT_EQ(anim.nextSlot, -1);
    }
    NetFourSlotAnim fresh;
    EXPECT_EQ(fresh.state, 0);
    EXPECT_EQ(fresh.currentSlot, -1);
    EXPECT_EQ(fresh.oldSlot, -1);
    EXPECT_EQ(std::pair(fresh.x, fresh.y), std::pair(0, 0));
}

TEST_F(FourSlotAnimTest, TheCardSlidesInFromTheRightAndFadesInOverSevenSteps) {
    MakeReady(3);
    NetFourSlotAnim anim;
    anim.Open(0);
    EXPECT_EQ(std::pair(anim.x, anim.y), std::pair(kNetFourSlotRestX, kNetFourSlotRestY));
    const NetCardSlot& slot = anim.slots[3];
    EXPECT_EQ(anim.state, 1);
    EXPECT_EQ(slot.state, 1);
    EXPECT_EQ(int32_t(slot.xMover.pos), 855);
    EXPECT_EQ(int32_t(slot.alphaMover.pos), 0);
    std::vector<int32_t> xs, alphas;
    for (int32_t frame = 0; frame < 7; ++frame) {
        anim.Step();
        xs.push_back(int32_t(slot.xMover.pos));
        alphas.push_back(int32_t(slot.alphaMover.pos));
    }
    EXPECT_EQ(xs.back(), 755);
    EXPECT_EQ(alphas.back(), 255);
    for (size_t i = 1; i < xs.size(); ++i) {
        EXPECT_LT(xs[i], xs[i - 1]);
        EXPECT_GT(alphas[i], alphas[i - 1]);
    }
    EXPECT_EQ(slot.state, 2);
    // The animation sees its card shown on the next frame.
    EXPECT_EQ(anim.state, 1);
    anim.Step();
    EXPECT_EQ(anim.state, 2);

    // Drawn: the card carries the slot's place, alpha and the layer.
    anim.Update(101);
    const CPlayerBoard& card = *g_NetItemBoards.Card(3);
    EXPECT_EQ(std::tuple(card.posX, card.posY, card.alpha, card.layer), std::tuple(755, 415, 255, 101));
}

TEST_F(FourSlotAnimTest, ASwitchDuringTheSlideInWaitsAndTheOldCardLeavesBeforeTheNewComes) {
    NetFourSlotAnim anim;
    anim.Open(0);
    anim.Step();
    anim.RequestSwitch(1);
    EXPECT_TRUE(anim.switchRequest);
    // The card comes in all the way first.
    EXPECT_EQ(StepUntil(anim, 2), 7);
    EXPECT_EQ(anim.slots[3].state, 2);
    anim.Step();
    EXPECT_EQ(anim.state, 3);
    EXPECT_EQ(anim.oldSlot, 3);
    EXPECT_EQ(anim.currentSlot, 1);
    // The old card slides out along its slide-in, backwards; the new one
    // waits for it to be gone.
    std::vector<int32_t> xs;
    while (anim.slots[3].state != 4 && xs.size() < 20) {
        EXPECT_EQ(anim.slots[1].state, 0);
        anim.Step();
        xs.push_back(int32_t(anim.slots[3].xMover.pos));
    }
    // It turned on the frame the switch was taken; seven steps take it out.
    EXPECT_EQ(xs.size(), 7u);
    EXPECT_EQ(xs.back(), 855);
    EXPECT_EQ(int32_t(anim.slots[3].alphaMover.pos), 0);
    anim.Step();
    EXPECT_EQ(anim.state, 1);
    EXPECT_EQ(anim.slots[1].state, 1);
    EXPECT_EQ(anim.slots[1].primary, 1);
    EXPECT_EQ(anim.slots[1].fallback, 5);
    // The new card took its first step on its start frame: six more, and
    // the frame on which the animation sees it shown.
    EXPECT_EQ(anim.slots[1].xMover.step, 1);
    EXPECT_EQ(StepUntil(anim, 2), 7);
}

TEST_F(FourSlotAnimTest, ACloseWinsOverASwitchAndLeavesNoCardDrawn) {
    MakeReady(3);
    NetFourSlotAnim anim;
    anim.Open(0);
    StepUntil(anim, 2);
    anim.RequestSwitch(2);
    anim.RequestClose();
    EXPECT_LT(StepUntil(anim, 4), 20);
    EXPECT_EQ(anim.slots[3].state, 4);
    EXPECT_EQ(anim.slots[2].state, 0);
    // Nothing is drawn any more: the card keeps what it was last given.
    CPlayerBoard& card = *g_NetItemBoards.Card(3);
    card.alpha = -1;
    anim.Update(101);
    anim.UpdateIfShowing(101);
    EXPECT_EQ(card.alpha, -1);
}

TEST_F(FourSlotAnimTest, ASlotDrawsItsFallbackCardUntilThePrimaryIsReady) {
    NetFourSlotAnim anim;
    anim.Open(1);
    g_NetItemBoards.Card(5)->accountId = 77;
    anim.Open(1);
    // The fallback card is drawn as a plain card.
    EXPECT_EQ(g_NetItemBoards.Card(5)->accountId, 0u);
    const NetCardSlot& slot = anim.slots[1];
    EXPECT_EQ(slot.DrawnCard(), 5);
    anim.Step();
    anim.Update(90);
    EXPECT_EQ(g_NetItemBoards.Card(5)->layer, 90);
    MakeReady(1);
    EXPECT_EQ(slot.DrawnCard(), 1);

    // Reset takes everything back to idle.
    anim.Reset();
    EXPECT_EQ(anim.state, 0);
    for (const NetCardSlot& s : anim.slots)
        EXPECT_EQ(std::tuple(s.state, s.primary, s.fallback, s.x), std::tuple(0, 0, 4, 0));
}

}  // namespace
