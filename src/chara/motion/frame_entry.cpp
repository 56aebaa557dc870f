/*
 * Runs a battle object's frame data in two passes. Chara_EnterFrame loads the records of a new
 * frame and applies draw priority, attack serial, counter-hit value, speeds and oscillators in
 * that order; Chara_FrameAttributes then works on the frame already loaded, clearing attack state
 * and tracking air time. Both write into the CHARA_DATA they are given, and the speeds and waves
 * set here are what Chara_Integrate later consumes. The gauge and display-name functions at the
 * end are separate queries that lean on the motion services table.
 */
#include "chara/motion/frame_entry.h"

#include <algorithm>
#include <cstring>

#include "chara/effects/draw_priority.h"
#include "chara/motion/chara_animation.h"
#include "chara/motion/motion_services.h"
#include "chara/motion/object_motion.h"
#include "chara/objects/battle_object.h"
#include "chara/objects/frame_attributes.h"
#include "chara/objects/object_pools.h"
#include "chara/objects/object_services.h"
#include "chara/objects/timed_slots.h"
#include "chara/state/battle_flow_state.h"
#include "chara/state/life_level.h"
#include "chara/timing/being_hit.h"
#include "shell/hook_call.h"

namespace {

constexpr int32_t kRoundDecided = 255;
constexpr int32_t kRateFull = 100;
constexpr int32_t kRateModeCharacter = 1;
constexpr int32_t kRateModeHalf = 3;
constexpr uint8_t kCounterHitNone = 3;
constexpr uint8_t kCrouchDirectionMax = 3;
constexpr int32_t kAirByteLast = int32_t(sizeof(CHARA_DATA::airBytes)) - 1;
constexpr int32_t kAirByteKept = kAirByteLast - 1;
constexpr int32_t kMoveNameKey = 0;
constexpr int32_t kActionNameKey = 1;

// Adding as unsigned makes an overflow wrap, where a signed overflow would be undefined: INT32_MAX
// + 1 gives INT32_MIN.
int32_t EntryWrapAdd(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }

// Movement kinds: the high nibble rules x, the low nibble y; 1 resets the
// axis before the frame's values are added.
constexpr uint8_t kAxisReset = 1;

// accelVector and extraAccel are left running, so a reset frame can still drift from those two.
void ResetAxisX(CHARA_DATA& object) {
    object.speed.x = object.speed.xAdd = 0;
    object.waveX = ObjWave{};
    object.speedLimitX = 0;
    object.pushVector.x = object.pushVector.xAdd = object.pushVector.lastX = 0;
}

void ResetAxisY(CHARA_DATA& object) {
    object.speed.y = object.speed.yAdd = 0;
    object.waveY = ObjWave{};
    object.pushVector.y = object.pushVector.yAdd = object.pushVector.lastY = 0;
}

void StartMovement(CHARA_DATA& object, const Kdx6AsRecord& as) {
    if (!as.vector) return;
    const Kdx6AsVector& v = *as.vector;
    // Frame data is written for muki 0; any other facing mirrors the x values. The y values are
    // never mirrored.
    const int32_t s = object.muki == 0 ? 1 : -1;
    const uint8_t xKind = v.kind >> 4;
    const uint8_t yKind = v.kind & 0xF;
    // The resets come before the additions, so kind 1 replaces the speed, a higher kind adds to it
    // and 0 leaves the axis alone. With kind 0x12, x starts afresh from values[0] while y gains
    // values[2] on top of its current speed.
    if (xKind == kAxisReset) ResetAxisX(object);
    if (yKind == kAxisReset) ResetAxisY(object);
    if (xKind != 0) {
        object.speed.x = EntryWrapAdd(object.speed.x, s * v.values[0]);
        object.speed.xAdd = EntryWrapAdd(object.speed.xAdd, s * v.values[1]);
        // Unlike the speeds, the limit is overwritten, and it carries the facing's sign because
        // ApplySpeedLimit compares it with a signed speed.
        object.speedLimitX = int16_t(s * FrameAttr_SpeedLimit(as));
    }
    if (yKind != 0) {
        object.speed.y = EntryWrapAdd(object.speed.y, v.values[2]);
        object.speed.yAdd = EntryWrapAdd(object.speed.yAdd, v.values[3]);
    }
}

void StartOscillators(CHARA_DATA& object, const Kdx6AsRecord& as) {
    if (!as.t0) return;
    const Kdx6AsT0Record& t = *as.t0;
    const int32_t s = object.muki == 0 ? 1 : -1;
    // One nibble switches both axes. An axis with amplitude or period 0 still stays at rest, as
    // ObjWave_Start returns early for it.
    const uint8_t active = t.byte >> 4;
    ObjWave_Start(object.waveX, active, s * t.words[0], t.words[1], t.floats[0]);
    ObjWave_Start(object.waveY, active, t.words[2], t.words[3], t.floats[1]);
}

// What a frame that allows a cancel clears of the last attack.
void ClearLastAttack(CHARA_DATA& object) {
    object.hitStatus = object.hitStatusLatest = 0;
    object.hitStatusByte = 0;
    object.wallCount = object.captureCount = 0;
    object.hitLimitCancel = 0;
    object.stateTimer = object.stateTimer2 = 0;
    object.dashCheck2 = 0;
    object.blastNg1 = 0;
    object.startCorrect[2] = object.startCorrect[3] = 0;
    object.stateBytes2[3] = 0;
    object.attackSerialTimer = object.attackSerialLen = object.attackSerialByte = 0;
    object.statusBytes[0] = 0;
    object.hpByte = 0;
    object.hitBytes[0] = 0;
    object.recoverMvFlags = 0;
    // What follows lives on the player or in the HUD, so other object types stop here.
    if (object.objectType != kObjectTypeFighter) return;
    if (PLAYER_DATA* owner = object.GetOwnerPlayer()) {
        std::memset(owner->comboLimitBits, 0, sizeof owner->comboLimitBits);
        owner->comboLimitLevel = -1;
        owner->vecHitFlags = 0;
    }
    // The side is range-checked before it is used for the query.
    if (object.side < kBtlSideCount && BtlSide_IsFreeOfHits(object.side))
        Hook_Call(CharaMotion_Services().updateLifePart, object);
    Chara_UpdatePinch(object, false);
}

// The product is taken in 64 bits so it can't overflow, and the division drops the fraction: 33 at
// 50 percent gives 16.
int32_t ScaleBy(int32_t amount, int32_t percent) { return int32_t(int64_t(amount) * percent / 100); }

// A gain rated by the fighter's limits and the character's gauge rate.
int32_t RateGain(CHARA_DATA& fighter, int32_t amount) {
    // A limit of 0 means no limit, not a gain of nothing. The two limits multiply, truncating each
    // time: 99 with both at 50 becomes 49, then 24.
    if (fighter.gauge.comboLimit != 0) amount = ScaleBy(amount, fighter.gauge.comboLimit);
    if (fighter.gauge.boundLimit != 0) amount = ScaleBy(amount, fighter.gauge.boundLimit);
    const CharaStatusData* status = fighter.GetStatusRecord();
    if (!status) return amount;
    const CharaMotionServices& services = CharaMotion_Services();
    const BtlGaugeRateOption option = Hook_Ask(services.gaugeRateOption, BtlGaugeRateOption{}, int32_t(fighter.side));
    const BtlGaugeRates rates = Hook_Ask(services.gaugeRates, BtlGaugeRates{}, *status);
    int32_t rate = kRateFull;
    // The fixed rate wins over any mode; a mode that matches neither branch keeps 100.
    if (option.fixedRate) {
        rate = rates.fixedRate;
    } else if (option.mode == kRateModeCharacter) {
        rate = rates.rate;
    } else if (option.mode == kRateModeHalf) {
        // Halves the distance from 100: a rate of 150 gives 125. The shift rounds down, so 75
        // gives -25 >> 1 = -13 and thus 87.
        rate = ((rates.rate - kRateFull) >> 1) + kRateFull;
    }
    return rate == kRateFull ? amount : ScaleBy(amount, rate);
}

}  // namespace

void Chara_EnterFrame(CHARA_DATA& object) {
    object.eventPending = 1;  // the event pass runs the new frame's events
    // The motion is validated before its records are loaded, and everything below reads those
    // records.
    Chara_ValidateMotion(object);
    Chara_LoadFrameRecords(object);
    if (object.posByte != 2) object.posByte = 1;
    const Kdx6FrameRecord* frame = object.frameRecord;
    if (frame && frame->display.priority != 0)
        Chara_SetDrawPrio(object, int32_t(frame->display.priority), 0);
    const Kdx6AsRecord* as = object.frameData;
    if (as) {
        // Length 0 means the frame starts no new attack, so the serial and hitStatus carry on from
        // the frame before.
        if (const uint8_t length = FrameAttr_AttackLength(*as)) {
            Chara_SetAttackSerial(object, length);
            if (!(FrameAttr_Flags(*as) & kFrameFlagKeepHitStatus)) object.hitStatus = 0;
        }
        Chara_RefreshCounterHit(object);
    }
    // The counter-hit refresh above has already read its slot by the time this event clears slots.
    Chara_ClearTimedSlots(object, kTimedEventFrameEntry);
    if (as) {
        StartMovement(object, *as);
        // Must follow StartMovement, whose axis reset would wipe a wave started earlier.
        StartOscillators(object, *as);
    }
    Hook_Call(CharaMotion_Services().recheckHitBoxes, object);
}

void Chara_FrameAttributes(CHARA_DATA& object) {
    if (!object.frameRecord) return;
    const int32_t kind = object.GetMoveKind();
    if (object.GetActiveSlotFlag()) ClearLastAttack(object);
    if (kind == kPostureAir) {
        // Holding a direction up to 3 at any airborne frame leaves a mark in the last air byte,
        // which stays until the object is grounded.
        const uint8_t direction = KeyState_Direction(object.keyState.current);
        if (direction <= kCrouchDirectionMax) object.airBytes[kAirByteLast] = 1;
        ++object.dashCheck;
    } else if (kind == kPostureStand || kind == kPostureCrouch) {
        // On the ground the air bytes are cleared except the next to last, which outlives the
        // landing. Postures other than these three touch neither the bytes nor dashCheck.
        for (int32_t i = 0; i <= kAirByteLast; ++i)
            if (i != kAirByteKept) object.airBytes[i] = 0;
        object.dashCheck = 0;
    }
}

int32_t Chara_FramePosture(const CHARA_DATA& object) {
    return object.frameData ? FrameAttr_Posture(*object.frameData) : kPostureStand;
}

int32_t Chara_FrameCancelLevel(const CHARA_DATA& object, int32_t which) {
    return object.frameData ? FrameAttr_CancelLevel(*object.frameData, which) : 0;
}

// The frame data test comes first, so without a frame even a running slot isn't copied.
void Chara_RefreshCounterHit(CHARA_DATA& object) {
    if (!object.frameData) return;
    if (object.counterHitFlag.Runs()) {
        object.counterHit = object.counterHitFlag.value;
        return;
    }
    const uint8_t value = FrameAttr_CounterHit(*object.frameData);
    if (value == 1 || value == 2) object.counterHit = value;
    if (value == kCounterHitNone) object.counterHit = 0;
}

int32_t Chara_AddGaugeValue(CHARA_DATA& object, int32_t amount, bool scaled) {
    if (g_BtlRoundFlow.finishFlag == kRoundDecided) return 0;
    // The rating uses the limits of the object's own player, while the change goes to whichever
    // fighter is active on that side.
    CHARA_DATA& fighter = *object.GetPlayerOrSelf();
    // Losses are never rated, even with `scaled` set.
    if (scaled && amount > 0) amount = RateGain(fighter, amount);
    CHARA_DATA* target = BtlSide_GetActiveFighter(fighter.side);
    if (!target || amount == 0) return amount;
    // The gauge takes a size and a direction, so -300 becomes 300 with kGaugeSubtract. INT32_MIN
    // has no positive counterpart and is capped at INT32_MAX.
    const int32_t size = amount > 0 ? amount : (amount == INT32_MIN ? INT32_MAX : -amount);
    const int32_t direction = amount > 0 ? kGaugeAdd : kGaugeSubtract;
    Hook_Ask(g_BtlObjectServices.gaugeChangeLife, 0, target->gauge, size, direction, 1);
    return amount;
}

int32_t Chara_GetMoveDisplayEntry(const CHARA_DATA& object) {
    const PLAYER_DATA* owner = object.GetOwnerPlayer();
    const auto find = CharaMotion_Services().moveDisplayValue;
    if (!owner || !owner->moveNameTable || !find) return 0;
    // A result of 0 counts as not found and falls through to the action's name under the other
    // key.
    if (const int32_t value = find(*owner->moveNameTable, object.move.mvName.c_str(), kMoveNameKey)) return value;
    const Kdx6Pattern* action = object.actionRecord;
    return action ? find(*owner->moveNameTable, action->name.c_str(), kActionNameKey) : 0;
}
