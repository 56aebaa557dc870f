// The constants of "vConst": the flag bits that battle objects, hit
// resolution and pattern data use, under the names scripts know them by.
#include "script/battle_script_vm.h"

#include <cstdio>

namespace {

// Builds the list in three parts, in this order: the fixed table, the numbered hit-box flags and
// the four box kinds. Numbers repeat between prefixes (1 is both _Status_Air and
// _GuardFlag_Stand), so a value means something only within its own prefix. The _Status_ values
// count 0, 1, 2, whereas the _GuardFlag_ values are single bits that can be combined: Stand with
// Crouch is 1 | 4 = 5. The cast on 0x80000000u keeps the same 32 bits as a negative int32_t.
std::vector<BtlScriptConstant> MakeConstants() {
    std::vector<BtlScriptConstant> constants = {
        {"_Status_Stand", 0},
        {"_Status_Air", 1},
        {"_Status_Crouch", 2},
        {"_GuardFlag_Stand", 1},
        {"_GuardFlag_Air", 2},
        {"_GuardFlag_Crouch", 4},
        {"_GuardFlag_ShStand", 16},
        {"_GuardFlag_ShStand", 16},
        {"_GuardFlag_ShAir", 32},
        {"_GuardFlag_ShCrouch", 64},
        {"_GuardFlag_ShXStand", 0x80000},
        {"_GuardFlag_ShXAir", 0x100000},
        {"_GuardFlag_ShXCrouch", 0x200000},
        {"_GuardFlag_XStand", 0x100},
        {"_GuardFlag_XAir", 0x200},
        {"_GuardFlag_XCrouch", 0x400},
        {"_GuardFlag_XBound", 0x800},
        {"_GuardFlag_XGuard", 0x1000},
        {"_GuardFlag_XDown", 0x2000},
        {"_GuardFlag_XExceptGuard", 0x4000},
        {"_GuardFlag_XExceptDown", 0x8000},
        {"_GuardFlag_XRemoveBound", 0x10000},
        {"_GuardFlag_XRemoveDamage", 0x20000},
        {"_GuardFlag_XRemoveDamagePlus", 0x40000},
        {"_GuardFlag_XRemoveGuardBound", 0x400000},
        {"_ThrowType_IsDone", 1},
        {"_ThrowType_Kasanari", 2},
        {"_ThrowType_Center", 4},
        {"_ThrowType_HitNageMuteki", 8},
        {"_ThrowType_NoRecover", 16},
        {"_ThrowType_NoRecoverEx", 32},
        {"_ThrowType_TypeBlow", 64},
        {"_FrameFlagEx_ChakutiEnd", 1},
        {"_FrameFlagEx_LoopCheck", 2},
        {"_FrameFlagEx_JumpRel", 4},
        {"_FrameFlagEx_LEJumpRel", 8},
        {"_StatusFlag0_GuardS", 0x100},
        {"_StatusFlag0_GuardC", 0x200},
        {"_StatusFlag0_GuardA", 0x400},
        {"_StatusFlag1_ExCancel", 1},
        {"_StatusFlag1_JumpCancel", 4},
        {"_StatusFlag1_PhaseShift", 8},
        {"_StatusFlag1_GuardRev", int32_t(0x80000000u)},
        {"_StatusFlag1_HitEraseDisable", 16},
        {"_AtkFlag_HpCut", 1},
        {"_AtkFlag_NoKo", 2},
        {"_AtkFlag_ComboEnd", 4},
        {"_AtkFlag_ChgCounterVec", 0x10},
        {"_AtkFlag_NoHitPlus", 0x20},
        {"_AtkFlag_HitYure", 0x40},
        {"_AtkFlag_NoAirUkemi", 0x80},
        {"_AtkFlag_NoGroundUkemi", 0x100},
        {"_AtkFlag_TeamHit", 0x200},
        {"_AtkFlag_NoHitStop", 0x400},
        {"_AtkFlag_NoFirstAttack", 0x1000},
        {"_AtkFlag_ChgReflexHitVec", 0x4000},
        {"_AtkFlag_GuardStop", 0x10000},
        {"_AtkFlag_NoBoundCorrect", 0x20000},
        {"_AtkFlag_NoCounter", 0x40000},
        {"_AtkFlag_VectorSp", 0x80000},
        {"_AtkFlag_NoBoundCorrectPlus", 0x100000},
        {"_AtkFlag_NoPrio", 0x200000},
        {"_AtkFlag_NoWallUkemi", 0x800000},
        {"_AtkFlag_SwingPlus", 0x1000000},
        {"_AtkFlag_AttackStop", 0x2000000},
        {"_AtkFlag_ChgHitFlagVec", 0x4000000},
        {"_AtkFlag_TimeCorrect", 0x8000000},
        {"_AtkFlag_NoBurst", 0x20000000},
        {"_AtkFlag_ArmorBreak", 0x8000},
        {"_KordexFlag_Head", 1},
        {"_KordexFlag_Body", 2},
        {"_KordexFlag_Legs", 4},
        {"_KordexFlag_FireBall", 8},
        {"_KordexFlag_Throw", 16},
        {"_KordexFlag_Reverse", 0x40000000},
    };
    // The extra hit-box flags fill the bits from 0x20 up to 0x20000000.
    for (int n = 0; n <= 24; ++n) {
        // The longest name made here, _KordexFlag_FlagEx24, takes 20 characters and the
        // terminator, so it fits; snprintf would cut a longer one short.
        char name[32];
        // The number is padded to two digits, so a script has to write FlagEx03, not FlagEx3.
        std::snprintf(name, sizeof name, "_KordexFlag_FlagEx%02d", n);
        // Number n takes bit 5 + n: 0 gives 0x20, 3 gives 0x100 and 24 gives 0x20000000. The range
        // is closed at both ends, since _KordexFlag_Throw holds the bit below and
        // _KordexFlag_Reverse the bit above, so a 25 would collide with Reverse.
        constants.push_back({name, int32_t(0x20u << n)});
    }
    // These four are consecutive numbers, not bits, so they are to be compared and not combined: 1
    // | 2 would read as _Kdx6Kordex_Etc.
    constants.insert(constants.end(), {
                                          {"_Kdx6Kordex_Attack", 0},
                                          {"_Kdx6Kordex_Kasanari", 1},
                                          {"_Kdx6Kordex_Kurai", 2},
                                          {"_Kdx6Kordex_Etc", 3},
                                      });
    return constants;
}

}  // namespace

const std::vector<BtlScriptConstant>& BtlScriptVm_Constants() {
    // Built on the first call and kept until the program ends, so later calls return the same list
    // without rebuilding it and the reference stays valid. The language also makes this first
    // construction happen once even if two threads arrive together.
    static const std::vector<BtlScriptConstant> constants = MakeConstants();
    return constants;
}
