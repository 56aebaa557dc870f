/*
 * Lets an object in a hit reaction break out of it, in the air or at the ground, by requesting a
 * move. A human's wish is read from the owner's input history, a CPU object's from the motion
 * services. The air check keeps a countdown in recoverTiming so that a press lasts several calls,
 * and the ground check accepts what is left of it. The pair value is written only after the move
 * request succeeded.
 */
#include "chara/motion/recovery.h"

#include "chara/motion/battle_inline.h"
#include "chara/motion/motion_services.h"
#include "chara/motion/vector_table.h"
#include "chara/moves/move_change.h"
#include "chara/objects/battle_object.h"
#include "chara/timing/frame_gates.h"
#include "shell/hook_call.h"

namespace {

constexpr int32_t kHistoryMinEntries = 3;
constexpr int32_t kPressAge = 2;
constexpr uint32_t kButtonBits = 0xFFF;
constexpr int32_t kStickBitFirst = 20;
constexpr uint32_t kAirRecoverButtons = 0x7;
constexpr uint32_t kGroundRecoverButtons = 0xF;
constexpr uint8_t kRecoverAttempt = 0x3;
// 16 pixels above the ground, at 128 units a pixel: 16 x 128 = 2048, negative because y grows
// downwards.
constexpr int32_t kRecoverHeight = -2048;
// A step whose ground recovery number has this value leaves the permission to the object's
// stateBytes2[2]; other negative numbers refuse.
constexpr int32_t kGroundRecoverAnyTime = -255;
constexpr int32_t kGroundRecoverPriority = 10;

// The CPU's direction choices.
constexpr int32_t kCpuChoiceBack = 2;
constexpr int32_t kCpuChoiceForward = 3;

bool RecoveryOwnerActive(const CHARA_DATA& object) {
    const PLAYER_DATA* owner = object.GetOwnerPlayer();
    return !owner || !(owner->playerFlags & kPlayerFlag_TagPartner);
}

bool OwnerKnockedOut(const CHARA_DATA& object) {
    const PLAYER_DATA* owner = object.GetOwnerPlayer();
    return owner && owner->koFlag;
}

int32_t CpuDirection(int32_t choice) {
    if (choice == kCpuChoiceBack) return 4;
    if (choice == kCpuChoiceForward) return 6;
    return 0;
}

// Back (1, 4, 7) and forward (3, 6, 9) swap when the fighter faces away
// from the way it wants to face; up and down are class 3, neutral 0.
int32_t DirectionClass(const CHARA_DATA& object, int32_t direction) {
    // Direction 4 gives class 2 while muki equals mukiLast and class 1 when they differ; direction
    // 6 gives the reverse.
    const bool facingWanted = object.muki == object.mukiLast;
    switch (direction) {
        case 1: case 4: case 7: return facingWanted ? 2 : 1;
        case 2: case 8: return 3;
        case 3: case 6: case 9: return facingWanted ? 1 : 2;
        default: return 0;
    }
}

// The numpad direction of a history state: one bit each from bit 20.
int32_t StickDirection(uint32_t state) {
    // The lowest set bit wins: bit 26 gives 6, and no bit at all gives 0, the same answer as bit
    // 20.
    for (int32_t n = 0; n <= 9; ++n)
        if (state & (1u << (kStickBitFirst + n))) return n;
    return 0;
}

// A CPU fighter without a recovery timing draws one: half the time 1 to 4,
// else -2 down to -11.
void DrawCpuTiming(CHARA_DATA& fighter) {
    const CharaMotionServices& services = CharaMotion_Services();
    int32_t* timing = Hook_Ask(services.cpuRecoverTiming, static_cast<int32_t*>(nullptr), fighter);
    // 0 stands for not drawn yet. Neither branch below draws 0, so a timing once drawn is kept by
    // later calls.
    if (!timing || *timing != 0) return;
    if (Hook_Ask(services.cpuRandom, 0, fighter, 2) == 0) {
        *timing = 1 + Hook_Ask(services.cpuRandom, 0, fighter, 4);
    } else {
        *timing = -2 - Hook_Ask(services.cpuRandom, 0, fighter, 10);
    }
}

}  // namespace

bool Chara_GetRecoverInput(uint32_t buttonMask, CHARA_DATA& object, int32_t& direction) {
    if (Chara_IsFrozen(object)) return false;
    const PLAYER_DATA* owner = object.GetOwnerPlayer();
    if (!owner || owner->inputHistory.length < kHistoryMinEntries) return false;
    const InputHistoryEntry& entry = InputHistory_EntryAt(owner->inputHistory, kPressAge);
    if (!(entry.state & kButtonBits & buttonMask)) return false;
    const int32_t stick = StickDirection(entry.state);
    if (stick == 0 || stick == 5) {
        direction = 0;
    } else if (stick == 2 || stick == 8) {
        direction = stick;
    } else {
        direction = object.muki == 1 ? Direction_Mirror(uint8_t(stick)) : stick;
    }
    return true;
}

int32_t Chara_CanRecover(CHARA_DATA& object, bool dryRun) {
    if (object.stateBytes2[1] == 0) return 0;
    if (object.objectType == kObjectTypeFighter && !RecoveryOwnerActive(object)) return 0;
    if (object.guardStatus || OwnerKnockedOut(object)) return 0;
    if (object.ukemiTime < 0 || object.stateTimer < object.ukemiTime) return 0;
    if (!object.IsAirborne()) return 0;
    const int64_t y = int64_t(object.originY) + object.posY;
    // y = -2048 is still refused and -2049 passes; a wallCount of 1 or more lifts the height rule.
    if (object.wallCount < 1 && y >= kRecoverHeight) return 0;
    // Marked after the tests above have passed but before moveAllowed is looked at, so an answer
    // of 1 counts as an attempt too.
    if (!dryRun) object.hitStatusByte |= kRecoverAttempt;
    return object.moveAllowed ? 2 : 1;
}

int32_t Chara_TryRecover(CHARA_DATA& object) {
    if (object.boundPending.kind == kReactionNone || object.captureState) return 0;
    const CharaMotionServices& services = CharaMotion_Services();
    int32_t direction = 0;
    bool pressed = false;
    if (object.isCpu) {
        direction = CpuDirection(Hook_Ask(services.cpuRecoverDirection, 0, object));
    } else {
        pressed = Chara_GetRecoverInput(kAirRecoverButtons, object, direction);
    }
    // A press keeps for a few frames, so one made just before the recovery
    // time is reached still counts.
    if (object.recoverTiming != 0) {
        // A press sets 4 and the following calls count 3, 2, 1, 0, so it serves four calls in all.
        // A press during the countdown does not restart it.
        --object.recoverTiming;
    } else if (object.isCpu ? Hook_Ask(services.cpuRecoverNow, false, object) : pressed) {
        object.recoverTiming = kRecoverPressFrames;
    }
    const int32_t directionClass = DirectionClass(object, direction);
    if (!Chara_CanRecover(object, false)) return 0;
    if (object.isCpu) DrawCpuTiming(object);
    if (!object.moveAllowed || object.recoverTiming == 0) return 0;
    if (!Chara_RequestMove(object, "Mv_Recover", 0)) return 0;
    object.SetPairValue({directionClass, direction});
    return 1;
}

int32_t Chara_TryGroundRecover(CHARA_DATA& object) {
    const ReactionRecord& r = object.boundPending;
    if (r.kind != kReactionNamedStep || object.hitStop != 0 || OwnerKnockedOut(object)) return 0;
    const BtlVectorStep* step = BtlVectorTable_GetStep(r.vectorSet, r.step);
    if (!step) return 0;
    const bool allowed = step->groundUkemiNum >= 0 ||
                         (step->groundUkemiNum == kGroundRecoverAnyTime && object.stateBytes2[2] != 0);
    if (!allowed) return 0;
    // The step's permission alone marks the attempt, before the owner and the input are tested.
    object.hitStatusByte |= kRecoverAttempt;
    if (!RecoveryOwnerActive(object)) return 0;
    int32_t direction = 0;
    if (object.isCpu) {
        const int32_t choice = Hook_Ask(CharaMotion_Services().cpuGroundRecover, 0, object);
        if (choice == 0) return 0;
        direction = CpuDirection(choice);
    } else {
        const bool pressed = Chara_GetRecoverInput(kGroundRecoverButtons, object, direction);
        // A press still counting down from the air check is enough here; the direction then stays
        // 0.
        if (!pressed && object.recoverTiming == 0) return 0;
    }
    if (!Chara_RequestMove(object, "Mv_GroundRecover", kGroundRecoverPriority)) return 0;
    // The step pointer leads into the vector table, not into the object's reaction record, so it
    // does not depend on that record after the request.
    object.SetPairValue({step->groundUkemiNum, direction});
    return 1;
}
