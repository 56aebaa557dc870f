// The per-frame character loop: once per battle frame it rebuilds the update
// list, feeds input, and runs every live battle object's update (see
// object_update.h), then counts down the per-side and global timers.
#pragma once
#include <cstdint>

class PLAYER_DATA;

// Draw-priority kinds of sub-characters that draw just above or below their
// parent.
enum BtlLoopDrawPrioKind : uint16_t {
    kDrawPrioAboveParent = 23,
    kDrawPrioBelowParent = 24,
};

// The whole per-frame pass. Returns the new value of the last countdown of the
// pause and training tools.
int32_t BtlCharaUpdate_Loop();

// One frame of a player's reverse correction: the delay counts down first,
// then the correction decays, faster while it is small.
void ReverseCorrect_Step(PLAYER_DATA& player);
