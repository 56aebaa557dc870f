/*
 * Starts and ends the hold of one object on another. Beginning links the holder and its player to
 * the captive, re-bases the captive and prepares its capture motion; releasing undoes the links
 * and clears the hold. TryBegin checks the conditions before anything is changed, so a refusal
 * leaves both objects as they were, while Begin itself checks nothing.
 */
#include "chara/hits/capture.h"

#include "chara/objects/battle_object.h"


namespace {

constexpr int32_t kCaptureThrowInvul = 1;  // the throw invulnerability timer
constexpr uint8_t kReleaseWallCount = 10;

}  // namespace

uint8_t BtlCapture_HeldStateFor(const CHARA_DATA& holder) {
    return holder.objectType < kObjectTypeSubCharaFirst ? kHoldByFighter : kHoldBySubChara;
}

void BtlCapture_Begin(CHARA_DATA& holder, CHARA_DATA& captive) {
    holder.GetPlayerOrSelf()->captureLink = &captive;
    holder.captureLink = &captive;
    holder.jointFlag = 1;
    // Must be read before the loop below zeroes the timers. A captive in a reaction, held by a
    // fighter, gets state 1 + 8 = 9.
    const bool wasHit = captive.boundPending.kind != kReactionNone || captive.mutekiTimers[kCaptureThrowInvul] != 0;
    captive.captureState = uint8_t(BtlCapture_HeldStateFor(holder) + (wasHit ? kHoldWhileHitExtra : 0));
    BtlObj_RebaseOnto(captive, holder);
    for (uint8_t& timer : captive.mutekiTimers) timer = 0;
    captive.pendingHitStop = 0;
    captive.vguardTime = holder.vguardTime = 0;
    captive.boundNext = ReactionRecord{};
    captive.boundNext.motion = -1;  // the capture motion
    captive.boundNext.active = 1;
    // The wall count is saved before it is cleared.
    captive.captureCount = captive.wallCount;
    captive.wallCount = 0;
}

void BtlCapture_Release(const BtlReleaseRecord& record, CHARA_DATA& holder, CHARA_DATA& captive) {
    for (CHARA_DATA* side : {&holder, holder.GetPlayerOrSelf()}) {
        // A link to some other object is kept, but the joint flag is cleared on both sides
        // regardless.
        if (side->captureLink == &captive) side->captureLink = nullptr;
        side->jointFlag = 0;
    }
    captive.captureState = 0;
    captive.hitStop = 0;
    captive.pendingHitStop = 0;
    captive.hitStatus = 0;
    if (!(record.options & kReleaseKeepReaction)) captive.boundNext = ReactionRecord{};
    if (record.options & kReleaseCountByte) captive.wallCount = kReleaseWallCount;
}

int32_t BtlCapture_TryBegin(CHARA_DATA& holder, CHARA_DATA& captive) {
    if (holder.captureLink || captive.captureState != 0) return 0;
    if (holder.boundPending.kind != kReactionNone || captive.guardStatus != 0) return 0;
    BtlCapture_Begin(holder, captive);
    return 1;
}
