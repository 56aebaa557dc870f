/*
 * Resets battle objects for reuse, frees what players own, and holds shared helpers for facing,
 * position, attack serials and hit stop. The reset of a player or effect combines its own clearing
 * with CHARA_DATA::Reset, which goes through motion, hit state, links, gauge and transform in a
 * set order. Owner and status lookups go through ownerPlayer and playerLink, so it matters when
 * those are cleared. Hit stop set on a sub-character can be redirected to its parent, and both
 * hit-stop setters share that decision.
 */
#include "chara/objects/battle_object.h"

#include <algorithm>
#include <cstring>

#include "chara/effects/after_images.h"
#include "chara/effects/aura.h"
#include "chara/objects/battle_talk.h"
#include "chara/objects/object_list.h"
#include "chara/objects/object_pools.h"
#include "chara/objects/object_services.h"
#include "chara/objects/stock_timer_gauge.h"
#include "chara/natives/pc_string.h"
#include "script/chara_status_data.h"
#include "script/skill_command_list.h"
#include "shell/hook_call.h"

// The next serial to hand out. It starts at 1 and skips 0 on wrapping, because 0 is what a reset
// object's attackSerial holds.
uint16_t g_BtlAttackSerialCounter = 1;
// Chara_InputLatchStep tests for the value 2, which makes it pass the input straight through.
int32_t g_BtlControlLock = 0;

namespace {

// Taking the array by reference gets the length from its type; a bare pointer doesn't compile, so
// the size can't go wrong.
template <typename T, size_t N>
void ZeroArray(T (&values)[N]) {
    std::fill(values, values + N, T{});
}

// Assigns a fresh default value, so members with default initialisers return to those and not
// blindly to zero.
template <typename Slot>
void ClearObjectSlot(Slot& slot) {
    slot = Slot{};
}

template <typename... Slots>
void ClearSlots(Slots&... slots) {
    (ClearObjectSlot(slots), ...);
}

}  // namespace

CHARA_DATA::CHARA_DATA() = default;

CHARA_DATA::~CHARA_DATA() = default;

PLAYER_DATA* CHARA_DATA::GetOwnerPlayer() const {
    // The object's own ownerPlayer wins; playerLink is only the second choice, and the result can
    // be null.
    if (ownerPlayer) return ownerPlayer;
    return playerLink ? playerLink->ownerPlayer : nullptr;
}

CharaStatusData* CHARA_DATA::GetStatusRecord() {
    // The preference is the reverse of GetOwnerPlayer: a set playerLink decides alone, and if it
    // has no owner the result is null even when this object has one.
    PLAYER_DATA* owner = playerLink ? playerLink->ownerPlayer : ownerPlayer;
    return owner ? owner->statusRecord.get() : nullptr;
}

void CHARA_DATA::ClearMotionState() {
    posByte = 0;
    CharaAnimState_Reset(anim);
    objectFlags = procFlags = existFlags = 0;
    tobiEndFlag = 0;
    cameraShiftX = cameraShiftY = 0;
    ClearSlots(speed, pushVector, accelVector, extraVector, extraAccel, waveX, waveY);
    lastPushX = moveX = moveY = 0;
    speedLimitX = 0;
    captureState = 0;
    originX = originY = 0;
}

// Everything of the hit-state block, from hitStatus to the contact words.
void CHARA_DATA::ClearHitState() {
    hitStatus = hitStatusLatest = 0;
    hitStatusTimer = 0;
    drawPrio = 0;
    drawPrioKind = 0;
    drawOrder = 0;
    commandDelayMode = commandDelay = delayByte = 0;
    hitStop = 0;
    hitStopByte = 0;
    hitStopFlag = 0;
    moveAllowed = blastNg1 = guardStatus = hitByte3 = guardSp = guardSpSuccess = vguardTime = 0;
    pendingHitStop = outOfPlay = wallCount = captureCount = hitLimitCancel = firstHitLatch = 0;
    convertCount = hitByte14 = 0;
    attackSerialTimer = attackSerialLen = attackSerialByte = 0;
    attackSerial = 0;
    skillLv = 0;
    counterHit = 0;
    ZeroArray(statusBytes);
    ZeroArray(mutekiTimers);
    dashCheck = dashCheck2 = 0;
    stateByte = 0;
    stateTimer = stateTimer2 = 0;
    hitStatusByte = 0;
    ZeroArray(stateBytes2);
    ukemiTime = ukemiTime2 = 0;
    recoverTiming = 0;
    ZeroArray(recoverBytes);
    hoseiMin = hoseiBaseMin = 0;
    damage = ObjDamageState{};
    ClearSlots(boundPending, boundNext);
    ZeroArray(hitBytes);
    ZeroArray(lp);
    ZeroArray(lpEx);
    ZeroArray(startCorrect);
    flashColor = 0;
    flashTime = flashTime2 = flashInTime = 0;
    flashType = 0;
    // The tint rests at all bits set, unlike the flash colour, which rests at 0.
    tintColor = 0xFFFFFFFFu;
    tintTime = tintTime2 = tintInTime = 0;
    tintType = 0;
    contactCount = 0;
    for (ContactEntry& contact : contacts) contact = ContactEntry{};
    ZeroArray(contactWords);
}

// Drops only this object's pointers; the objects at the other end are neither freed nor told.
// rootFlag returns to 1 along with the null rootLink.
void CHARA_DATA::ClearLinks() {
    lastDamageLink = lastCatchLink = lastHitLink = nullptr;
    hitPosX = hitPosY = 0;
    stopTimeId = 0;
    captureLink = playerLink = parentLink = rootLink = nullptr;
    rootFlag = 1;
}

void CHARA_DATA::ClearTimedStatus() {
    // A timed slot added to CHARA_DATA needs an entry in one of these lists, or it would run on
    // across a reset.
    ClearSlots(moveableFlag, moveableFlagB, asPosStatusFlag, captureHitFlag, noHoseiFlag, noHoseiHitFlag,
               noUkemiTimeLimitFlag, hpSourceDamMode, virtualGuardFlag, aliveFlag, counterHitFlag, partnerFlag,
               forceUkemiTimeLimitFlag, superArmorFlag, kasanariValue, drawAlpha, invAtkFlag, invDefFlag);
    ClearSlots(asFlag, atkGuardFlag, hitCheckFlag[0], hitCheckFlag[1], chipDamStatus, vsValue, vsAtkValue,
               vsDefValue, sousaiFlag);
    ClearSlots(asStatusFlag, atkCatch);
    atkCatchFlags = atkCatchSuccess = 0;
    tugLimit = 0;
    hitStopFlag = 0;
    // Also switches off the enable bit that DamageFlag_IsBound tests.
    statusMask = 0;
}

void CHARA_DATA::ClearTransform() {
    posX = posY = posZ = 0;
    side = 0;
    teamId = 0;
    ClearTimedStatus();
    layerMask = 0;
    rotCenterX = rotCenterY = angle = 0;
    // The set-up record gives fighters their scale of 1.0 again.
    scaleX = scaleY = 0.0f;
    muki = mukiNext = mukiLast = 0;
    turnDelay = 0;
    landedFlag = landRecoverFlag = guardPlusFlag = 0;
    dataSet = nullptr;
    actionRecord = nullptr;
    frameRecord = nullptr;
    frameData = nullptr;
}

// The gauge starts each round from the owner's status values. The whole
// record starts over first: a combo latch or limit left from an earlier
// battle would make the next one differ from a fresh start.
void CHARA_DATA::ResetGauge() {
    gauge = BtlPcGauge{};
    Hook_Call(g_BtlObjectServices.gaugeResetRound, gauge);
    // Without an owner or a status record the gauge stays as the hook left it.
    if (!GetOwnerPlayer()) return;
    const CharaStatusData* status = GetStatusRecord();
    if (!status) return;
    gauge.maximum = status->reserved20000;
    // The position in this array is the meaning of each parameter, so the order has to match the
    // code that reads gauge.params.
    const int32_t params[6] = {status->reserved100,
                               status->Liberate_Minus,
                               status->OverLiberate_Minus,
                               status->Liberate_SpMinusVal,
                               status->Liberate_SpMinusVal_AMO,
                               status->Liberate_SpMinusVal_DangerAMO};
    std::copy(params, params + 6, gauge.params);
}

void CHARA_DATA::Reset(int32_t kind) {
    // Counted up rather than cleared, so the object carries a different serial after the reset
    // than before it.
    ++reuseSerial;
    BtlObj_NoteReuseSerial(*this);
    ClearMotionState();
    ClearHitState();
    ClearLinks();
    KeyState_Clear(keyState);
    KeyState_Clear(keyStateRaw);
    frameCounter = 0;
    ZeroArray(airBytes);
    animStepCount = updateCallCount = 0;
    ZeroArray(stateWords);
    ZeroArray(attrBytes);
    hitCheckMvFlag = tutoMvFlag = recoverMvFlags = pairWord = 0;
    spUseReserved = 0;
    hitValue = commandLock = 0;
    followUpMotion = -1;
    grabTimeout = countCode = 0;
    countReturned = 0;
    ZeroArray(resourceCounters);
    boundCorrectCount = 0;
    boundEffIndex = boundEffTicks = 0;
    ZeroArray(jumpParams);
    // Hit resolution's fields.
    armedSerial = 0;
    remainingHits = remainingHitsStart = meterCharges = hitThisFrame = 0;
    hitCount = 0;
    catchResult = 0;
    linkedTarget = nullptr;
    ClearSlots(attributeMask, catchMask, hitConditionOverride, pushWeight);
    reactionSecond = 0;
    guardMode = 0;
    guardLock = 0;
    move.Clear();
    nextMove.Clear();
    // The whole latched change goes: a move code left from an earlier
    // battle would make the next one differ from a fresh start.
    changeMove = MvChangeRecord{};
    // Every object this one created forgets its parent; the count goes to 0.
    ObjectList_ForgetAll(*this);
    // Nulling the pointer after the release keeps a second Reset from releasing the same primitive
    // again.
    if (linePrim) {
        Hook_Call(g_BtlObjectServices.releaseLinePrim, linePrim);
        linePrim = nullptr;
    }

    playerNo = charaNo = isCpu = playerNoCopy = 0;
    objectType = kind;
    effectClass = 0;
    colorNo = 0;
    controlType = 0;
    otherPalette = paletteSlot = 0;
    extendedEffectDrawing = 1;
    setupByte = drawType = hasAttackBox = hasHurtBox = 0;
    hp = hpMax = hpRecover = 0;
    pinchFlag = hpByte = 0;

    // Has to run while ownerPlayer is still set. ClearLinks has already nulled playerLink, so
    // ownerPlayer is the one way left to the status values.
    ResetGauge();
    ClearTransform();

    ClearPairValue();
    // Cleared last because ResetGauge above still needs it.
    ownerPlayer = nullptr;
}

PLAYER_DATA::PLAYER_DATA() {
    afterImage.images.reserve(kAfterImageCapacity);
    // This pointer and selfLink hold the object's own address, so a plain copy of a player would
    // point back at the original.
    afterImage.owner = this;
    selfLink = this;
}

PLAYER_DATA::~PLAYER_DATA() {
    // Reset comes before ReleaseOwned because it still uses the aura and the status record. It
    // also makes created objects forget their parent, which would otherwise leave them pointing at
    // a destroyed player. The qualified call names this class's version outright.
    PLAYER_DATA::Reset(kObjectTypeFighter);
    ReleaseOwned();
}

void PLAYER_DATA::Reset(int32_t kind) {
    vecHitFlags = 0;
    playerFlags = 0;
    playerWord = 0;
    InputHistory_Clear(inputHistory);
    ZeroArray(pp);
    ZeroArray(comboLimitBits);
    comboLimitLevel = -1;
    ZeroArray(playerWords);
    // Entry 3 rests at -1, so this has to follow the zeroing of the whole array.
    playerWords[3] = -1;
    // The record goes back to a new fighter's: the blend and image life an
    // earlier battle's trail set would otherwise carry into the next battle,
    // which then would not play back as it was recorded.
    Afterimage_Reset(afterImage);
    afterImage.blend = 0;
    afterImage.life = 0;
    if (auraEffect) Aura_Reset(*auraEffect);
    roundStartType = 0;
    resultFlags = 0;
    koFlag = 0;
    ZeroArray(koWords);
    skillNames.ClearAndRelease();
    skillPatSets.ClearAndRelease();
    ZeroArray(playerWords2);
    burstLock = 0;
    memberTimer = 0;
    memberLeft = 0;
    // Only the counters start over; the command data itself stays loaded.
    if (commandData) commandData->ResetCounters();
    for (CBtlCmdInfo& info : cmdInfo) {
        info = CBtlCmdInfo{};
        // The first command of both lists is set to -1 after the default assignment, which would
        // otherwise overwrite it.
        info.commands[0][0] = -1;
        info.commands[1][0] = -1;
    }
    airSkill = airSkillWord = 0;
    tmRecord = nullptr;
    positionBufferFlag = 1;
    turnRequest = 0;
    movePickCount = 0;
    std::memset(movePicks, 0, sizeof movePicks);
    movePickByte = 0;
    seType = -1;
    detectState = detectState2 = 0;
    reverseCorrect = reverseCorrectTimer = 0;
    astralSurgeMode = 0;
    damageOwner = OwnerDamageState{};
    moveStatus = {};
    mvStatusBF = {};

    CHARA_DATA::Reset(kind);
    // Set once both levels are cleared, whereas PL_EFFECT::Reset does it first.
    inUse = 0;
}

void PLAYER_DATA::DropGaugeObject() {
    // Deleting null does nothing, and the pointer is nulled afterwards, so repeated calls are
    // harmless.
    delete gaugeObject;
    gaugeObject = nullptr;
}

// Pointers are null after their release, so a second call frees nothing twice, though the script
// hook is called again. The move name table goes back through its hook and isn't deleted here.
void PLAYER_DATA::ReleaseOwned() {
    auraEffect.reset();
    statusRecord.reset();
    if (moveNameTable) {
        Hook_Call(g_BtlObjectServices.releaseMoveNameTable, moveNameTable);
        moveNameTable = nullptr;
    }
    DropGaugeObject();
    delete messageList;
    messageList = nullptr;
    messageCodeList.reset();
    Hook_Call(g_BtlObjectServices.releasePlayerScripts, *this);
}

int32_t PL_EFFECT::QueryHitAttribute(HitAttributeRequest& request) {
    auto* answer = g_BtlObjectServices.effectQueryHitAttribute;
    // With no hook installed the answer is 0 and the request stays untouched.
    return answer ? answer(*this, request) : 0;
}

void PL_EFFECT::Reset(int32_t kind) {
    inUse = 0;
    CHARA_DATA::Reset(kind);
    // Has to follow CHARA_DATA::Reset, which sets effectClass to 0.
    effectClass = 1;
    // Comes last so that the hook receives an effect that is already cleared.
    Hook_Call(g_BtlObjectServices.effectTakeBack, *this);
}

void Chara_SetAttackSerial(CHARA_DATA& object, int32_t frames) {
    object.attackSerialTimer = object.attackSerialLen = object.attackSerialByte = uint8_t(frames);
    // With 0 frames or fewer the old serial stays and no number is used up.
    if (frames <= 0) return;
    object.attackSerial = g_BtlAttackSerialCounter;
    // 65534 is followed by 65535, and that by 1.
    g_BtlAttackSerialCounter = g_BtlAttackSerialCounter == 0xFFFF ? 1 : uint16_t(g_BtlAttackSerialCounter + 1);
}

int32_t Chara_SetMuki(CHARA_DATA& object, int32_t request, int32_t freshTurn) {
    const uint8_t before = object.muki;
    // A negative request flips the present facing, 0 gives 0 and any other number gives 1: with
    // muki 1, a request of -1 gives 0.
    const uint8_t facing = request < 0 ? uint8_t(before ? 0 : 1) : uint8_t(request ? 1 : 0);
    object.muki = object.mukiNext = facing;
    // An unchanged facing leaves here with 0. Mirroring the key states without a turn would make
    // their directions disagree with the facing.
    if (facing == before) return 0;
    KeyState_Mirror(object.keyState);
    KeyState_Mirror(object.keyStateRaw);
    // A fresh turn carries no delay; any other starts it at 200.
    object.turnDelay = freshTurn ? 0 : 200;
    return 1;
}

void Chara_MoveToStartPosition(CHARA_DATA& object) {
    const CharaStatusData* status = object.GetStatusRecord();
    // Multiplied in 64 bits and clamped below, so a large start value can't overflow.
    // StartPosition 100 gives 12800: an even playerNo starts at -12800 with facing 0, an odd one
    // at 12800 with facing 1. Without a status record both start at 0.
    const int64_t distance = int64_t(status ? status->StartPosition : 0) * 128;
    const bool left = object.playerNo % 2 == 0;
    object.posX = int32_t(std::clamp<int64_t>(left ? -distance : distance, INT32_MIN, INT32_MAX));
    Chara_SetMuki(object, left ? 0 : 1, 1);
}

void BtlObj_RebaseOnto(CHARA_DATA& object, const CHARA_DATA& base) {
    const int32_t x = EffVisibleX(base);
    const int32_t y = EffVisibleY(base);
    // Position plus origin stays the same while the origin moves to the base: position 50 on
    // origin 100 becomes 30 on origin 120, both adding up to 150. Unsigned arithmetic wraps where
    // signed overflow would be undefined.
    object.posX = int32_t(uint32_t(object.posX) + uint32_t(object.originX) - uint32_t(x));
    object.posY = int32_t(uint32_t(object.posY) + uint32_t(object.originY) - uint32_t(y));
    object.originX = x;
    object.originY = y;
}

int32_t Chara_InputLatchStep(CHARA_DATA& object, int32_t pressed) {
    const int32_t inverse = pressed ? 0 : 1;
    // The latch holds 1 when the last call saw no press, so the result is 1 on a change either
    // way: inputs 0, 1, 1, 0 after a released state answer 0, 1, 0, 1. After a reset the latch is
    // 0, which counts as pressed. A control lock of 2 returns the input as it is.
    const int32_t result = (g_BtlControlLock == 2 || object.firstHitLatch) ? pressed : inverse;
    object.firstHitLatch = uint8_t(inverse);
    return result;
}

namespace {

// A sub-character with the pass-hit-stop flag hands hit stop to its parent
// when that parent fights on the same side.
CHARA_DATA* HitStopReceiver(CHARA_DATA& object) {
    if (!object.IsSubChara() || !(object.objectFlags & kObjFlag_PassHitStop)) return nullptr;
    CHARA_DATA* parent = object.parentLink;
    return parent && parent->side == object.side ? parent : nullptr;
}

void StoreHitStop(CHARA_DATA& object, int32_t frames, int32_t keepLonger) {
    // The field is 16 bits; a longer stop is held at its longest rather than
    // wrapping to a short one.
    const uint16_t value = uint16_t(std::clamp(frames, 0, 0xFFFF));
    // With keepLonger a new stop of 5 leaves a running 8 alone; without it the 8 becomes 5.
    object.hitStop = keepLonger ? std::max(object.hitStop, value) : value;
    // The byte and the flag belong to a running stop, so they go when it reaches 0.
    if (object.hitStop == 0) {
        object.hitStopFlag = 0;
        object.hitStopByte = 0;
    }
}

}  // namespace

void Chara_SetHitStop(CHARA_DATA& object, int32_t frames, int32_t keepLonger) {
    if (CHARA_DATA* parent = HitStopReceiver(object)) {
        StoreHitStop(*parent, frames, keepLonger);
        // The stop now counts on the parent alone; the sub-character's own is wiped so that it
        // isn't held twice.
        object.hitStop = 0;
        object.hitStopByte = 0;
        object.hitStopFlag = 0;
        return;
    }
    StoreHitStop(object, frames, keepLonger);
}

void Chara_SetPendingHitStop(CHARA_DATA& object, int32_t frames) {
    // Negative frames count as 0.
    const uint8_t value = frames < 0 ? 0 : uint8_t(frames);
    if (CHARA_DATA* parent = HitStopReceiver(object)) {
        parent->pendingHitStop = value;
        object.pendingHitStop = 0;
        return;
    }
    object.pendingHitStop = value;
    if (object.GetObjectKind() != kObjectKindPlayer) return;
    const PLAYER_DATA* owner = object.GetOwnerPlayer();
    if (!owner || !(owner->playerFlags & kPlayerFlag_TagPartner)) return;
    // The partner flag shares the stop only while its slot runs; a leftover value in a stopped
    // slot has no effect.
    if (!object.partnerFlag.Runs() || !(object.partnerFlag.value & kPartnerFlag_ShareHitStop)) return;
    CHARA_DATA* active = BtlSide_GetActiveFighter(object.side);
    // Unlike the hand-over to a parent, the partner keeps its own pending stop and the side's
    // active fighter gets the same value.
    if (active && active->side == object.side) active->pendingHitStop = value;
}
