// The value classes of the move-table family: plain records that carry
// positions, vectors, rectangles and the move, hit, round and stage views in
// and out of the natives. Scripts construct them (all members 0), read and
// write every named member, and receive them by value. 16-bit members read
// back sign-extended, as scripts expect of them.
#pragma once
#include <cstdint>

#include "script/mv_status.h"

namespace sqbind {
class Table;
}

namespace BtlMvFunc {

struct CCharaVector {
    int32_t x = 0;
    int32_t y = 0;
    int32_t addx = 0;
    int32_t addy = 0;
};

struct CCharaPosition {
    int32_t x = 0;
    int32_t y = 0;
};

struct CCharaRect {
    int32_t sx = 0;
    int32_t sy = 0;
    int32_t ex = 0;
    int32_t ey = 0;
};

struct CCharaPoint4 {
    int32_t x0 = 0, y0 = 0;
    int32_t x1 = 0, y1 = 0;
    int32_t x2 = 0, y2 = 0;
    int32_t x3 = 0, y3 = 0;
};

// What hit resolution tells the impact callbacks ("AttackImpact",
// "DamageImpact") about a hit.
struct MvHitImpactInfo {
    int16_t type = 0;
    int16_t d_state = 0;
    int32_t atk_guard = 0;
    int16_t atk_throw = 0;
    int16_t def_guard = 0;
    int16_t tug_break = 0;
    int16_t armor_break = 0;
    int16_t counterhit = 0;
    int16_t counterhittmp = 0;
    int16_t vectortype = 0;
    int32_t flags = 0;  // the impact flag constants
};

// What hit resolution tells the hit-effect callbacks ("Mv_" + name).
struct MvHitEffectInfo {
    int32_t vectortype = 0;
};

// An interrupt the battle raises ("GeneralInterrupt"); `type` is one of the
// interrupt-type constants.
struct MvInterruptInfo {
    int32_t type = 0;
    int32_t Param0 = 0;
    int32_t Param1 = 0;
    int32_t Param2 = 0;
    int32_t Param3 = 0;
    int32_t Param4 = 0;
};

struct MvRoundStatus {
    int16_t isKo = 0;
    int16_t isMyKo = 0;
    int16_t isWinRound = 0;
    int16_t isLoseRound = 0;
    int16_t isExtraRound = 0;
    int16_t isFirstLoseRound = 0;
    int16_t Time = 0;
    int16_t TimeUpdate = 0;
    int16_t Round = 0;
    int16_t WinType = 0;
    int16_t CharaMoveMode = 0;
};

struct MvNetworkInfo {
    int16_t NetworkVsMode = 0;
    int16_t NetworkVsControlType = 0;
};

// Six words without script names; scripts ask them through methods.
struct MvStageStatus {
    int16_t words[6] = {};
};

}  // namespace BtlMvFunc

// The recovery status pair, bound under the script name "MvRecoverStatus".
struct CPcRecoverStatus {
    int32_t Type = 0;
    int32_t Stick = 0;
};

// Defines the thirteen classes on the table's VM, in their fixed order,
// and stores each in `table` under its script name.
void MoveTableClasses_Bind(sqbind::Table& table);
