// The small questions the battle, the online screens and the room processes
// ask about the room: whether its state is a battle one, whether this
// machine plays the role the special sub-kinds test, whether the room is
// busy. They read the room values the room's state machines keep.
#pragma once
#include <cstdint>

struct NetRoomValues {
    int32_t state = -2;     // the room state word: -2 after a reset, -1 and 0-27
    int32_t subKind = -1;   // -1 to 3 (kinds 109 and 110); 2 and 3 are the special ones
    int32_t role = 0;       // 0 or 1, set by the online menu's entry
    uint8_t flagByte = 0;   // the room flag byte
    uint8_t entryOffer = 0; // an entry offer to the two players is open
    int32_t battlePhase = 0;  // 0 while no room battle is under way
};

// In the battle states (6-20, 26, 27): role 1 with the flag byte set or a
// special sub-kind.
bool NetMode_HasRoleOne(const NetRoomValues& values);
// In the battle states: a special sub-kind, unless the flag byte is set
// for role 1.
bool NetMode_HasSubKindTwoThree(const NetRoomValues& values);
// The sub-kind plus 1 (0-4): true for 2, 3 and 4.
bool NetRoom_SubKindAboveZero(int32_t subKindPlusOne);
// A room battle under way, a busy room sub-menu, a special sub-kind or an
// open entry offer.
bool NetRoom_IsBusy(const NetRoomValues& values, bool subMenuBusy);
