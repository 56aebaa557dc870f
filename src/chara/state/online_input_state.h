// The inputs an online match supplies to the battle: the network session
// writes each side's received direction byte and 12 button bits every frame.
// The network subsystem owns the record; this header gives the fields the
// character loop reads.
#pragma once
#include <cstdint>

#include "chara/state/battle_side_record.h"

struct BtlOnlineInputState {
    int32_t active = 0;  // nonzero while the online match supplies the inputs
    uint8_t dir[kBtlSideCount] = {};
    uint16_t buttons[kBtlSideCount] = {};  // bit n for button n, 12 bits
};
extern BtlOnlineInputState g_BtlOnlineInputState;
