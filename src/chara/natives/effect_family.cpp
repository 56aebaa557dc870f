/*
 * Holds the battle VM's effect-object family together. Themed binders fill one script table, which
 * is published beside the family's named constants, while the services the natives rely on are
 * kept as a single stored copy that is replaced as a whole. Two helpers turn script values into
 * native data: one follows an object handle in a table slot to a live object, the other copies
 * integers out of an array. Registration needs an open VM and binds nothing without one.
 */
#include "chara/natives/effect_family.h"

#include "chara/natives/effect_native_args.h"
#include "script/slot_readers.h"
#include "script/squirrel_host.h"
#include "sqbind/sqbind.h"

namespace {

// Every entry starts as a null pointer, so a caller has to test an entry before calling through
// it.
EffectFamilyServices g_effectFamilyServices;

}  // namespace

// Replaces the whole table: an entry left null in the argument also clears the one installed
// earlier, so the services cannot be handed over in parts by several calls.
void EffectFamily_SetServices(const EffectFamilyServices& services) { g_effectFamilyServices = services; }

// Returns the stored table itself, not a copy, so a reference that is kept sees the entries of a
// later EffectFamily_SetServices.
const EffectFamilyServices& EffectFamily_Services() { return g_effectFamilyServices; }

const std::vector<BtlScriptConstant>& EffectFamily_Constants() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Several values have to agree with code elsewhere: the _ExistMode_ numbers with the
    // switch in SetExist, and the four processing flags, 1 + 2 + 4 + 8, with kProcFlagsMask 0xF.
    // _Exist_NoKordex, 0xF00, is the union of the four bits 0x100 to 0x800 listed after it.
    static const std::vector<BtlScriptConstant> constants = {
        // Object flags.
        {"_ObjFlags_EraseParentDamage", 0x1},
        {"_ObjFlags_ParentMove", 0x4},
        {"_ObjFlags_FromParentStop", 0x8},
        {"_ObjFlags_EraseParentPatChange", 0x20},
        {"_ObjFlags_NoGround", 0x40},
        {"_ObjFlags_ParentMuki", 0x1000},
        {"_ObjFlags_MukiXPosMove", 0x2000},
        {"_ObjFlags_PatChangeNoLanding", 0x4000},
        {"_ObjFlags_ToParentHitBack", 0x8000},
        {"_ObjFlags_RenderShadow", 0x10000},
        {"_ObjFlags_ToParentHitStatus", 0x40000},
        {"_ObjFlags_ToParentStop", 0x80000},
        {"_ObjFlags_NoRenderOrder", 0x100000},
        {"_ObjFlags_NoRenderBlackOut", 0x200000},
        {"_ObjFlags_MoveTimeStop", 0x400000},
        {"_ObjFlags_NoCamera", 0x800000},
        {"_ObjFlags_MoveTimeStopAll", 0x10000000},
        {"_ObjFlags_NoRender", 0x20000000},
        {"_ObjFlags_NoRenderOrderPlus", 0x40000000},
        // Processing flags.
        {"_ObjProcFlags_EraseParentNull", 1},
        {"_ObjProcFlags_EraseChangeParentMv", 2},
        {"_ObjProcFlag_UnEraseDamageEx", 4},
        {"_ObjProcFlag_EraseParentDelete", 8},
        // Effect classes.
        {"_ObjType_FireBall", 2},
        {"_ObjType_Blade", 3},
        // Existence flags and modes.
        {"_Exist_NoCamera", 1},
        {"_Exist_NoWall", 2},
        {"_Exist_NoKordex", 0xF00},
        {"_Exist_NoKasanariKordex", 0x100},
        {"_Exist_NoKuraiKordex", 0x200},
        {"_Exist_NoAttackKordex", 0x400},
        {"_Exist_NoEtcKordex", 0x800},
        {"_ExistMode_Set", 0},
        {"_ExistMode_Add", 1},
        {"_ExistMode_Erase", 2},
        {"_ExistMode_Reverse", 3},
        // Box types.
        {"_Kordex_Kasanari", 0},
        {"_Kordex_Kurai", 1},
        {"_Kordex_Etc", 2},
        {"_Kordex_Attack", 3},
        // Check targets.
        {"_HC_EnemyPc", 1},
        {"_HC_EnemyObj", 2},
        {"_HC_FavourPc", 4},
        {"_HC_FavourObj", 8},
        {"_HC_WithoutNoKordexFlagObj", 16},
        // Camera update.
        {"_CamUpdateFlag_NoX", 1},
        {"_CamUpdateFlag_NoY", 2},
        // Box error and box query flags.
        {"_Kordex_Error", kSlotAbsent},
        {"_KordexFlag_Tool", 1},
        {"_KordexFlag_Offset", 2},
        {"_KordexFlag_NoMukiChange", 4},
        // Special-gauge amounts.
        {"_SpGauge_UseAll", -1},
        {"_SpGauge_UseBuffer", -2},
        // Position queries.
        {"_GetPos_TrueCamera", 1},
        {"_GetPos_ViewCamera", 2},
        {"_GetPos_DispCamera", 4},
        {"_GetPos_Offset", 256},
        {"_GetPos_TypeWall", 512},
        {"_GetPos_TypeScreen", 1024},
        {"_GetPos_NoMuki", 2048},
        {"_GetPos_ToolOffset", 4096},
        // Special-gauge modes.
        {"_SpGaugeMode_Normal", 0},
        {"_SpGaugeMode_Liberate", 1},
        {"_SpGaugeMode_OverLiberate", 2},
        // Throw release flags.
        {"_ThrowRelease_NoGroundRecover", 16},
        {"_ThrowRelease_NoWallRecover", 32},
        {"_ThrowRelease_NoAttackHit", 64},
        {"_ThrowRelease_ReverseVec", 2},
        {"_ThrowRelease_NoVec", 1},
        {"_ThrowRelease_NoVecTimeHosei", 0x10000},
        {"_ThrowRelease_NoBurst", 0x4000},
        // Skill counts.
        {"_SkillCount_Assult", 0},
        {"_SkillCount_PhaseShift", 1},
        {"_SkillCount_MantleOff", 2},
        {"_SkillCount_Sp", 3},
        {"_SkillCount_SpEx", 4},
        {"_SkillCount_SpULT", 5},
        {"_SkillCount_SpULTX", 6},
        {"_SkillCount_Throw", 7},
        {"_SkillCount_ThrowRecover", 8},
        // Guard flags, for the scripts' own use.
        {"_GuardFlag_GuardStand", 1},
        {"_GuardFlag_GuardAir", 2},
        {"_GuardFlag_GuardCrouch", 4},
        {"_GuardFlag_ShieldStand", 16},
        {"_GuardFlag_ShieldAir", 32},
        {"_GuardFlag_ShieldCrouch", 64},
        {"_GuardFlag_ShieldXStand", 0x80000},
        {"_GuardFlag_ShieldXAir", 0x100000},
        {"_GuardFlag_ShieldXCrouch", 0x200000},
        {"_GuardFlag_ThroughStand", 256},
        {"_GuardFlag_ThroughAir", 512},
        {"_GuardFlag_ThroughCrouch", 1024},
        {"_GuardFlag_ThroughBound", 2048},
        {"_GuardFlag_ThroughGuardBound", 4096},
        {"_GuardFlag_ThroughDownBound", 8192},
        {"_GuardFlag_ThroughExceptBound", 0x4000},
        {"_GuardFlag_ThroughExceptDownBound", 0x8000},
        {"_GuardFlag_ThroughRemoveBound", 0x10000},
        {"_GuardFlag_ThroughRemoveDamage", 0x20000},
        {"_GuardFlag_ThroughRemoveDamagePlus", 0x40000},
        {"_GuardFlag_ThroughRemoveGuardBound", 0x400000},
        // Data types.
        {"_DataType_Me", 0},
        {"_DataType_Player", 1},
        {"_DataType_Parent", 2},
        // KO modes.
        {"_KOMode_ToEndWait", 208},
        {"_KOMode_ToEndWait_Fade", 209},
        // Liberate types.
        {"_LiberateType_Normal", 0},
        {"_LiberateType_Max", 1},
        {"_LiberateType_Combo", 2},
    };
    return constants;
}

// Gives null for a slot that holds no instance, for an unset handle and for a handle whose object
// is gone, so callers need only one null test.
CHARA_DATA* EffSlotTarget(const sqbind::Object& table, const char* name) {
    const BtlSqCoreFunc::CCharaData* handle = EffInstance<BtlSqCoreFunc::CCharaData>(table.GetSlot(name));
    // IsDone only records that the handle named an object when it was made. The object may have
    // been freed since, which is why the reference is still resolved here on each call.
    return handle && handle->IsDone ? BtlObjRef_Resolve(handle->ref) : nullptr;
}

// True means only that the value was an array, not that anything was stored. Callers therefore
// fill `out` with defaults first: with {0, 0, 0} and the array [10, 60], ReadTimes ends up with
// 10, 60, 0.
bool EffReadIntArray(const sqbind::Object& value, int32_t* out, int32_t count) {
    if (value.GetType() != OT_ARRAY) return false;
    SQ_ObjectArray array(value);
    const int32_t length = array.Length();
    // Both bounds matter: `count` protects the caller's buffer from a longer array, and `length`
    // ends the loop early for a shorter one.
    for (int32_t i = 0; i < count && i < length; ++i) {
        sqbind::Object element;
        if (!array.GetAt(element, i)) continue;
        // Floats are skipped, not rounded, and later elements keep their positions: [10, 2.5, 30]
        // writes entries 0 and 2 and leaves entry 1 alone.
        if (element.GetType() == OT_INTEGER) out[i] = int32_t(element.ToInt());
    }
    return true;
}

// Returns nothing, so a caller is not told when a missing VM left the family unregistered.
void EffectFamily_Register(CSquirrel& host) {
    HSQUIRRELVM v = host.GetVM();
    if (!v) return;
    sqbind::Table table(v);
    EffectRandomNatives_Bind(table);
    EffectObjectNatives_Bind(table);
    ThrowNatives_Bind(table);
    BoxCheckNatives_Bind(table);
    PointStatusNatives_Bind(table);
    CameraStopNatives_Bind(table);
    GaugeNatives_Bind(table);
    ColourNatives_Bind(table);
    CutInNatives_Bind(table);
    OverlayNatives_Bind(table);
    HudNatives_Bind(table);
    sqbind::RootTable root(v);
    root.Bind("BMvEff", table);
    // Squirrel replaces constant names with their values while it compiles, so a script that uses
    // the bare names has to be compiled after this has run.
    sqbind::ConstTable constants(v);
    for (const BtlScriptConstant& constant : EffectFamily_Constants())
        constants.Const(constant.name.c_str(), constant.value);
    // Makes the constant table readable at run time as well. It is the VM's shared table, so
    // constants added by other families show up under this name too.
    root.Bind("BMvConst", constants);
}
