// The move status and hit status of a battle object as scripts read them,
// the copies a fighter keeps of the move it left, and the damage-flag word
// operation of the move-table natives.
#pragma once
#include <cstdint>

#include "script/mv_status.h"

class CHARA_DATA;
class PLAYER_DATA;

// The object's move counters, action and frame, its counter-hit and danger
// bits and what its current frame carries.
BtlMvFunc::MvStatus Chara_GetMvStatus(const CHARA_DATA& object);
// The object's hit status, from its hit-status word and timer.
BtlMvFunc::MvHitStatus Chara_GetMvHitStatus(const CHARA_DATA& object);
// At a move change: the owner keeps the object's move status and hit
// status of the move that ends, for the "before" natives.
void Player_KeepEndedMoveStatus(PLAYER_DATA& owner, const CHARA_DATA& object);

// Kinds of the damage-flag operation.
enum DamageFlagOp : int32_t {
    kDamageFlagSet = 0,
    kDamageFlagGet = 1,
    kDamageFlagAdd = 2,
    kDamageFlagClear = 3,
    kDamageFlagErase = 4,
    kDamageFlagCheck = 5,
};

// Bit 31 of the damage flags (`statusMask`): set while they are enabled.
constexpr uint32_t kDamageFlagsEnabled = 0x80000000u;

// Applies operation `kind` with `value` to the object's damage flags. While
// they are not enabled every kind answers 0 and changes nothing. Set, add,
// clear and erase answer the new word; check answers 1 when a bit of the
// value is set; get and unknown kinds answer the word.
int32_t Chara_DamageFlagOp(CHARA_DATA& object, int32_t value, int32_t kind);
