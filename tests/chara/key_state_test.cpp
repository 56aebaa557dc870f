/*
 * Drives a key record whose words hold a stick direction in the top byte and buttons in the low 24
 * bits. The tests apply button, stick and mirror changes and check that a change to one part of a
 * word leaves the other part as it was.
 */
#include "chara/objects/key_state.h"

#include <gtest/gtest.h>

TEST(KeyState, ButtonEdgesGoToPressedAndReleasedWords) {
    KeyStateRecord record;
    record.current = 0x05000000 | 0x3;
    record.pressed = 0x02000000;
    record.released = 0xFF000000;
    // Buttons go from 0x3 to 0x6: new is 0x6 & ~0x3 = 0x4, let go is 0x3 & ~0x6 = 0x1. Bit 1 is
    // held, so neither edge word gets it.
    KeyState_SetButtons(record, 0xAB000000 | 0x6);  // bits above 24 are not buttons

    EXPECT_EQ(record.current, 0x05000006u);
    EXPECT_EQ(record.previous, 0x00000003u);
    EXPECT_EQ(record.pressed, 0x02000004u);   // bit 2 new, direction byte kept
    EXPECT_EQ(record.released, 0xFF000001u);  // bit 0 let go

    KeyState_SetButtons(record, 0x6);
    EXPECT_EQ(record.pressed, 0x02000000u);
    EXPECT_EQ(record.released, 0xFF000000u);
}

TEST(KeyState, StickChangesAreEdgesAndNoChangeIsMarked) {
    KeyStateRecord record;
    KeyState_SetButtons(record, 0x10);
    KeyState_SetStick(record, 6);
    EXPECT_EQ(KeyState_Direction(record.current), 6);
    EXPECT_EQ(KeyState_Direction(record.pressed), 6);
    EXPECT_EQ(KeyState_Direction(record.released), 0);
    EXPECT_EQ(record.current & kKeyButtonMask, 0x10u);

    // A repeated direction needs its own mark, because a released direction of 0 already tells of
    // a change that began at 0.
    KeyState_SetStick(record, 6);
    EXPECT_EQ(KeyState_Direction(record.pressed), kKeyDirectionUnchanged);
    EXPECT_EQ(KeyState_Direction(record.released), kKeyDirectionUnchanged);

    KeyState_SetStick(record, 3);
    EXPECT_EQ(KeyState_Direction(record.pressed), 3);
    EXPECT_EQ(KeyState_Direction(record.released), 6);
    EXPECT_EQ(record.pressed & kKeyButtonMask, 0x10u);
}

TEST(KeyState, MirrorTurnsDirectionsAndLeavesMarksAlone) {
    // Left and right swap: 1 with 3, 4 with 6, 7 with 9. 2 and 8 stay, and 5 turns into 0.
    const uint8_t expected[10] = {0, 3, 2, 1, 6, 0, 4, 9, 8, 7};
    for (uint8_t d = 0; d < 10; ++d) EXPECT_EQ(Direction_Mirror(d), expected[d]) << int(d);
    EXPECT_EQ(Direction_Mirror(10), 10);
    EXPECT_EQ(Direction_Mirror(255), 255);

    KeyStateRecord record;
    record.current = 0x07000005;
    record.previous = 0x01000000;  // the previous word is not turned
    record.pressed = 0xFF000001;
    record.released = 0x0C000000;
    KeyState_Mirror(record);
    EXPECT_EQ(record.current, 0x09000005u);
    EXPECT_EQ(record.previous, 0x01000000u);
    EXPECT_EQ(record.pressed, 0xFF000001u);
    EXPECT_EQ(record.released, 0x0C000000u);
}
