// The super-move black-out: which queued request is shown, how long a
// black-out holds, what is drawn while the finish flash plays, and that a
// request's link to its black-out never reaches a snapshot.
#include "battle/camera/cut_in_blackout.h"

#include <gtest/gtest.h>

#include <vector>

#include "chara/effects/cut_in.h"
#include "chara/timing/stop_time.h"
#include "gfx/draw_list.h"

namespace {

// Fills a request in a fixed order: Init with the side first, the kind and phase lengths next,
// Restart last, so that the restart runs on the final lengths. The middle length is the hold, as
// the tests below show: with {1, 20, 1}, ten updates land inside it.
BtlCutInRequest CutInOf(int32_t kind, int32_t side, std::array<int32_t, 3> lengths) {
    BtlCutInRequest request;
    request.Init(side);
    request.mode = kind;
    request.phaseLength = lengths;
    request.Restart();
    return request;
}

class CutInBlackout : public ::testing::Test {
protected:
    void SetUp() override {
        BtlCutIn_Load();  // no pattern file here: the background stays empty
        BtlCutIn_Reset();
        DrawList_Init(&list, kDefaultDrawListLayers, 256);
    }
    void TearDown() override {
        BtlCutIn_Reset();
        BtlCutIn_Release();
    }
    // Empties the list before drawing, so the returned count covers one BtlCutIn_Draw call.
    // Without the reset, a second call would still count the entries of the first.
    int32_t Drawn() {
        DrawList_Reset(&list);
        BtlCutIn_Draw(&list);
        return list.nextFree;
    }
    static void Steps(int32_t count) {
        for (int32_t i = 0; i < count; ++i) BtlCutIn_Update();
    }
    // Needs a shown request: with an empty queue the index is -1, which as size_t lies far outside
    // the vector.
    static const BtlCutInRequest& Shown() { return g_BtlCutInList.requests[size_t(g_BtlCutInIndex)]; }

    DxDrawList list;
};

TEST_F(CutInBlackout, AnEmptyQueueDarkensNothingAndARequestDarkensUntilItEnds) {
    BtlCutIn_Update();
    EXPECT_EQ(g_BtlCutInIndex, -1);
    EXPECT_EQ(BtlCutIn_GetDarkness(), 0.0f);
    EXPECT_EQ(Drawn(), 0);

    BtlCutIn_Enqueue(CutInOf(kCutInKindSuper, 0, {2, 3, 2}));
    float darkest = 0.0f;
    int32_t frames = 0;
    // The cap of 100 ends the loop even if the request never leaves the queue; the frame check
    // below then fails instead of the test hanging.
    while (!g_BtlCutInList.requests.empty() && frames < 100) {
        BtlCutIn_Update();
        darkest = std::max(darkest, BtlCutIn_GetDarkness());
        ++frames;
    }
    EXPECT_FLOAT_EQ(darkest, 1.0f);
    // The phases add up to 2 + 3 + 2 = 7 frames; the limit of 8 leaves room for one more update
    // that removes the finished request.
    EXPECT_LE(frames, 8);
    EXPECT_EQ(g_BtlCutInIndex, -1);
    EXPECT_EQ(BtlCutIn_GetDarkness(), 0.0f);

    BtlCutIn_Enqueue(CutInOf(kCutInKindSuper, 0, {2, 3, 2}));
    // No update has run since the enqueue, so the reset itself must empty the queue.
    BtlCutIn_Reset();
    EXPECT_TRUE(g_BtlCutInList.requests.empty());
}

TEST_F(CutInBlackout, ARequestThatOverridesIsShownBehindSupersAndLowerKindsWinOtherwise) {
    BtlCutIn_Enqueue(CutInOf(kCutInKindHalf, 0, {2, 60, 2}));
    BtlCutIn_Enqueue(CutInOf(kCutInKindSuper, 0, {2, 60, 2}));
    BtlCutIn_Update();
    EXPECT_EQ(g_BtlCutInIndex, 1) << "kind 0 before kind 1";
    EXPECT_EQ(BtlCutIn_SelectCurrent(), 1);
    BtlCutIn_Enqueue(CutInOf(kCutInKindSuper, 1, {2, 60, 2}));
    BtlCutIn_Enqueue(CutInOf(kCutInKindOverride, 1, {2, 60, 2}));
    BtlCutIn_Update();
    EXPECT_EQ(Shown().mode, kCutInKindOverride);
    // The index is the place in enqueue order, not a rank: half 0, super 1, the other side's super
    // 2, override 3.
    EXPECT_EQ(g_BtlCutInIndex, 3);
}

TEST_F(CutInBlackout, OnlyASuperOrAFullBlackOutHoldsAndEndingOneKeepsAtMostThirtyHoldFrames) {
    BtlCutIn_Enqueue(CutInOf(kCutInKindHalf, 0, {1, 20, 1}));
    Steps(10);
    ASSERT_EQ(Shown().phase, kCutInHold);
    EXPECT_EQ(BtlCutIn_HoldCounter(), 0) << "a half black-out holds no background";
    EXPECT_FLOAT_EQ(BtlCutIn_GetDarkness(), 0.5f);
    BtlCutIn_Reset();

    BtlCutIn_Enqueue(CutInOf(kCutInKindSuper, 1, {1, 200, 1}));
    Steps(10);
    ASSERT_EQ(Shown().phase, kCutInHold);
    EXPECT_GT(BtlCutIn_HoldCounter(), 0);
    BtlCutIn_EndBySource(0);  // not its side
    // After ten updates most of the 200 hold frames are left, so a value above 100 shows that
    // ending side 0 did not shorten side 1's request.
    EXPECT_GT(Shown().remaining, 100);
    BtlCutIn_EndBySource(1);
    EXPECT_LE(Shown().remaining, 30);
    // One update more than the 30 frames that may remain, so the hold must be over.
    Steps(31);
    // The request may have left the queue by now, and Shown() must not be called on an empty one;
    // that case counts as done.
    EXPECT_NE(g_BtlCutInList.requests.empty() ? kCutInDone : Shown().phase, kCutInHold);

    // Ended before its hold: the hold is skipped.
    BtlCutIn_Reset();
    BtlCutIn_Enqueue(CutInOf(kCutInKindSuper, 1, {5, 200, 5}));
    BtlCutIn_Update();
    BtlCutIn_EndBySource(1);
    // Twelve updates cover the two outer phases of 5 frames each but not the hold of 200, so an
    // empty queue proves the hold was skipped.
    Steps(12);
    EXPECT_TRUE(g_BtlCutInList.requests.empty());
    EXPECT_EQ(BtlCutIn_HoldCounter(), 0);
}

TEST_F(CutInBlackout, TheFinishFlashHidesTheBlackOutButNotTheSlots) {
    BtlCutIn_Enqueue(CutInOf(kCutInKindSuper, 0, {1, 200, 1}));
    Steps(5);
    const int32_t withBlackOut = Drawn();
    EXPECT_GE(withBlackOut, 1);
    BtlCutIn_PlayFinish();
    EXPECT_EQ(Drawn(), 0) << "neither the black-out nor the black layer behind the background";

    BtlCutInRequest fade = CutInOf(kCutInKindStageSlot, 0, {1, 100, 1});
    // A slot is set apart from the queue, which is why it can still draw while the flash hides the
    // queued super.
    BtlCutIn_SetSlot(fade);
    Steps(3);
    EXPECT_EQ(Drawn(), 1) << "the stage slot still draws";
    EXPECT_FLOAT_EQ(BtlCutIn_GetStageDarkness(), 1.0f);
}

TEST_F(CutInBlackout, AResetSlotIsDoneAndAddsNoDarkness) {
    for (int32_t kind : {100, 101, 102}) {
        BtlCutIn_SetSlot(CutInOf(kind, 0, {1, 100, 1}));
    }
    Steps(3);
    EXPECT_FLOAT_EQ(BtlCutIn_GetDarkness(), 1.0f);
    BtlCutIn_Reset();
    for (const BtlCutInRequest& slot : g_BtlCutInBlackOut.slots) EXPECT_EQ(slot.doneFlag, 1);
    BtlCutIn_Update();
    EXPECT_EQ(BtlCutIn_GetDarkness(), 0.0f);
}

TEST_F(CutInBlackout, ARequestsLinkToItsBlackOutNeverEntersASnapshotAndALoadLinksItAgain) {
    BtlCutIn_Enqueue(CutInOf(kCutInKindSuper, 0, {1, 60, 1}));
    Steps(3);
    ASSERT_EQ(g_BtlCutInList.requests[0].owner, &g_BtlCutInBlackOut);
    std::vector<uint8_t> linked(8192), unlinked(8192);
    const size_t size = BtlCutInList_Save(linked.data(), linked.size());
    ASSERT_GT(size, 0u);
    g_BtlCutInList.requests[0].owner = nullptr;
    // Only the links differ between the two saves. Were a pointer written, the bytes would differ,
    // since the first save held the address of g_BtlCutInBlackOut and this one holds null.
    for (BtlCutInRequest& slot : g_BtlCutInBlackOut.slots) slot.owner = nullptr;
    ASSERT_EQ(BtlCutInList_Save(unlinked.data(), unlinked.size()), size);
    EXPECT_TRUE(std::equal(linked.begin(), linked.begin() + std::ptrdiff_t(size), unlinked.begin()));

    // The live links are still null here, so the owners found afterwards were set by the load.
    ASSERT_EQ(BtlCutInList_Load(linked.data(), size), size);
    EXPECT_EQ(g_BtlCutInList.requests[0].owner, &g_BtlCutInBlackOut);
    for (const BtlCutInRequest& slot : g_BtlCutInBlackOut.slots) EXPECT_EQ(slot.owner, &g_BtlCutInBlackOut);
}

}  // namespace
