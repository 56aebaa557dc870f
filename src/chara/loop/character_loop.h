// The per-frame character loop: once per battle frame it rebuilds the update
// list, feeds input, and runs every live battle object's update (see
// object_update.h), then counts down the per-side and global timers.
#pragma once
#include <cstdint>

#include "script/move_table_classes.h"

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

// Tells the side's active fighter (every side's for -1) of a battle event
// through its script's "GeneralInterrupt"; `info.type` is the kind. Each
// fighter is called with the same record in turn, so what one script writes
// in it the next one sees. A side without a fighter in use is skipped.
void BtlChara_RaiseGeneralInterrupt(int32_t side, BtlMvFunc::MvInterruptInfo& info);
