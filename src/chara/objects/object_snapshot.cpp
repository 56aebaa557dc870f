#include "chara/objects/object_snapshot.h"

#include <algorithm>
#include <tuple>
#include <type_traits>
#include <utility>

#include "chara/motion/chara_animation.h"
#include "chara/objects/object_snapshot_archive.h"
#include "script/move_request_snapshot.h"
#include "sprite/chara_data_set.h"

namespace {

// Beside each visit of fields that Within takes as one run: the most it
// writes, its presence byte and its fields at the most a field takes.
constexpr size_t kSnapFields = kSnapFieldMaxBytes;

// Timed slot: present while its time is not 0.
constexpr size_t kSlotMaxBytes = 1 + 4 * kSnapFields;
template <typename Ar, typename Slot>
void VisitSlot(Ar& ar, Slot& slot) {
    if (!ar.Present(slot.time != 0)) {
        if constexpr (Ar::kReading) slot = {};
        return;
    }
    ar.Fields(slot.value, slot.param, slot.option, slot.time);
}

// Vector: present while any of its first four words is not 0.
constexpr size_t kVectorMaxBytes = 1 + 6 * kSnapFields;
template <typename Ar, typename Vector>
void VisitVector(Ar& ar, Vector& v) {
    if (!ar.Present(v.x || v.xAdd || v.y || v.yAdd)) {
        if constexpr (Ar::kReading) v = {};
        return;
    }
    ar.Fields(v.x, v.xAdd, v.y, v.yAdd, v.lastX, v.lastY);
}

// Oscillator: its active byte doubles as the presence byte.
constexpr size_t kWaveMaxBytes = 1 + 4 * kSnapFields;
template <typename Ar, typename Wave>
void VisitWave(Ar& ar, Wave& wave) {
    if (!ar.Present(wave.active != 0)) {
        if constexpr (Ar::kReading) wave = {};
        return;
    }
    if constexpr (Ar::kReading) wave.active = 1;
    ar.Fields(wave.amplitude, wave.phase, wave.period, wave.lastDelta);
}

constexpr size_t kReactionMaxBytes = 13 * kSnapFields;
template <typename Ar, typename Reaction>
void VisitReaction(Ar& ar, Reaction& r) {
    ar.Fields(r.active, r.framesLeft, r.stepFrames, r.framesInStep, r.framesInReaction, r.kind, r.vectorSet, r.step,
              r.motion, r.guardReaction, r.endMark, r.flip, r.hitFlags);
}

constexpr size_t kKeyStateMaxBytes = 4 * kSnapFields;
template <typename Ar, typename Key>
void VisitKeyState(Ar& ar, Key& key) {
    ar.Fields(key.current, key.previous, key.pressed, key.released);
}

constexpr size_t kRectMaxBytes = 4 * kSnapFields;
template <typename Ar, typename Rect>
void VisitRect(Ar& ar, Rect& rect) {
    ar.Fields(rect.left, rect.top, rect.right, rect.bottom);
}

// Eight fields and the links.
template <typename Anim>
constexpr size_t kAnimMaxBytes = (8 + std::extent_v<decltype(Anim::links)>) * kSnapFields;
template <typename Ar, typename Anim>
void VisitAnim(Ar& ar, Anim& a) {
    ar.Fields(a.action, a.frame);
    ar.Ints(a.links);
    ar.Fields(a.frameTime, a.holdTime, a.serial, a.scale, a.accumulator, a.loopCounter);
}

// Eight fields and the parameters.
template <typename Gauge>
constexpr size_t kGaugeMaxBytes = (8 + std::extent_v<decltype(Gauge::params)>) * kSnapFields;
template <typename Ar, typename Gauge>
void VisitGauge(Ar& ar, Gauge& g) {
    ar.Int(g.maximum);
    ar.Ints(g.params);
    ar.Fields(g.comboLimit, g.comboLimitTime, g.boundLimit, g.boundLimitTime, g.boundLimitLatch, g.comboLatch,
              g.comboLatchCount);
}

// The data set is named by the first fighter slot (or the standalone
// fighter) that holds the same one: data sets belong to the loaded
// characters, not to the pools.
BtlObjHandle DataSetHandle(const CCharaDataSet* dataSet) {
    if (!dataSet) return kBtlObjHandleNone;
    for (BtlObjHandle handle = 1; handle <= kBtlObjHandleStandalone; ++handle)
        if (static_cast<PLAYER_DATA*>(BtlObj_FromHandle(handle))->dataSet == dataSet) return handle;
    return kBtlObjHandleNone;
}

// A data set of the process-wide table is named by its table index, past
// the handles: it then reads back to the same set whatever the objects hold
// at the time, also when a refused load left an object's set behind.
constexpr uint32_t kDataSetTableWord = 0x100;

template <typename Ar, typename Object>
void VisitDataSet(Ar& ar, Object& o) {
    uint32_t word = 0;
    if constexpr (!Ar::kReading) {
        const int index = CharaDataSetTable_IndexOf(o.dataSet);
        word = index >= 0 ? kDataSetTableWord + uint32_t(index) : DataSetHandle(o.dataSet);
    }
    ar.Int(word);
    if constexpr (Ar::kReading) {
        if (ar.Failed()) return;
        if (word >= kDataSetTableWord) {
            CCharaDataSet* set = CharaDataSetTable_Get(int(word - kDataSetTableWord));
            if (!set) return ar.Fail();
            o.dataSet = set;
            return;
        }
        if (word > kBtlObjHandleStandalone) return ar.Fail();
        o.dataSet = word ? static_cast<PLAYER_DATA*>(BtlObj_FromHandle(word))->dataSet : nullptr;
    }
}

// Answers whether the object held its pattern records (for a reader: when
// the block was written).
template <typename Ar, typename Object>
bool VisitFixedPart(Ar& ar, Object& o) {
    ar.Fields(o.playerNo, o.charaNo, o.isCpu, o.playerNoCopy, o.colorNo, o.controlType, o.setupByte, o.drawType,
              o.hasAttackBox, o.hasHurtBox);
    ar.Fields(o.posX, o.posY, o.posZ, o.originX, o.originY);
    ar.Fields(o.posByte, o.tobiEndFlag, o.hp, o.hpMax, o.hpRecover, o.pinchFlag, o.hpByte, o.cameraShiftX,
              o.cameraShiftY, o.lastPushX, o.speedLimitX, o.hitStatus, o.hitStatusTimer, o.hitStatusLatest, o.drawPrio,
              o.drawPrioKind, o.drawOrder, o.commandDelayMode, o.commandDelay, o.delayByte, o.hitStop, o.hitStopByte);
    ar.Fields(o.moveAllowed, o.blastNg1, o.guardStatus, o.hitByte3, o.guardSp, o.guardSpSuccess, o.vguardTime,
              o.pendingHitStop, o.outOfPlay, o.wallCount, o.captureCount, o.hitLimitCancel, o.firstHitLatch,
              o.convertCount, o.hitByte14, o.attackSerialTimer, o.attackSerialLen, o.attackSerialByte);
    ar.Int(o.attackSerial);
    // Every block carries the global counter; after a whole load it holds
    // the value of the last block read, the value at the time of saving.
    ar.Fields(g_BtlAttackSerialCounter, o.skillLv, o.counterHit);
    ar.Ints(o.statusBytes);
    ar.Ints(o.mutekiTimers);
    ar.Fields(o.dashCheck, o.dashCheck2, o.stateByte, o.stateTimer, o.stateTimer2);
    ar.Ints(o.stateBytes2);
    ar.Fields(o.ukemiTime, o.ukemiTime2, o.recoverTiming);
    ar.Ints(o.recoverBytes);
    ar.Fields(o.hoseiMin, o.hoseiBaseMin);
    ar.Ints(o.hitBytes);
    for (size_t i = 0; i < std::size(o.lp); ++i) {
        ar.Fields(o.lp[i], o.lpEx[i]);
    }
    ar.Ints(o.startCorrect);
    Snap_Link(ar, o.lastDamageLink);
    Snap_Link(ar, o.lastCatchLink);
    Snap_Link(ar, o.lastHitLink);
    Snap_Link(ar, o.captureLink);
    ar.Int(o.jointFlag);
    Snap_Link(ar, o.playerLink);
    Snap_Link(ar, o.parentLink);
    Snap_Link(ar, o.rootLink);
    ar.Fields(o.rootFlag, o.stopTimeId, o.side, o.sideByte, o.teamId, o.tugLimit, o.hitStopFlag, o.rotCenterX,
              o.rotCenterY, o.angle);
    ar.Float(o.scaleX);
    ar.Float(o.scaleY);
    ar.Fields(o.muki, o.mukiNext, o.mukiLast, o.turnDelay, o.landedFlag, o.landRecoverFlag, o.guardPlusFlag);
    // The pattern records are rebuilt from the animation cursor after a
    // load; their words only say whether the object held them, since an
    // object that has not entered its first frame yet holds none.
    uint32_t heldRecords[3] = {o.actionRecord != nullptr, o.frameRecord != nullptr, o.frameData != nullptr};
    ar.Ints(heldRecords);
    Snap_Link(ar, o.ownerPlayer);
    VisitDataSet(ar, o);
    ar.Int(o.frameCounter);
    ar.Ints(o.airBytes);
    ar.Fields(o.animStepCount, o.updateCallCount);
    ar.Ints(o.stateWords);
    ar.Ints(o.attrBytes);
    ar.Fields(o.hitCheckMvFlag, o.tutoMvFlag, o.recoverMvFlags, o.otherPalette, o.paletteSlot, o.pairWord,
              o.extendedEffectDrawing, o.objectType, o.effectClass);
    ar.Int(o.captureState);
    for (uint32_t held : heldRecords)
        if (held > 1) ar.Fail();
    return heldRecords[0] || heldRecords[1] || heldRecords[2];
}

// The timed slots in block order.
template <typename Object>
auto TimedSlots(Object& o) {
    return std::tuple{&o.moveableFlag, &o.hitCheckFlag[0], &o.moveableFlagB, &o.hitCheckFlag[1], &o.asPosStatusFlag,
                      &o.captureHitFlag, &o.noHoseiFlag, &o.noHoseiHitFlag, &o.noUkemiTimeLimitFlag,
                      &o.hpSourceDamMode, &o.virtualGuardFlag, &o.aliveFlag, &o.counterHitFlag, &o.partnerFlag,
                      &o.forceUkemiTimeLimitFlag, &o.superArmorFlag, &o.kasanariValue, &o.drawAlpha, &o.invAtkFlag,
                      &o.invDefFlag, &o.sousaiFlag, &o.asStatusFlag, &o.vsValue, &o.vsAtkValue, &o.vsDefValue,
                      &o.asFlag, &o.atkGuardFlag, &o.chipDamStatus};
}
constexpr size_t kTimedSlotsMaxBytes =
    std::tuple_size_v<decltype(TimedSlots(std::declval<CHARA_DATA&>()))> * kSlotMaxBytes;

template <typename Ar, typename Object>
void VisitTimedSlots(Ar& ar, Object& o) {
    std::apply([&ar](auto*... slot) { (VisitSlot(ar, *slot), ...); }, TimedSlots(o));
}

// The objects this one created: a value word, then the count and a handle
// for each (empty entries as 0).
template <typename Ar, typename Object>
void VisitMyObjects(Ar& ar, Object& o) {
    ar.Int(o.myObjectCount);
    size_t count = o.myObjects.size();
    ar.Count(count, 4);
    if constexpr (Ar::kReading) o.myObjects.resize(count);
    for (auto& entry : o.myObjects) Snap_Link(ar, entry);
}

// What hit resolution keeps on an attacking object between frames
// (hit_detection.h): eleven fields, a link and four slots.
constexpr size_t kEffectHitStateMaxBytes = 11 * kSnapFields + 4 * kSlotMaxBytes;
template <typename Ar, typename Object>
void VisitEffectHitState(Ar& ar, Object& o) {
    ar.Fields(o.armedSerial, o.remainingHits, o.remainingHitsStart, o.meterCharges, o.hitCount, o.hitThisFrame,
              o.catchResult);
    Snap_Link(ar, o.linkedTarget);
    VisitSlot(ar, o.attributeMask);
    VisitSlot(ar, o.catchMask);
    VisitSlot(ar, o.hitConditionOverride);
    VisitSlot(ar, o.pushWeight);
    ar.Fields(o.reactionSecond, o.guardMode, o.guardLock);
}

// The variable part up to the move requests: the bound reactions, the move,
// the vectors, three flag words, the timed slots, four hit words, the
// contacts (a link, a value and a rectangle each) and the hit position.
template <typename Object>
constexpr size_t kMotionRunMaxBytes = 2 * kReactionMaxBytes + 2 * kSnapFields + 5 * kVectorMaxBytes + 3 * kSnapFields +
                                      kTimedSlotsMaxBytes + 4 * kSnapFields +
                                      std::extent_v<decltype(Object::contacts)> * (2 * kSnapFields + kRectMaxBytes) +
                                      2 * kSnapFields;
template <typename Ar, typename Object>
void VisitMotionRun(Ar& ar, Object& o) {
    VisitReaction(ar, o.boundPending);
    VisitReaction(ar, o.boundNext);
    ar.Fields(o.moveX, o.moveY);
    for (auto* vector : {&o.speed, &o.pushVector, &o.accelVector, &o.extraVector, &o.extraAccel})
        VisitVector(ar, *vector);
    ar.Fields(o.objectFlags, o.procFlags, o.existFlags);
    VisitTimedSlots(ar, o);
    ar.Fields(o.hitStatusByte, o.layerMask, o.statusMask, o.contactCount);
    for (auto& contact : o.contacts) {
        Snap_Link(ar, contact.object);
        ar.Int(contact.value);
        VisitRect(ar, contact.rect);
    }
    ar.Fields(o.hitPosX, o.hitPosY);
}

// The animation cursor, the gauge and ten colour words.
template <typename Object>
constexpr size_t kLookRunMaxBytes =
    kAnimMaxBytes<decltype(Object::anim)> + kGaugeMaxBytes<decltype(Object::gauge)> + 10 * kSnapFields;
template <typename Ar, typename Object>
void VisitLookRun(Ar& ar, Object& o) {
    VisitAnim(ar, o.anim);
    VisitGauge(ar, o.gauge);
    ar.Fields(o.flashColor, o.flashTime, o.flashTime2, o.flashInTime, o.flashType, o.tintColor, o.tintTime, o.tintTime2,
              o.tintInTime, o.tintType);
}

// The rest of the block: the key states, the catch words and slot, the
// oscillators, six words, the jump parameters, six more, the hit scaling
// slot and an effect object's hit state.
template <typename Object>
constexpr size_t kLastRunMaxBytes = 2 * kKeyStateMaxBytes + 2 * kSnapFields + kSlotMaxBytes + 2 * kWaveMaxBytes +
                                    4 * kSnapFields + std::extent_v<decltype(Object::jumpParams)> * kSnapFields +
                                    6 * kSnapFields + kSlotMaxBytes + kEffectHitStateMaxBytes;
template <typename Ar, typename Object>
void VisitLastRun(Ar& ar, Object& o) {
    VisitKeyState(ar, o.keyState);
    VisitKeyState(ar, o.keyStateRaw);
    ar.Fields(o.atkCatchFlags, o.atkCatchSuccess);
    VisitSlot(ar, o.atkCatch);
    VisitWave(ar, o.waveX);
    VisitWave(ar, o.waveY);
    // Script references (object_refs.h) and the reserved special use.
    ar.Fields(o.reuseSerial, o.spUseReserved);
    // Frame events not yet run (an object held in its frame keeps them).
    ar.Int(o.eventPending);
    // The counters of the move-table natives and the damage formula's inputs.
    ar.Int(o.hitValue);
    ar.Ints(o.jumpParams);
    ar.Fields(o.boundCorrectCount, o.boundEffIndex, o.boundEffTicks, o.commandLock, o.followUpMotion,
              o.damage.knockedDown);
    VisitSlot(ar, o.damage.hitScaling);
    // A fighter's hit resolution state travels in the hit-state block; an
    // effect object's only here.
    if (o.GetObjectKind() == kObjectKindEffect) VisitEffectHitState(ar, o);
}

// The runs of fields between the move requests and the created objects,
// whose lengths are not known ahead, each take one bounds test.
template <typename Ar, typename Object>
void VisitVariablePart(Ar& ar, Object& o) {
    using Record = std::remove_const_t<Object>;
    ar.Within(kMotionRunMaxBytes<Record>, [&o](auto& run) { VisitMotionRun(run, o); });
    ar.Block(o.move, MvChangeRequest_Save, MvChangeRequest_Load);
    ar.Block(o.nextMove, MvChangeRequest_Save, MvChangeRequest_Load);
    ar.Block(o.changeMove, MvChangeRecord_Save, MvChangeRecord_Load);
    ar.Within(kLookRunMaxBytes<Record>, [&o](auto& run) { VisitLookRun(run, o); });
    VisitMyObjects(ar, o);
    ar.Within(kLastRunMaxBytes<Record>, [&o](auto& run) { VisitLastRun(run, o); });
}

// The pattern records follow from the data set and the animation cursor
// (none while the object held none); the box flags stay as the block stored
// them.
void RebuildFrameRecords(CHARA_DATA& object, bool held) {
    const uint8_t attackBox = object.hasAttackBox;
    const uint8_t hurtBox = object.hasHurtBox;
    Chara_UseFirstMotionTable(object);
    if (held) {
        Chara_LoadFrameRecords(object);
    } else {
        object.actionRecord = nullptr;
        object.frameRecord = nullptr;
        object.frameData = nullptr;
    }
    object.hasAttackBox = attackBox;
    object.hasHurtBox = hurtBox;
}

}  // namespace

// Both directions inline every visit, so that the archive's cursor stays in
// registers: it is a local the byte stores cannot reach, which the compiler
// only sees with the whole visit in one function.
[[gnu::flatten]] size_t CharaData_SaveBase(const CHARA_DATA& object, uint8_t* out, size_t room) {
    SnapWriter ar(out, room);
    ar.Within(kCharaBaseFixedBytes, [&object](auto& fixed) { VisitFixedPart(fixed, object); });
    VisitVariablePart(ar, object);
    return ar.Failed() ? 0 : ar.Position();
}

[[gnu::flatten]] size_t CharaData_LoadBase(CHARA_DATA& object, const uint8_t* in, size_t size) {
    SnapReader ar(in, size);
    bool heldRecords = false;
    ar.Within(kCharaBaseFixedBytes, [&](auto& fixed) { heldRecords = VisitFixedPart(fixed, object); });
    VisitVariablePart(ar, object);
    if (ar.Failed()) return 0;
    BtlObj_NoteReuseSerial(object);
    RebuildFrameRecords(object, heldRecords);
    return ar.Position();
}
