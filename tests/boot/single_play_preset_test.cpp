/*
 * Fills every selection slot with marker values, runs the preset for one play kind and side, and
 * reads the slots back to see which one was written.
 */
#include <gtest/gtest.h>

#include "chara/state/battle_flow_state.h"
#include "charaselect/select_lite.h"
#include "charaselect/select_records.h"

TEST(SinglePlayPreset, TheOtherSideOfASinglePlayGetsItsPresetCharacter) {
    struct Case {
        int32_t playKind;
        int32_t side;
        int32_t answer;
        int32_t presetSide;  // -1: no slot written
    };
    // Side 5 shows that a side other than 0 has slot 0 as its other side; with a play kind other
    // than single the answer is -1 and no slot may change.
    const Case cases[] = {
        {kPlayKindSingle, 0, 14, 1}, {kPlayKindSingle, 1, 14, 0}, {kPlayKindSingle, 5, 14, 0}, {1, 0, -1, -1},
        {3, 1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "play kind " << c.playKind << " side " << c.side);
        // The markers differ from the preset's color 0 and character 14, so a skipped write shows.
        for (BtlSelectSlot& slot : g_BtlSelectSlots) slot = BtlSelectSlot{0, 3, 2, 4};
        g_BtlModeInfo.playKind = c.playKind;
        g_BtlModeInfo.side = c.side;
        EXPECT_EQ(SinglePlay_PresetOtherSide(), c.answer);
        for (int32_t side = 0; side < kSelectSlotCount; ++side) {
            const BtlSelectSlot& slot = g_BtlSelectSlots[side];
            const bool preset = side == c.presetSide;
            EXPECT_EQ(slot.color, preset ? 0 : 3) << side;
            EXPECT_EQ(slot.chara, preset ? 14 : 2) << side;
            EXPECT_EQ(slot.option, 4) << side;
        }
    }
    g_BtlModeInfo = BtlModeInfo{};
}
