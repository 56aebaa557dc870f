/*
 * Lets move scripts write and read timed slots on the object whose script is running. Most table
 * setters pass through SetSlotFrom, which checks for an object and a table, reads time and flag,
 * and leaves it to TimedSlot_Set whether the new value replaces a running one. Getters look at
 * whether a slot still runs before they trust its value, and some merge or replace it with data of
 * the current animation frame. The burst checks work together through a bit in the owner's player
 * values and a bit in the move codes. TimedStatusNatives_Bind ties the functions to their script
 * names.
 */
#include "chara/natives/timed_status_natives.h"

#include <algorithm>
#include <cstdint>

#include "chara/motion/fighter_queries.h"
#include "chara/motion/frame_entry.h"
#include "chara/moves/move_status_views.h"
#include "chara/natives/move_native_support.h"
#include "chara/natives/move_table_services.h"
#include "chara/objects/timed_slots.h"
#include "script/move_table_classes.h"
#include "script/slot_readers.h"
#include "shell/hook_call.h"
#include "sqbind/sqbind.h"

using BtlMvFunc::MvHitStatus;

namespace {

// Bounds the script's `type` in HitCheckSlot and has to agree with the length of hitCheckFlag,
// whose entries 0 and 1 ClearTimedStatus clears by index.
constexpr int32_t kHitCheckSlots = 2;
// "SetHitStop" mode that adds to the hit stop left.
constexpr int32_t kHitStopAdd = 2;
// Player value whose bit remembers the burst state of a reaction.
constexpr int32_t kBurstPlayerValue = 20;
// Kept in the owner's player value, so it outlasts one CheckBlast_BoundInit call; kBurstMoveCode
// goes into the object's own move codes instead.
constexpr int32_t kBurstBit = 0x100;
constexpr int32_t kBurstMoveCode = 0x800;
// Kinds of the invulnerability queries.
enum InvulnerabilityKind : int32_t {
    // A running slot replaces the frame's value outright, even when the slot holds 0.
    kInvSlotElseFrame = 0,
    kInvFrameOnly = 1,
    kInvSlotOnly = 2,
};

bool StatusParamsAreTable(const sqbind::Object& value) { return value.GetType() == OT_TABLE; }

// Sets a slot from the table's common fields with `value`; 1 when the
// object and table are there, else 0. `param` runs after a set.
template <typename Value, typename Param>
int32_t SetSlotFrom(const sqbind::Object& table, TimedSlot<Value> CHARA_DATA::*slot, int32_t value, Param&& param) {
    // No object or no table leaves before the time and flag are read, so a failed call changes no
    // slot.
    CHARA_DATA* object = BtlScript_CurrentObject();
    if (!object || !StatusParamsAreTable(table)) return 0;
    const TimedSlotArgs args = TimedSlotArgs_Read(table);
    // Value(value) narrows to the slot's own type: in a byte slot 300 is stored as 44 and -1 as
    // 255.
    if (TimedSlot_Set(object->*slot, Value(value), args.flag, args.time)) param(object->*slot);
    return 1;
}

// Run only after a successful set, so a running slot that was kept also keeps its parameter word.
template <typename Value>
void ParamZero(TimedSlot<Value>& slot) {
    slot.param = 0;
}
// Leaves the parameter word as TimedSlot_Set left it; SetVsSlot writes its own afterwards.
template <typename Value>
void ParamKept(TimedSlot<Value>&) {}

// The slots set from `val` with a parameter word of 0.
template <TimedFlagSlot CHARA_DATA::*Slot>
int32_t SetValFlag(sqbind::Object table) {
    // A missing `val` counts as 0. The short is then cut to the byte the slot holds.
    return SetSlotFrom(table, Slot, Sqrat_GetShortSlot(table, "val", 0), ParamZero<uint8_t>);
}

// Unlike the byte flags this slot holds 32 bits, so a negative `val` stays negative.
int32_t SetSousaiFlag(sqbind::Object table) {
    return SetSlotFrom(table, &CHARA_DATA::sousaiFlag, Sqrat_GetShortSlot(table, "val", 0), ParamZero<int32_t>);
}

// The versus values keep 8 bits and take `type` as their parameter, also
// when a running slot was kept.
template <TimedValueSlot CHARA_DATA::*Slot>
int32_t SetVsSlot(sqbind::Object table) {
    // The slot could hold 32 bits, but the cast comes first: 0x1FF is stored as 0xFF, and -1 as
    // 255.
    const int32_t result = SetSlotFrom(table, Slot, uint8_t(Sqrat_GetShortSlot(table, "val", 0)), ParamKept<int32_t>);
    // A result of 1 proves that there is a current object, so it is fetched again without a null
    // test. `type` keeps its low 16 bits.
    if (result) (BtlScript_CurrentObject()->*Slot).param = uint16_t(Sqrat_GetIntSlot(table, "type", 0));
    return result;
}

// The refresh follows the slot write because it has to see the new slot. It also runs when a
// running slot was kept, since the result is 1 then too.
int32_t SetCounterHitFlag(sqbind::Object table) {
    const int32_t result = SetValFlag<&CHARA_DATA::counterHitFlag>(table);
    if (result) Chara_RefreshCounterHit(*BtlScript_CurrentObject());
    return result;
}

int32_t SetMoveableFlag(sqbind::Object table) {
    // A missing `move` gives -1, which the byte slot stores as 255.
    const int32_t result =
        SetSlotFrom(table, &CHARA_DATA::moveableFlag, Sqrat_GetShortSlot(table, "move", -1), ParamKept<uint8_t>);
    // Drops a second period left by an earlier SetMoveableFlagEx, which would otherwise run on
    // beside the new single period. This happens even if moveableFlag itself was kept.
    if (result) BtlScript_CurrentObject()->moveableFlagB = {};
    return result;
}

// The second period starts with the first and lasts timeB frames longer.
int32_t SetMoveableFlagEx(sqbind::Object table) {
    CHARA_DATA* object = BtlScript_CurrentObject();
    if (!object || !StatusParamsAreTable(table)) return 0;
    const int32_t move = Sqrat_GetShortSlot(table, "move", -1);
    const int32_t timeA = Sqrat_GetIntSlot(table, "timeA", 0);
    const uint8_t flag = uint8_t(Sqrat_GetShortSlot(table, "flag", 0));
    TimedSlot_Set(object->moveableFlag, uint8_t(move), flag, timeA);
    // Added in 64 bits, because overflow of a signed 32-bit sum is undefined.
    const int64_t both = int64_t(timeA) + Sqrat_GetIntSlot(table, "timeB", 0);
    // The second slot holds the opposite of the first. With move 0, timeA 10 and timeB 5,
    // moveableFlag is set to 0 for 10 frames and moveableFlagB to 1 for 15; a move of 1 or the
    // default -1 puts 0 in the second slot.
    TimedSlot_Set(object->moveableFlagB, uint8_t(move == 0 ? 1 : 0), flag, int32_t(both));
    return 1;
}

int32_t SetAsFlag(sqbind::Object table) {
    return SetSlotFrom(table, &CHARA_DATA::asFlag, Sqrat_GetIntSlot(table, "as_flags", 0), ParamKept<int32_t>);
}

int32_t SetAsStatusFlag(sqbind::Object table) {
    const int32_t special = Sqrat_GetShortSlot(table, "special", 255);
    const int32_t normal = Sqrat_GetShortSlot(table, "normal", 255);
    // Packs two bytes into one 16-bit word, `special` on top: special 1 and normal 2 give 0x0102.
    // With both missing the word is 0xFFFF. `normal` is masked so that a negative or large number
    // can't spill into the upper byte.
    return SetSlotFrom(table, &CHARA_DATA::asStatusFlag, special * 256 + (normal & 0xFF), ParamKept<uint16_t>);
}

int32_t SetAsPosStatusFlag(sqbind::Object table) {
    return SetSlotFrom(table, &CHARA_DATA::asPosStatusFlag, Sqrat_GetIntSlot(table, "pos", 0), ParamKept<uint8_t>);
}

// GetAtkGuardFlag ORs this slot with the frame's own guard bits, so a script can add guard bits
// here but can't take the frame's away.
int32_t SetAtkGuardFlag(sqbind::Object table) {
    return SetSlotFrom(table, &CHARA_DATA::atkGuardFlag, Sqrat_GetIntSlot(table, "guard", 0), ParamKept<int32_t>);
}

int32_t SetChipDamStatus(sqbind::Object table) {
    const uint32_t type = uint32_t(Sqrat_GetIntSlot(table, "type", 0));
    const uint32_t value = uint32_t(Sqrat_GetIntSlot(table, "value", 0)) & 0xFFFF;
    // The type sits in the top byte and the value in the low 16 bits, with bits 16 to 23 left 0:
    // type 2 and value 0x12345 give 0x02002345. Unsigned arithmetic lets the high bits of a large
    // type fall off.
    return SetSlotFrom(table, &CHARA_DATA::chipDamStatus, int32_t((type << 24) + value), ParamKept<int32_t>);
}

// The catch slot reads its time as a signed 16-bit number; the catch and
// success flags are stored whatever the slot rule decided.
int32_t SetAtkCatchFlag(sqbind::Object table) {
    CHARA_DATA* object = BtlScript_CurrentObject();
    if (!object || !StatusParamsAreTable(table)) return 0;
    const uint8_t flag = uint8_t(Sqrat_GetShortSlot(table, "flag", 0));
    const int16_t time = Sqrat_GetShortSlot(table, "time", 0);
    // `kordex` is stored as 16 unsigned bits, but the getters read it back as signed, so a
    // script's -1 is held as 0xFFFF and comes back as -1.
    TimedSlot_Set(object->atkCatch, uint16_t(Sqrat_GetIntSlot(table, "kordex", 0)), flag, time);
    object->atkCatchFlags = Sqrat_GetIntSlot(table, "catch_flags", 0);
    object->atkCatchSuccess = Sqrat_GetIntSlot(table, "success_flags", 0);
    return 1;
}

// Gives null for a type outside 0 and 1; the callers turn that into an answer of 0 and touch
// nothing.
TimedValueSlot* HitCheckSlot(CHARA_DATA& object, int32_t type) {
    return type >= 0 && type < kHitCheckSlots ? &object.hitCheckFlag[type] : nullptr;
}

int32_t SetHitCheckFlag(sqbind::Object table) {
    CHARA_DATA* object = BtlScript_CurrentObject();
    if (!object || !StatusParamsAreTable(table)) return 0;
    TimedValueSlot* slot = HitCheckSlot(*object, Sqrat_GetIntSlot(table, "type", 0));
    if (!slot) return 0;
    const TimedSlotArgs args = TimedSlotArgs_Read(table);
    const int32_t add = Sqrat_GetIntSlot(table, "addval", 0);
    int32_t value = args.value;
    // A non-zero `addval` takes the place of `val`. On a running slot holding 1, addval 4 gives 5;
    // on a stopped slot it gives just 4, so old bits don't come back. The merged value still has
    // to pass the rule of TimedSlot_Set.
    if (add != 0) value = slot->Runs() ? (add | slot->value) : add;
    TimedSlot_Set(*slot, value, args.flag, args.time);
    return 1;
}

// The Runs test matters because a stopped slot can hold a non-zero value, for instance after
// AddHitCheckFlag.
int32_t RunningValue(const TimedValueSlot& slot) { return slot.Runs() ? slot.value : 0; }

int32_t GetHitCheckFlag(int32_t type) {
    return MoveNative_Read([type](CHARA_DATA& o) {
        const TimedValueSlot* slot = HitCheckSlot(o, type);
        return slot ? RunningValue(*slot) : 0;
    });
}

int32_t AddHitCheckFlag(int32_t type, int32_t bits) {
    return MoveNative_Read([type, bits](CHARA_DATA& o) {
        TimedValueSlot* slot = HitCheckSlot(o, type);
        if (!slot) return 0;
        // Bits are merged in whether or not the slot runs, and its time isn't changed: value 1
        // with bits 2 becomes 3. Zero or negative `bits` change nothing, which makes the call a
        // plain read. A stopped slot still answers 0.
        if (bits > 0) slot->value |= bits;
        return RunningValue(*slot);
    });
}

int32_t EraseHitCheckFlag(int32_t type, int32_t bits) {
    return MoveNative_Read([type, bits](CHARA_DATA& o) {
        TimedValueSlot* slot = HitCheckSlot(o, type);
        if (!slot) return 0;
        // Erasing needs a running slot without the keep-running option; 7 with bits 2 becomes 5. A
        // refused erase isn't reported as such, the caller just gets the unchanged value.
        if (slot->Runs() && slot->value != 0 && !(slot->option & kTimedSlotKeepRunning)) slot->value &= ~bits;
        return RunningValue(*slot);
    });
}

template <typename Value>
int32_t FlagWhileRuns(const TimedSlot<Value>& slot) {
    return slot.Runs() ? int32_t(slot.value) : 0;
}

template <TimedFlagSlot CHARA_DATA::*Slot>
int32_t GetRunningFlag() {
    return MoveNative_Read([](CHARA_DATA& o) { return FlagWhileRuns(o.*Slot); });
}

// Of the status only Count is used. A Count of 0 leaves the present hit stop alone instead of
// ending it, and any other Count replaces it, even a longer one.
void SetMvHitStatus(MvHitStatus* status) {
    CHARA_DATA* object = BtlScript_CurrentObject();
    if (object && status && status->Count != 0) Chara_SetHitStop(*object, status->Count, 0);
}

MvHitStatus GetMvHitStatus() {
    const CHARA_DATA* object = BtlScript_CurrentObject();
    return object ? Chara_GetMvHitStatus(*object) : MvHitStatus{};
}

MvHitStatus GetMvHitStatusBF() {
    const CHARA_DATA* object = BtlScript_CurrentObject();
    // Effects get an empty status rather than their owner's.
    if (!object || object->GetObjectKind() == kObjectKindEffect) return {};
    const PLAYER_DATA* owner = object->GetOwnerPlayer();
    return owner ? owner->mvStatusBF : MvHitStatus{};
}

// Clears hitStatus alone; hitStatusLatest keeps its value.
void ClearHitStatus() {
    MoveNative_Write([](CHARA_DATA& o) { o.hitStatus = 0; });
}

void SetHitStop(int32_t frames, int32_t mode) {
    MoveNative_Write([frames, mode](CHARA_DATA& o) {
        int64_t value = frames;
        if (mode == kHitStopAdd) value += o.hitStop;
        // The sum is made in 64 bits and capped before it narrows; Chara_SetHitStop then holds it
        // within 0 to 65535. In add mode 5 frames on 8 left give 13, and -3 on 8 gives 5.
        Chara_SetHitStop(o, int32_t(std::min<int64_t>(value, INT32_MAX)), 0);
    });
}

// A sub-character that passes its hit stop on answers its parent's.
int32_t GetHitStop() {
    return MoveNative_Read([](CHARA_DATA& o) {
        // Chara_SetHitStop zeroes the sub-character's own counter when it hands the stop to the
        // parent, so the own counter would read 0 here.
        if (o.IsSubChara() && (o.objectFlags & kObjFlag_PassHitStop) && o.parentLink) return int32_t(o.parentLink->hitStop);
        return int32_t(o.hitStop);
    });
}

int32_t GetAtkGuardFlag() {
    return MoveNative_Read([](CHARA_DATA& o) {
        // The frame's attack record may be absent and then counts as 0. Frame guard 1 with a
        // running slot of 4 answers 5.
        const int32_t frame = o.frameRecord && o.frameRecord->at ? int32_t(o.frameRecord->at->guard) : 0;
        return frame | RunningValue(o.atkGuardFlag);
    });
}

// Answers 1 while the slot runs with a position of 0 or more; a stored 0xFFFF reads as -1 and
// answers 0.
int32_t GetAtkCatchIsDone() {
    return MoveNative_Read([](CHARA_DATA& o) { return o.atkCatch.Runs() && int16_t(o.atkCatch.value) >= 0 ? 1 : 0; });
}

int32_t IsExistAtkCatchRect() {
    return MoveNative_Read([](CHARA_DATA& o) { return Hook_Ask(MoveTable_Services().checkCatchBox, 0, o); });
}

// A stopped slot and a stored position of 0 both answer 0; GetAtkCatchIsDone tells them apart.
int32_t GetAtkCatchKordexPos() {
    return MoveNative_Read([](CHARA_DATA& o) { return o.atkCatch.Runs() ? int32_t(int16_t(o.atkCatch.value)) : 0; });
}

CPcRecoverStatus GetRecoverStatus() {
    const CHARA_DATA* object = BtlScript_CurrentObject();
    if (!object) return {};
    const PairValue pair = object->GetPairValue();
    return {pair.a, pair.b};
}

int32_t CheckRecoverCommandTiming() {
    return MoveNative_Read([](CHARA_DATA& o) { return o.recoverTiming != 0 ? 1 : 0; });
}

int32_t UseSkill_Check(sqbind::Object table) {
    if (!StatusParamsAreTable(table)) return 0;
    const char* name = Sqrat_GetStringSlot(table, "name");
    return MoveNative_Read([name](CHARA_DATA& o) {
        const PLAYER_DATA* owner = o.GetOwnerPlayer();
        // The names belong to the owner player, so an object that isn't a fighter asks its
        // fighter's list. No owner or a null name answers 0.
        return owner && name ? owner->skillNames.Contains(name) : 0;
    });
}

int32_t HitPat_Check(sqbind::Object table) {
    if (!StatusParamsAreTable(table)) return 0;
    const int32_t num = Sqrat_GetIntSlot(table, "num", -1);
    return MoveNative_Read([num](CHARA_DATA& o) {
        // The sets searched are those of the owner of the object in lastHitLink, not of the
        // current object.
        const PLAYER_DATA* owner = o.lastHitLink ? o.lastHitLink->GetOwnerPlayer() : nullptr;
        if (!owner) return 0;
        if (num >= 0) return owner->skillPatSets.HasSet(uint32_t(num));
        // Reached when `num` is missing or negative: the query then goes by this object's current
        // action and animation serial instead of a set number.
        return owner->skillPatSets.HasSetWithOtherValue({uint32_t(o.anim.action), o.anim.serial});
    });
}

int32_t GetHitCheckMvFlag() {
    return MoveNative_Read([](CHARA_DATA& o) { return o.hitCheckMvFlag; });
}

// Reads the counterHit field, not the counterHitFlag slot that SetCounterHitFlag writes.
int32_t GetCounterHitFlag() {
    return MoveNative_Read([](CHARA_DATA& o) { return int32_t(o.counterHit); });
}

// With a frame value of 3 and a running slot of 0, kinds 0, 1 and 2 answer 0, 3 and 0; once the
// slot has stopped they answer 3, 3 and 0. An unknown kind answers 0.
template <TimedFlagSlot CHARA_DATA::*Slot, uint32_t Kdx6AsRecord::*Attribute>
int32_t GetInvulnerability(int32_t kind) {
    return MoveNative_Read([kind](CHARA_DATA& o) {
        const int32_t frame = o.frameData ? int32_t(o.frameData->*Attribute) : 0;
        const TimedFlagSlot& slot = o.*Slot;
        switch (kind) {
        case kInvSlotElseFrame:
            return slot.Runs() ? int32_t(slot.value) : frame;
        case kInvFrameOnly:
            return frame;
        case kInvSlotOnly:
            return FlagWhileRuns(slot);
        default:
            return 0;
        }
    });
}

bool StatusInReaction(const CHARA_DATA& object) { return object.boundPending.kind != kReactionNone; }

// The nearest enemy fighter's move refuses the burst.
bool EnemyRefusesBurst(const CHARA_DATA& object) {
    // Nearness is measured horizontally, and the move looked at is that of the enemy's owner
    // player. Without an enemy nothing is refused.
    const CHARA_DATA* enemy = Chara_FindNearestEnemy(object, kDistanceHorizontal, 0);
    const PLAYER_DATA* owner = enemy ? enemy->GetOwnerPlayer() : nullptr;
    return owner && owner->move.sparkDisableAttack != 0;
}

int32_t CheckBlast_IsNGStatus(sqbind::Object) {
    return MoveNative_Read([](CHARA_DATA& o) {
        // The order decides: blastNg1 refuses before anything else is asked.
        if (o.blastNg1) return 1;
        if (StatusInReaction(o)) {
            // Guarding during a reaction lifts the refusal, whatever either side's move says.
            if (o.guardStatus) return 0;
            const PLAYER_DATA* owner = o.GetOwnerPlayer();
            return (owner && owner->move.sparkDisableMove != 0) || EnemyRefusesBurst(o) ? 1 : 0;
        }
        // Outside a reaction the enemy's move counts only while this object has no active slot
        // flag.
        return o.GetActiveSlotFlag() == 0 && EnemyRefusesBurst(o) ? 1 : 0;
    });
}

int32_t CheckBlast_BoundInit(sqbind::Object) {
    CHARA_DATA* object = BtlScript_CurrentObject();
    if (!object) return 0;
    PLAYER_DATA* owner = object->GetOwnerPlayer();
    const bool refused = EnemyRefusesBurst(*object);
    if (refused) object->move.moveCodeEx[0] |= kBurstMoveCode;
    if (!StatusInReaction(*object) || object->boundPending.step != 0) {
        // Past the first step the stored bit brings the refusal back, so one found at step 0 still
        // holds when the enemy's move no longer refuses.
        if (owner && (owner->pp[kBurstPlayerValue] & kBurstBit)) object->move.moveCodeEx[0] |= kBurstMoveCode;
        return 1;
    }
    if (owner) {
        int32_t& value = owner->pp[kBurstPlayerValue];
        // Step 0 of a reaction records the answer for the later steps and also wipes an old one:
        // 0x103 without a refusal becomes 0x003. The other bits of the player value are kept.
        value = refused ? (value | kBurstBit) : (value & ~kBurstBit);
    }
    return 1;
}

int32_t DamageFlag_Func(int32_t bits, int32_t op) {
    return MoveNative_Read([bits, op](CHARA_DATA& o) { return Chara_DamageFlagOp(o, bits, op); });
}

// Tests only the enable bit; ClearTimedStatus zeroes statusMask and so makes this answer 0.
int32_t DamageFlag_IsBound(sqbind::Object) {
    return MoveNative_Read([](CHARA_DATA& o) { return (o.statusMask & kDamageFlagsEnabled) ? 1 : 0; });
}

void SetRecoverMvFlags(int32_t value) {
    MoveNative_Write([value](CHARA_DATA& o) { o.recoverMvFlags = value; });
}

int32_t GetRecoverMvFlags() {
    // The flags are stored for any object but read back only when isCpu of its player, or of the
    // object itself, is 1; otherwise the answer is 0.
    return MoveNative_Read([](CHARA_DATA& o) { return o.GetPlayerOrSelf()->isCpu == 1 ? o.recoverMvFlags : 0; });
}

}  // namespace

void TimedStatusNatives_Bind(sqbind::Table& table) {
    using C = CHARA_DATA;
    // Scripts call these by the given strings, so a changed name breaks them. SetValFlag and
    // GetRunningFlag are instantiated per slot, so another byte flag needs only its own line here.
    table.Func("SetMvHitStatus", SetMvHitStatus)
        .Func("GetMvHitStatus", GetMvHitStatus)
        .Func("GetMvHitStatusBF", GetMvHitStatusBF)
        .Func("ClearHitStatus", ClearHitStatus)
        .Func("SetHitStop", SetHitStop)
        .Func("GetHitStop", GetHitStop)
        .Func("SetMoveableFlag", SetMoveableFlag)
        .Func("SetMoveableFlagEx", SetMoveableFlagEx)
        .Func("SetAsFlag", SetAsFlag)
        .Func("SetAsStatusFlag", SetAsStatusFlag)
        .Func("SetAsPosStatusFlag", SetAsPosStatusFlag)
        .Func("SetAtkGuardFlag", SetAtkGuardFlag)
        .Func("GetAtkGuardFlag", GetAtkGuardFlag)
        .Func("SetChipDamStatus", SetChipDamStatus)
        .Func("SetAtkCatchFlag", SetAtkCatchFlag)
        .Func("GetAtkCatchIsDone", GetAtkCatchIsDone)
        .Func("IsExistAtkCatchRect", IsExistAtkCatchRect)
        .Func("GetAtkCatchKordexPos", GetAtkCatchKordexPos)
        .Func("SetSousaiFlag", SetSousaiFlag)
        .Func("GetRecoverStatus", GetRecoverStatus)
        .Func("CheckRecoverCommandTiming", CheckRecoverCommandTiming)
        .Func("UseSkill_Check", UseSkill_Check)
        .Func("HitPat_Check", HitPat_Check)
        .Func("SetHitCheckFlag", SetHitCheckFlag)
        .Func("GetHitCheckFlag", GetHitCheckFlag)
        .Func("AddHitCheckFlag", AddHitCheckFlag)
        .Func("EraseHitCheckFlag", EraseHitCheckFlag)
        .Func("GetHitCheckMvFlag", GetHitCheckMvFlag)
        .Func("SetNoHoseiFlag", SetValFlag<&C::noHoseiFlag>)
        .Func("SetNoUkemiTimeLimitFlag", SetValFlag<&C::noUkemiTimeLimitFlag>)
        .Func("SetSuperArmorFlag", SetValFlag<&C::superArmorFlag>)
        .Func("GetSuperArmorFlag", GetRunningFlag<&C::superArmorFlag>)
        .Func("SetVirtualGuardFlag", SetValFlag<&C::virtualGuardFlag>)
        .Func("SetKasanariValue", SetValFlag<&C::kasanariValue>)
        .Func("SetDrawAlpha", SetValFlag<&C::drawAlpha>)
        .Func("GetDrawAlpha", GetRunningFlag<&C::drawAlpha>)
        .Func("SetCaptureHitFlag", SetValFlag<&C::captureHitFlag>)
        .Func("GetNoHoseiHitFlag", GetRunningFlag<&C::noHoseiHitFlag>)
        .Func("SetNoHoseiHitFlag", SetValFlag<&C::noHoseiHitFlag>)
        .Func("SetAliveFlag", SetValFlag<&C::aliveFlag>)
        .Func("SetCounterHitFlag", SetCounterHitFlag)
        .Func("GetCounterHitFlag", GetCounterHitFlag)
        .Func("SetPartnerFlag", SetValFlag<&C::partnerFlag>)
        .Func("SetForceUkemiTimeLimitFlag", SetValFlag<&C::forceUkemiTimeLimitFlag>)
        .Func("SetVsValue", SetVsSlot<&C::vsValue>)
        .Func("SetVsAtkValue", SetVsSlot<&C::vsAtkValue>)
        .Func("SetVsDefValue", SetVsSlot<&C::vsDefValue>)
        .Func("SetInvAtkFlag", SetValFlag<&C::invAtkFlag>)
        .Func("SetInvDefFlag", SetValFlag<&C::invDefFlag>)
        .Func("GetInvAtkFlag", GetInvulnerability<&C::invAtkFlag, &Kdx6AsRecord::at>)
        .Func("GetInvDefFlag", GetInvulnerability<&C::invDefFlag, &Kdx6AsRecord::de>)
        .Func("CheckBlast_IsNGStatus", CheckBlast_IsNGStatus)
        .Func("CheckBlast_BoundInit", CheckBlast_BoundInit)
        .Func("DamageFlag_Func", DamageFlag_Func)
        .Func("DamageFlag_IsBound", DamageFlag_IsBound)
        .Func("SetRecoverMvFlags", SetRecoverMvFlags)
        .Func("GetRecoverMvFlags", GetRecoverMvFlags);
}
