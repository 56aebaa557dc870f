/*
 * Runs the commands stored on an object's current frame and holds the rules they share for jumps,
 * counters and follow-ups. BtlHitInterrupt_Pass picks the commands that belong to the phase and
 * BtlFrameCmd_Run sends each to its handler. A handler may change the motion at once through
 * FrameCmd_JumpTo, or leave one in followUpMotion for later. Counters live on the root object, so
 * objects with the same root draw on the same stock. Random choices take numbers from the battle
 * generator, so adding or dropping a draw shifts the later ones.
 */
#include "chara/effects/frame_commands.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "chara/effects/frame_command_kinds.h"
#include "chara/effects/grab_events.h"
#include "chara/hits/combo_record.h"
#include "chara/motion/chara_animation.h"
#include "chara/moves/move_change.h"
#include "chara/objects/battle_object.h"
#include "chara/objects/object_pools.h"
#include "shell/hook_call.h"
#include "sound/sync_rand.h"

namespace {

// These numbers are matched against the type stored in the pattern data, so they cannot be
// renumbered freely. BtlFrameCmd_Run ignores a type it has no case for.
enum FrameCmdType : int32_t {
    kCmdOffScreen = 2,
    kCmdCancel = 3,
    kCmdKoBoundEffect = 5,
    kCmdInputJump = 6,
    kCmdInputEnd = 7,
    kCmdRandomBranch = 8,
    kCmdFollowUp = 11,
    kCmdHitOther = 14,
    kCmdCaptureOther = 15,
    kCmdHitCount = 17,
    kCmdReflect = 19,
    kCmdCountOther = 20,
    kCmdNudge = 26,
    kCmdClampX = 29,
    kCmdFollowUpValue = 31,
    kCmdFollowUpOfFour = 35,
    kCmdCancelValue = 38,
    kCmdPhaseAll51 = 51,
    kCmdPull = 56,
    kCmdKeepInStage = 70,
};

constexpr uint32_t kInterruptCalled = 0x2000;
// While this bit is set, cancels with a code of 100 or more are refused.
constexpr uint32_t kInterruptNoHighCodes = 0x100;
constexpr uint32_t kInterruptNoCancel = 0x80;
// Must stay a power of two, because the draw is masked with this value less one.
constexpr int32_t kBranchRange = 512;
// The last two digits of a code carry its meaning, both for cancels and for counters.
constexpr int32_t kCounterCodeSpan = 100;
constexpr int32_t kCancelValueAdd = 1;
constexpr int32_t kFollowUpChoices = 4;
// Hold-state bits a follow-up kind needs (kind 0 needs none).
constexpr uint32_t kFollowUpHoldBits[] = {0, 0xF, 0x2, 0x5};

// An object with no hits left counts as connected, even if it started with none. With a start of
// 2, a remainder of 2 is false and 1 is true.
bool AttackConnected(const CHARA_DATA& object) {
    return object.remainingHits == 0 || object.remainingHits < object.remainingHitsStart;
}

// The interrupt bits a cancel's kind code needs (type 3, type 38); 0 for
// codes that do not cancel.
uint32_t CancelBits(int32_t code, bool valueCommand) {
    // One matching bit is enough for the caller. The value command leaves out bit 0x8, which makes
    // 0xF, 0xC and 0xD into 0x7, 0x4 and 0x5.
    switch (code) {
    case 0: return 0x2;
    case 1: return 0x3;
    case 3: return valueCommand ? 0x7 : 0xF;
    case 6: return valueCommand ? 0x4 : 0xC;
    case 7: return valueCommand ? 0x5 : 0xD;
    default: return 0;
    }
}

// The combo of the object's side has reached the command's two figures
// (its combo count and its impact count) where they are given.
bool ComboReached(const CHARA_DATA& object, int32_t hits, int32_t impacts) {
    if (hits == 0 && impacts == 0) return true;
    const BtlCombo_Record* record = BtlCombo_ForSide(object.side);
    // Both figures must be reached, and a side without a combo record fails as soon as either is
    // asked for.
    return record && record->ComboCount() >= hits && record->ImpactCount() >= impacts;
}

void RunCancel(CHARA_DATA& object, const Kdx6IfRecord& command) {
    const bool valueCommand = command.type == kCmdCancelValue;
    const uint32_t word = object.hitStatus;
    // Waits until the hits are used up; an object that still has some left cannot cancel.
    if (object.remainingHits > 0 || word == 0) return;
    if (!valueCommand && (word & kInterruptNoCancel)) return;
    const int32_t code = FrameCmd_Arg(command, 2);
    if ((word & kInterruptNoHighCodes) && code >= kCounterCodeSpan) return;
    // Code 103 is read as kind 3. A kind that does not cancel gives 0 bits, so the test below
    // stops it.
    const uint32_t bits = CancelBits(code % kCounterCodeSpan, valueCommand);
    if (!(word & bits)) return;
    // Argument 3 can ask for one more bit: 1 needs 0x10 and 2 needs 0x20. Other values add no
    // condition.
    if (FrameCmd_Arg(command, 3) == 1 && !(word & 0x10)) return;
    if (FrameCmd_Arg(command, 3) == 2 && !(word & 0x20)) return;
    if (valueCommand) {
        const int32_t slot = FrameCmd_Arg(command, 4);
        if (slot < 0 || slot >= int32_t(std::size(object.lp))) return;
        int32_t& value = object.lp[slot];
        const int32_t amount = FrameCmd_Arg(command, 1);
        // Kind 1 adds and the others overwrite: with 5 in the slot and an amount of 3, code 1
        // leaves 8 and code 0 leaves 3. The unsigned sum wraps instead of overflowing.
        value = code % kCounterCodeSpan == kCancelValueAdd ? int32_t(uint32_t(value) + uint32_t(amount)) : amount;
        return;
    }
    if (!ComboReached(object, FrameCmd_Arg(command, 6), FrameCmd_Arg(command, 7))) return;
    FrameCmd_JumpTo(object, FrameCmd_Arg(command, 1));
    // Reached only after the combo test has passed and the jump is made, so a refused cancel costs
    // nothing.
    BtlFrameCmd_SpendCounter(object, FrameCmd_Arg(command, 5));
}

void RunRandomBranch(CHARA_DATA& object, const Kdx6IfRecord& command) {
    // The draw is 0 to 511, so argument 3 is a chance out of 512: 128 is one in four, 0 never
    // branches and 512 always does.
    const int32_t r = SyncRand_Raw() & (kBranchRange - 1);
    if (r >= FrameCmd_Arg(command, 3)) return;
    if (FrameCmd_Arg(command, 4) == 0) {
        FrameCmd_JumpTo(object, FrameCmd_Arg(command, 2));
        return;
    }
    // One of the motions that follow the count, drawn at random.
    const int32_t room = int32_t(command.parameters.size()) - 5;
    // The motions start at argument 6, so five parameters come before them. With 8 parameters
    // there is room for 3, and a stated count of 5 is cut to 3.
    const int32_t count = std::min(FrameCmd_Arg(command, 5), room);
    if (count <= 0) return;
    FrameCmd_JumpTo(object, FrameCmd_Arg(command, 6 + SyncRand_Next(count)));
}

void RunInputJump(CHARA_DATA& object, const Kdx6IfRecord& command) {
    if (!BtlFrameCmd_InputTest(object, command)) return;
    // Type 7 shares the input test but asks for the move to end instead of jumping.
    if (command.type == kCmdInputEnd) {
        object.move.finalizeState = kFinalizeRequested;
        return;
    }
    int32_t motion = FrameCmd_Arg(command, 4);
    // Argument 6 makes the motion relative to the current one: during action 200, a value of 5
    // means 205.
    if (FrameCmd_Arg(command, 6)) motion = int32_t(uint32_t(motion) + uint32_t(object.anim.action));
    // Argument 9 stores the motion as a follow-up, so the current one plays on for now.
    if (FrameCmd_Arg(command, 9)) {
        BtlFrameCmd_PickFollowUp(object, &motion, 1, 0);
        return;
    }
    FrameCmd_JumpTo(object, motion);
}

// Type 11: argument 1 the follow-up kind, 4 the motion, 5 the counter code
// that must be satisfied.
void RunFollowUp(CHARA_DATA& object, const Kdx6IfRecord& command) {
    // The counter is only tested here; picking a follow-up does not lower it.
    if (!BtlFrameCmd_CounterSatisfied(object, FrameCmd_Arg(command, 5))) return;
    int32_t motion = FrameCmd_Arg(command, 4);
    BtlFrameCmd_PickFollowUp(object, &motion, 1, FrameCmd_Arg(command, 1));
}

// Type 35: argument 1 holds the follow-up kind in its low byte and the
// counter code in its second; arguments 2 to 5 the four motions.
void RunFollowUpOfFour(CHARA_DATA& object, const Kdx6IfRecord& command) {
    const int32_t word = FrameCmd_Arg(command, 1);
    // For 0x2103 the kind is 3 and the counter code is 0x21, or 33: counter 3 must hold at least
    // 3.
    if (!BtlFrameCmd_CounterSatisfied(object, (word >> 8) & 0xFF)) return;
    // A copy is needed because the pick shuffles its array in place, and the command's own
    // parameters must keep their order.
    int32_t motions[kFollowUpChoices];
    for (int32_t i = 0; i < kFollowUpChoices; ++i) motions[i] = FrameCmd_Arg(command, 2 + i);
    BtlFrameCmd_PickFollowUp(object, motions, kFollowUpChoices, word & 0xFF);
}

// Type 31: once a follow-up is picked, argument 4 goes into the owner's
// script variable slot of argument 3.
void RunFollowUpValue(CHARA_DATA& object, const Kdx6IfRecord& command) {
    PLAYER_DATA* owner = object.GetOwnerPlayer();
    const int32_t slot = FrameCmd_Arg(command, 3);
    // A negative followUpMotion means none is picked, so in the same frame this command has to
    // come after the one that picks.
    if (!owner || object.followUpMotion < 0 || slot < 0 || slot >= int32_t(std::size(owner->lp))) return;
    owner->lp[slot] = FrameCmd_Arg(command, 4);
}

void RunHitCount(CHARA_DATA& object, const Kdx6IfRecord& command) {
    // Needs a nonzero interrupt word as well as the hit total in argument 3.
    if (object.hitStatus == 0 || object.hitCount < FrameCmd_Arg(command, 3)) return;
    BtlFrameCmd_SpendCounter(object, FrameCmd_Arg(command, 4));
}

uint8_t& CounterOf(CHARA_DATA& object, int32_t code) {
    // The tens digit is the index, so 47 names counter 4. Callers check IsCounterCode first, which
    // keeps the index between 0 and 9.
    return object.GetRoot()->resourceCounters[size_t((code % kCounterCodeSpan) / 10)];
}

// Once the owner is knocked out, the object's bound effect starts over.
void RunKoBoundEffect(CHARA_DATA& object) {
    const PLAYER_DATA* owner = object.GetOwnerPlayer();
    if (owner && owner->koFlag) Hook_Call(BtlGrabEvents_Services().startBoundEffect, object, 0);
}

bool IsCounterCode(int32_t code) { return code > 0 && code < kCounterCodeSpan; }

}  // namespace

// An argument past the end reads as 0, so a short record behaves as if it were filled up with
// zeros.
int32_t FrameCmd_Arg(const Kdx6IfRecord& command, int32_t n) {
    return n >= 1 && n <= int32_t(command.parameters.size()) ? command.parameters[size_t(n - 1)] : 0;
}

void FrameCmd_JumpTo(CHARA_DATA& object, int32_t motion) {
    // A negative motion also becomes 0, like one above the maximum.
    Chara_SetActionFrame(object, motion > kFrameCmdMaxMotion || motion < 0 ? 0 : motion, 0);
}

int32_t BtlFrameCmd_Phase(int32_t type) {
    switch (type) {
    case kCmdHitOther:
    case kCmdPhaseAll51: return kFrameCmdEveryPhase;
    case kCmdCaptureOther:
    case kCmdReflect:
    case kCmdCountOther: return 1;
    // A new command type runs in phase 0 unless it is given a case above.
    default: return 0;
    }
}

bool BtlFrameCmd_CounterSatisfied(CHARA_DATA& object, int32_t code) {
    // Code 32 needs counter 3 to hold at least 2.
    return !IsCounterCode(code) || CounterOf(object, code) >= code % 10;
}

void BtlFrameCmd_SpendCounter(CHARA_DATA& object, int32_t code) {
    if (!IsCounterCode(code)) return;
    uint8_t& counter = CounterOf(object, code);
    const int32_t amount = code % 10;
    // Comparing first keeps the unsigned byte from wrapping: spending 5 from a counter of 3 leaves
    // 0.
    counter = amount >= counter ? 0 : uint8_t(counter - amount);
}

void BtlFrameCmd_Run(CHARA_DATA& object, const Kdx6IfRecord& command) {
    switch (command.type) {
    case kCmdOffScreen: FrameCmd_OffScreen(object, command); break;
    case kCmdCancel:
    case kCmdCancelValue: RunCancel(object, command); break;
    case kCmdInputJump:
    case kCmdInputEnd: RunInputJump(object, command); break;
    case kCmdKoBoundEffect: RunKoBoundEffect(object); break;
    case kCmdRandomBranch: RunRandomBranch(object, command); break;
    case kCmdHitOther: FrameCmd_HitOther(object, command); break;
    case kCmdCaptureOther: FrameCmd_CaptureOther(object, command); break;
    case kCmdHitCount: RunHitCount(object, command); break;
    case kCmdReflect: FrameCmd_Reflect(object, command); break;
    case kCmdCountOther: FrameCmd_CountOther(object, command); break;
    case kCmdNudge: FrameCmd_Nudge(object, command); break;
    case kCmdClampX: FrameCmd_ClampX(object, command); break;
    case kCmdPull: FrameCmd_Pull(object, command); break;
    case kCmdFollowUp: RunFollowUp(object, command); break;
    case kCmdFollowUpValue: RunFollowUpValue(object, command); break;
    case kCmdFollowUpOfFour: RunFollowUpOfFour(object, command); break;
    case kCmdKeepInStage: FrameCmd_KeepInStage(object); break;
    default: break;
    }
}

// With entries A, B, C and draws 1, 1, 0, A goes to slot 1, B skips slot 0 and the taken slot 1 to
// land in slot 2, and C gets slot 0, giving C, A, B. The search ends because a free slot remains
// for every entry still to be placed.
void BtlFrameCmd_Shuffle(int32_t* entries, int32_t count) {
    if (count <= 0) return;
    std::vector<int32_t> shuffled(size_t(count), 0);
    std::vector<uint8_t> taken(size_t(count), 0);
    for (int32_t i = 0; i < count; ++i) {
        // The r-th free slot, counting only free ones and wrapping round.
        int32_t r = SyncRand_Raw() % count;
        // A negative draw leaves a negative remainder, so -1 with a count of 3 becomes 2.
        if (r < 0) r += count;
        int32_t slot = 0;
        while (taken[size_t(slot)] || r-- > 0) slot = (slot + 1) % count;
        taken[size_t(slot)] = 1;
        shuffled[size_t(slot)] = entries[i];
    }
    std::copy(shuffled.begin(), shuffled.end(), entries);
}

bool BtlFrameCmd_FollowUpAllowed(const CHARA_DATA& object, int32_t kind) {
    if (object.boundPending.kind != kReactionNone) return false;
    const PLAYER_DATA* active = BtlSide_GetActiveFighter(object.side);
    if (!active || !active->IsLive() || active->koFlag) return false;
    // Kinds outside the table need no hold state, and this test also keeps the index inside the
    // array.
    if (kind <= 0 || kind >= int32_t(std::size(kFollowUpHoldBits))) return true;
    return (object.captureState & kFollowUpHoldBits[kind]) != 0;
}

bool BtlFrameCmd_PickFollowUp(CHARA_DATA& object, int32_t* motions, int32_t count, int32_t kind) {
    if (count <= 0 || !BtlFrameCmd_FollowUpAllowed(object, kind)) return false;
    // Even a single motion takes one random draw here. The caller's array is left in its shuffled
    // order.
    BtlFrameCmd_Shuffle(motions, count);
    for (int32_t i = 0; i < count; ++i) {
        if (motions[i] <= 0) continue;
        // A motion above the maximum still counts as picked and stores 0, which differs from the
        // negative value that means none.
        object.followUpMotion = motions[i] > kFrameCmdMaxMotion ? 0 : motions[i];
        return true;
    }
    return false;
}

void BtlHitInterrupt_Pass(CHARA_DATA& object, int32_t phase) {
    if (!object.IsLive()) return;
    // Runs before the frame's commands, so they see whatever the move's "HitInterrupt" has
    // changed. Only the 0x2000 bit is cleared afterwards, because cancels still read the rest of
    // the word.
    if (phase == 0 && object.hitStatus != 0 && AttackConnected(object)) {
        Chara_CallHitInterrupt(object);
        object.hitStatus &= ~kInterruptCalled;
    }
    // A command may jump and replace the frame record, so it is checked and read anew each turn.
    // The index carries on: if entry 2 changes the record, entry 3 of the new one is next.
    for (size_t i = 0; object.frameRecord && i < object.frameRecord->ifs.size(); ++i) {
        const Kdx6IfRecord* command = object.frameRecord->ifs[i].get();
        if (!command) continue;
        const int32_t runs = BtlFrameCmd_Phase(command->type);
        if (runs == kFrameCmdEveryPhase || runs == phase) BtlFrameCmd_Run(object, *command);
    }
}
