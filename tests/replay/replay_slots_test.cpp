// The replay slot file: which slot a new replay takes, the list's views and
// filters, deletion, the bounds a slot's fields are read with, and where the
// list's cursor lands in a view that changed.
#include <gtest/gtest.h>

#include <cstring>

#include "battle/records/chara_table.h"
#include "files/byte_order.h"
#include "replay/list/replay_list_scene.h"
#include "replay/replay_slots.h"
#include "replay/save/system_save.h"
#include "replay_slot_samples.h"

namespace {

ReplaySlots Sample(int32_t used, int32_t locked = 0) {
    ReplaySlots slots;
    ReplaySlotSampleOptions options;
    options.used = used;
    options.locked = locked;
    options.framesPerRound = 60;
    ReplaySlotSample_Fill(slots, options);
    return slots;
}

// The minute a sample slot was saved at (they are saved a minute apart).
int32_t SavedMinute(const ReplaySlots& slots, int32_t index) {
    const ReplaySlotDate t = ReplaySlot_SaveTime(slots.Slot(index));
    return t.words[4] * 60 + t.words[5];
}

void SetSaveMinute(uint8_t* slot, uint16_t minute) { Le_WriteU16(slot + kReplaySlotTimeOffset + 10, minute); }

TEST(ReplaySlots, ANewReplayTakesTheFirstEmptyOrTheOldestUnlockedSlot) {
    struct Case {
        const char* what;
        int32_t used;
        int32_t locked;
        int32_t taken;
        // The minute of the slot that is now 0 (-1: slot 0 stays empty).
        int32_t firstMinute;
    };
    const Case cases[] = {
        {"empty file", 0, 0, 0, -1},
        {"20 used", 20, 0, 20, 7 * 60 + 9},
        {"399 used", 399, 0, 399, 7 * 60 + 9},
        // The earliest (slot 0) goes, every later slot moves down one.
        {"400 used", 400, 0, 399, 7 * 60 + 10},
        {"400 used, 3 locked", 400, 3, 399, 7 * 60 + 9},
        // With every slot locked the first one is dropped.
        {"400 locked", 400, 400, 399, 7 * 60 + 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReplaySlots slots = Sample(c.used, c.locked);
        EXPECT_EQ(ReplaySlots_TakeSlot(slots), c.taken);
        EXPECT_TRUE(ReplaySlot_IsEmpty(slots.Slot(c.taken)));
        if (c.firstMinute >= 0) EXPECT_EQ(SavedMinute(slots, 0), c.firstMinute);
        EXPECT_EQ(slots.Bytes().size(), kReplaySlotFileBytes);
    }
    // The oldest unlocked slot by save time, wherever it sits: slot 3 below.
    ReplaySlots slots = Sample(400, 2);
    SetSaveMinute(slots.Slot(3), 1);
    SetSaveMinute(slots.Slot(1), 0);  // locked: never taken
    EXPECT_EQ(ReplaySlots_TakeSlot(slots), 399);
    EXPECT_EQ(SavedMinute(slots, 3), 7 * 60 + 13);
    EXPECT_EQ(SavedMinute(slots, 1), 7 * 60 + 0);
    // A used slot whose date year is 0 counts as empty: found as the oldest
    // so far, it is reused in place and nothing moves.
    ReplaySlots holes = Sample(400);
    Le_WriteU16(holes.Slot(0) + kSlotDateAt, 0);
    EXPECT_EQ(ReplaySlots_TakeSlot(holes), 0);
    EXPECT_EQ(SavedMinute(holes, 1), 7 * 60 + 10);
    EXPECT_FALSE(ReplaySlot_IsEmpty(holes.Slot(399)));
}

TEST(ReplaySlots, AFilledSlotKeepsItsBytesAndBoundsItsLength) {
    std::vector<uint8_t> header(kReplaySlotHeaderBytes, 0);
    Le_WriteU16(header.data() + kSlotDateAt, 2024);
    SystemTime when;
    when.year = 2024;
    struct Case {
        uint32_t length;
        uint32_t readable;
    };
    for (const Case& c : {Case{30720, 30720}, Case{30721, 0}, Case{40000, 0}, Case{0, 0}, Case{1, 1}}) {
        SCOPED_TRACE(c.length);
        Le_WriteU32(header.data() + kSlotLengthAt, c.length);
        const std::vector<uint8_t> data(kReplaySlotDataBytes, 0x5A);
        std::vector<uint8_t> slot(kReplaySlotBytes, 0xEE);
        ReplaySlot_Fill(slot.data(), header.data(), data.data(), std::min<size_t>(c.length, data.size()), when);
        EXPECT_EQ(ReplaySlot_DataLength(slot.data()), c.readable);
        // What is kept ends where the data ended; the rest of the slot is zero.
        const size_t kept = std::min<size_t>(c.length, kReplaySlotDataBytes);
        if (kept > 0) EXPECT_EQ(slot[kReplaySlotHeaderBytes + kept - 1], 0x5A);
        if (kept < kReplaySlotDataBytes) EXPECT_EQ(slot[kReplaySlotHeaderBytes + kept], 0);
        EXPECT_EQ(Le_ReadU16(slot.data() + kReplaySlotTimeOffset), 2024);
    }
}

TEST(ReplaySlots, NamesAndDatesAreReadWithinTheirFields) {
    ReplaySlots slots = Sample(1);
    uint8_t* slot = slots.Slot(0);
    // A name that fills its 32 bytes without a zero stops at the field's end.
    std::memset(slot + kSlotPlayerAt[1] + kSlotPlayerNameAt, 'N', kSlotPlayerNameBytes + 8);
    EXPECT_EQ(ReplaySlot_PlayerName(slot, 1), std::string(kSlotPlayerNameBytes, 'N'));
    EXPECT_EQ(ReplaySlot_DateText(slot), "2024/03/05 07:09");

    // Written names keep a zero at their end and clear what a longer one
    // left; the other side's stays.
    ReplaySlot_SetPlayerName(slot, 0, "Aster");
    for (const std::string& name : {std::string("A longer name than that"), std::string("Bo"), std::string(40, 'x')}) {
        ReplaySlot_SetPlayerName(slot, 1, name);
        EXPECT_EQ(ReplaySlot_PlayerName(slot, 1), name.substr(0, kSlotPlayerNameBytes - 1)) << name;
    }
    EXPECT_EQ(ReplaySlot_PlayerName(slot, 0), "Aster");
}

TEST(ReplaySlots, DeletingMovesTheUsedSlotsToTheFront) {
    ReplaySlots slots = Sample(5);
    ReplaySlots_Compact(slots, 1);
    const int32_t expected[] = {7 * 60 + 9, 7 * 60 + 11, 7 * 60 + 12, 7 * 60 + 13};
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(SavedMinute(slots, i), expected[i]);
    EXPECT_TRUE(ReplaySlot_IsEmpty(slots.Slot(4)));
}

TEST(ReplaySlots, ViewsKeepTheirFilterAndFilterSteppingSkipsEmptyOnes) {
    g_BtlCharaTable.order = {7, 8, 9};
    ReplaySlots slots = Sample(6, 2);
    Le_WriteU32(slots.Slot(2) + kSlotPlayerAt[1] + kSlotPlayerCharaAt, 9);
    std::vector<int32_t> view;
    EXPECT_EQ(ReplayView_FilterCount(g_BtlCharaTable.order), 5);
    EXPECT_EQ(ReplayView_Build(slots, 0, g_BtlCharaTable.order, view), 6);
    EXPECT_EQ(ReplayView_Build(slots, 1, g_BtlCharaTable.order, view), 2);
    EXPECT_EQ(ReplayView_Build(slots, 4, g_BtlCharaTable.order, view), 1);
    EXPECT_EQ(view, std::vector<int32_t>{2});
    EXPECT_EQ(ReplayView_Build(slots, 2, g_BtlCharaTable.order, view), 0);
    // Out of range filters keep nothing.
    EXPECT_EQ(ReplayView_Build(slots, 9, g_BtlCharaTable.order, view), 0);

    ReplayList_Reset();
    ReplayList_Slots() = slots;
    EXPECT_EQ(ReplayList_StepFilter(0, +1), 1);
    EXPECT_EQ(ReplayList_StepFilter(1, +1), 4);
    EXPECT_EQ(ReplayList_StepFilter(4, +1), 0);
    EXPECT_EQ(ReplayList_StepFilter(0, -1), 4);
    // Only filter 0 has slots: every step lands on 0.
    ReplayList_Slots() = Sample(3);
    g_BtlCharaTable.order = {7};
    EXPECT_EQ(ReplayList_StepFilter(0, +1), 0);
    EXPECT_EQ(ReplayList_StepFilter(0, -1), 0);
    ReplayList_Reset();
    g_BtlCharaTable.order.clear();
}

TEST(ReplaySlots, ARememberedPlaceIsBroughtIntoAShorterView) {
    struct Case {
        ReplayListPlace before;
        int32_t count;
        ReplayListPlace after;
    };
    const Case cases[] = {
        {{0, 19, 12}, 20, {0, 19, 12}},
        {{0, 19, 12}, 5, {0, 4, 0}},
        {{0, 15, 10}, 12, {0, 11, 4}},
        {{0, 3, 0}, 0, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        ReplayListPlace place = c.before;
        ReplayList_ClampPlace(place, c.count);
        EXPECT_EQ(place.cursor, c.after.cursor) << c.count;
        EXPECT_EQ(place.firstRow, c.after.firstRow) << c.count;
    }
}

}  // namespace
