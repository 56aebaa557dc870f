/*
 * Builds the status records that scripts read from a battle object's live fields and from the view
 * of its current animation frame. The same two builders serve a direct query and the snapshot the
 * owner keeps of a move that ends. Damage flags are separate: one function changes or tests them
 * in place, in a single word whose top bit gates every operation.
 */
#include "chara/moves/move_status_views.h"

#include <cmath>

#include "chara/moves/pattern_services.h"
#include "chara/objects/battle_object.h"
#include "chara/timing/frame_gates.h"
#include "shell/hook_call.h"

using BtlMvFunc::MvStatus;

namespace {

constexpr float kDelayValScale = 10000.0f;

int16_t Flag(bool on, int16_t bit) { return on ? bit : 0; }

// The frame speed as the status's delay value: x 10000, truncated; a speed
// whose product leaves the 32-bit range reads 0.
int16_t DelayValue(float speed) {
    const float scaled = std::trunc(speed * kDelayValScale);
    // Written as a negated range test so that NaN also reads 0; converting such a float to an
    // integer would be undefined. The result then keeps only its low 16 bits: speed 1.5 gives
    // 15000, while 4.0 gives 40000, which becomes -25536.
    if (!(scaled >= -2147483648.0f && scaled < 2147483648.0f)) return 0;
    return int16_t(int32_t(scaled));
}

}  // namespace

MvStatus Chara_GetMvStatus(const CHARA_DATA& object) {
    const CharaFrameView frame = Hook_Ask(CharaPattern_Services().currentFrame, CharaFrameView{}, object);
    MvStatus status;
    status.CharaNo = object.charaNo;
    status.CallCount = object.animStepCount;
    status.FrameCallCount = object.updateCallCount;
    status.MvCount = object.stateWords[kStateWordFrameUpdates];
    status.MvCountFrame = object.stateWords[kStateWordLiveFrames];
    status.isUpdate = Chara_CanRunFrame(object) ? 1 : 0;
    status.isFrameUpdate = object.anim.frameTime == 1 ? 1 : 0;
    status.DataPattern = int16_t(object.anim.action);
    status.DataFrame = int16_t(object.anim.frame);
    status.isLanding = object.landedFlag;
    status.DataDelayVal = DelayValue(frame.speed);
    status.DataDelay = int16_t(object.anim.holdTime);
    status.flags = int16_t(Flag(object.statusBytes[0], BtlMvFunc::kMvStFlag_CounterAtk) |
                           Flag(object.statusBytes[1], BtlMvFunc::kMvStFlag_CounterDef) |
                           Flag(object.pinchFlag, BtlMvFunc::kMvStFlag_DangerHPDef) |
                           Flag(object.hpByte, BtlMvFunc::kMvStFlag_DangerHPAtk));
    // The speed above is taken from the view even when no frame is present; just the frame id and
    // the parameters depend on it and otherwise keep their initial values.
    if (frame.present) {
        status.FrameID = int16_t(frame.frameId);
        status.Param0 = frame.params[0];
        status.Param1 = frame.params[1];
        status.Param2 = frame.params[2];
        status.Param3 = frame.params[3];
    }
    return status;
}

BtlMvFunc::MvHitStatus Chara_GetMvHitStatus(const CHARA_DATA& object) {
    return BtlMvFunc::MvHitStatus_FromWord(object.hitStatus, object.hitStatusTimer);
}

// Must run while the object still holds the old move. LatchChangedMove calls it before the new
// move is assigned and before the state words are cleared, so the counters copied here are the
// ended move's final ones.
void Player_KeepEndedMoveStatus(PLAYER_DATA& owner, const CHARA_DATA& object) {
    owner.moveStatus = Chara_GetMvStatus(object);
    owner.mvStatusBF = Chara_GetMvHitStatus(object);
}

int32_t Chara_DamageFlagOp(CHARA_DATA& object, int32_t value, int32_t kind) {
    uint32_t& word = object.statusMask;
    // No kind can enable the flags, not even set; the bit has to be put into the word elsewhere.
    if (!(word & kDamageFlagsEnabled)) return 0;
    const uint32_t bits = uint32_t(value);
    switch (kind) {
    case kDamageFlagSet:
        word = bits | kDamageFlagsEnabled;
        break;
    case kDamageFlagAdd:
        word |= bits;
        break;
    case kDamageFlagClear:
        word = kDamageFlagsEnabled;
        break;
    case kDamageFlagErase:
        // Unlike set and clear, erase can remove the enabling bit. Erasing 4 from 0x80000005
        // leaves 0x80000001, but a value of -1 leaves 0, and later calls then answer 0.
        word &= ~bits;
        break;
    case kDamageFlagCheck:
        return (word & bits) ? 1 : 0;
    default:
        break;
    }
    return int32_t(word);
}
