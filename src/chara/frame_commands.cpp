/*
 * Runs the commands stored on an object's current frame, preceded in phase 0 by the hit interrupt.
 * The pass looks up the phase of each command and hands the matching ones to the dispatcher, which
 * knows cancels and random branches; both can end in a jump to another motion of the same object.
 * Cancels read the interrupt word hitStatus, so they see it as the hit interrupt left it.
 */
#include "chara/frame_commands.h"

#include <algorithm>

#include "chara/battle_object.h"
#include "chara/chara_animation.h"
#include "chara/move_change.h"
#include "sound/sync_rand.h"

namespace {

enum FrameCmdType : int32_t {
    kCmdCancel = 3,
    kCmdRandomBranch = 8,
    kCmdPhaseAll14 = 14,
    kCmdPhaseOne15 = 15,
    kCmdPhaseOne19 = 19,
    kCmdPhaseOne20 = 20,
    kCmdPhaseAll51 = 51,
};

constexpr uint32_t kInterruptCalled = 0x2000;
constexpr uint32_t kInterruptNoHighCodes = 0x100;
constexpr uint32_t kInterruptNoCancel = 0x80;
constexpr int32_t kMaxMotion = 9999;
constexpr int32_t kBranchRange = 512;

// Parameters count from 1, and a number outside the list reads as 0, so a short record acts as if
// padded with zeros.
int32_t CmdArg(const Kdx6IfRecord& command, int32_t n) {
    return n >= 1 && n <= int32_t(command.parameters.size()) ? command.parameters[size_t(n - 1)] : 0;
}

void JumpTo(CHARA_DATA& object, int32_t motion) {
    Chara_SetActionFrame(object, motion > kMaxMotion || motion < 0 ? 0 : motion, 0);
}

bool AttackConnected(const CHARA_DATA& object) {
    return object.remainingHits == 0 || object.remainingHits < object.remainingHitsStart;
}

// The interrupt bits a cancel's kind code needs; 0 for codes that do not
// cancel.
uint32_t CancelBits(int32_t code) {
    switch (code) {
    case 0: return 0x2;
    case 1: return 0x3;
    case 3: return 0xF;
    case 6: return 0xC;
    case 7: return 0xD;
    default: return 0;
    }
}

void RunCancel(CHARA_DATA& object, const Kdx6IfRecord& command) {
    const uint32_t word = object.hitStatus;
    // A cancel waits until no hits remain, unlike the hit interrupt, which needs only one of them
    // spent.
    if (object.remainingHits > 0 || word == 0 || (word & kInterruptNoCancel)) return;
    const int32_t code = CmdArg(command, 2);
    // Codes from 100 up share the bits of their last two digits: 103 is refused while 0x100 is
    // set, otherwise it needs the bits of code 3, 0xF.
    if ((word & kInterruptNoHighCodes) && code >= 100) return;
    const uint32_t bits = CancelBits(code % 100);
    if (!(word & bits)) return;
    if (CmdArg(command, 3) == 1 && !(word & 0x10)) return;
    if (CmdArg(command, 3) == 2 && !(word & 0x20)) return;
    JumpTo(object, CmdArg(command, 1));
}

void RunRandomBranch(CHARA_DATA& object, const Kdx6IfRecord& command) {
    // r runs from 0 to 511, so a third parameter of 128 branches in 128 of 512 cases, a quarter,
    // and 512 or more always branches.
    const int32_t r = SyncRand_Raw() & (kBranchRange - 1);
    if (r >= CmdArg(command, 3)) return;
    if (CmdArg(command, 4) == 0) {
        JumpTo(object, CmdArg(command, 2));
        return;
    }
    // One of the motions that follow the count, drawn at random.
    const int32_t room = int32_t(command.parameters.size()) - 5;
    // A count larger than the list is cut to what follows parameter 5: with 8 parameters at most 3
    // motions, numbers 6 to 8, take part.
    const int32_t count = std::min(CmdArg(command, 5), room);
    if (count <= 0) return;
    JumpTo(object, CmdArg(command, 6 + SyncRand_Next(count)));
}

}  // namespace

int32_t BtlFrameCmd_Phase(int32_t type) {
    switch (type) {
    case kCmdPhaseAll14:
    case kCmdPhaseAll51: return kFrameCmdEveryPhase;
    case kCmdPhaseOne15:
    case kCmdPhaseOne19:
    case kCmdPhaseOne20: return 1;
    default: return 0;
    }
}

void BtlFrameCmd_Run(CHARA_DATA& object, const Kdx6IfRecord& command) {
    switch (command.type) {
    case kCmdCancel: RunCancel(object, command); break;
    case kCmdRandomBranch: RunRandomBranch(object, command); break;
    default: break;
    }
}

void BtlHitInterrupt_Pass(CHARA_DATA& object, int32_t phase) {
    if (!object.IsLive()) return;
    if (phase == 0 && object.hitStatus != 0 && AttackConnected(object)) {
        Chara_CallHitInterrupt(object);
        object.hitStatus &= ~kInterruptCalled;
    }
    // A jump can replace frameRecord, so it is tested and read again each turn; i is not reset, so
    // the pass goes on at the next index of the new frame.
    for (size_t i = 0; object.frameRecord && i < object.frameRecord->ifs.size(); ++i) {
        const Kdx6IfRecord* command = object.frameRecord->ifs[i].get();
        if (!command) continue;
        const int32_t runs = BtlFrameCmd_Phase(command->type);
        if (runs == kFrameCmdEveryPhase || runs == phase) BtlFrameCmd_Run(object, *command);
    }
}
