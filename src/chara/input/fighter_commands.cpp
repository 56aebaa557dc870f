/*
 * Turns a fighter's input, a CPU choice or a forced number into a pending move change. The
 * per-frame check picks a forced number if one applies, then the match builds a context, filters
 * the owner's skill list by usability, input and the script's Check, and assigns the winner to the
 * fighter's next move. A pending move is then written to the owner's command record. The global
 * match state carries the matched command to the scripts, so it must be filled before a Check
 * runs.
 */
#include "chara/input/fighter_commands.h"

#include <algorithm>
#include <cstring>

#include "chara/input/fighter_input_services.h"
#include "chara/input/fighter_input_sources.h"
#include "chara/loop/object_update.h"
#include "chara/motion/fighter_queries.h"
#include "chara/moves/move_change.h"
#include "chara/moves/move_step_services.h"
#include "chara/natives/command_check_natives.h"
#include "chara/objects/frame_attributes.h"
#include "chara/objects/object_pools.h"
#include "chara/state/battle_flow_state.h"
#include "chara/state/replay_state.h"
#include "script/skill_command_list.h"
#include "shell/hook_call.h"

BtlCommandMatchState g_BtlCommandMatch;

namespace {

constexpr int32_t kAirSkillCheck = 10;
constexpr int32_t kStoryDrivesOtherSide = 100;
constexpr uint8_t kCancelLatchOn = 255;
// The words of a command record: the skill's number, the cancel latch, the
// cancel tests of bits 1, 2, 4, 8 and 6, the two cancel levels, the last
// buttons of the matched command.
enum CommandRecordWord : int32_t {
    kRecordNum = 0,
    kRecordLatch = 1,
    kRecordCancelTests = 2,
    kRecordCancelLevels = 7,
    kRecordLastButtons = 9,
};
constexpr int32_t kRecordedCancelBits[] = {1, 2, 4, 8, 6};

const FighterInputServices& CommandInputServices() { return FighterInput_Services(); }

bool ActiveSlot(const CHARA_DATA& fighter) { return fighter.GetActiveSlotFlag() != 0; }

// The position state's bit: standing, in the air, crouching.
uint32_t StateMaskOf(const CHARA_DATA& fighter) {
    // State 0, 1 or 2 gives bit 1, 2 or 4. Any other state gives an empty mask, which makes
    // Chara_IsCommandUsable refuse every skill.
    const int32_t state = Chara_PositionState(fighter);
    return state >= 0 && state <= 2 ? 1u << state : 0u;
}

int32_t InputWindowOf(int32_t delayMode) {
    return delayMode == 1 ? kSkillInputWindowLong : delayMode == 2 ? kSkillInputWindowShort : kSkillInputWindowNone;
}

BtlCommandContext ContextOf(CHARA_DATA& fighter, PLAYER_DATA& owner, CBtlSkillCommandList& list) {
    BtlCommandContext context;
    context.fighter = &fighter;
    context.owner = &owner;
    context.list = &list;
    context.stateMask = StateMaskOf(fighter);
    context.inputWindow = InputWindowOf(fighter.commandDelayMode);
    // The word counts as a window only while airSkill holds the check value and the word is
    // positive. Otherwise it is 0, which InputPasses takes over only if the normal window is not
    // above 0 either.
    context.tagWindow = owner.airSkill == kAirSkillCheck && owner.airSkillWord > 0 ? owner.airSkillWord : 0;
    return context;
}

bool CheckPasses(CBtlSkillCommandList& list, int32_t index) { return list.Check(index).value_or(false); }

int32_t MatchByNumber(const BtlCommandContext& context, int32_t number) {
    CBtlSkillCommandList& list = *context.list;
    const int32_t index = list.FindByNum(number);
    // A number that is not in the list comes back as an index at or past Count, so the range test
    // must come before At.
    if (index >= list.Count() || !Chara_IsCommandUsable(context, list.At(index))) return -1;
    return CheckPasses(list, index) ? index : -1;
}

// The input test of a skill; a human's pass leaves its command for the
// natives.
bool InputPasses(const BtlCommandContext& context, const BtlSkillRecord& skill) {
    SkillMatchRequest request = context.list->RequestFor(skill);
    request.directionMode = context.inputWindow;
    // An air skill takes the tag window only when it is at least as large as the normal one, so a
    // nearly spent tag window never shortens the input window.
    if ((skill.flags & kSkillFlag_AirSkill) && context.tagWindow >= context.inputWindow)
        request.directionMode = context.tagWindow;
    if (!context.list->MatchCommands(skill, request)) return false;
    // Written before the caller runs Check, so the script can read which command matched. A CPU
    // fighter leaves the zeros set at the start of Chara_MatchCommand.
    if (!context.fighter->isCpu) {
        g_BtlCommandMatch.lastButtons = int32_t(skill.commands[size_t(request.matchedCommand)].lastButtons);
        g_BtlCommandMatch.commandIndex = request.matchedCommand;
    }
    return true;
}

int32_t MatchInList(const BtlCommandContext& context) {
    CBtlSkillCommandList& list = *context.list;
    const CHARA_DATA& fighter = *context.fighter;
    const int32_t cpuChoice = fighter.isCpu ? Hook_Ask(CommandInputServices().cpuChosenCommand, 0, fighter) : 0;
    for (int32_t i = 0; i < list.Count(); ++i) {
        const BtlSkillRecord& skill = list.At(i);
        if (!Chara_IsCommandUsable(context, skill)) continue;
        // The CPU's chosen skill skips the input test only. It must still be usable and pass its
        // Check, and the CPU's other skills are still tested by input on the way down the list.
        const bool chosen = fighter.isCpu && skill.num == cpuChoice;
        if ((chosen || InputPasses(context, skill)) && CheckPasses(list, i)) return i;
    }
    return -1;
}

void ClearCommandRecord(int32_t (&record)[10]) {
    std::fill(std::begin(record), std::end(record), 0);
    record[kRecordNum] = -1;
}

// The owner's current command record takes the started skill and the cancel
// state it was entered in; once its move change is pending the record moves
// on to be the previous one.
void RecordCommand(CHARA_DATA& fighter, PLAYER_DATA& owner, const BtlSkillRecord* started) {
    int32_t(&current)[10] = owner.cmdInfo[0].commands[0];
    if (started) {
        // The cancel state is sampled here because running the move changes below can replace the
        // move it describes.
        current[kRecordNum] = started->num;
        current[kRecordLatch] = ActiveSlot(fighter) ? kCancelLatchOn : 0;
        for (int32_t i = 0; i < int32_t(std::size(kRecordedCancelBits)); ++i)
            current[kRecordCancelTests + i] =
                Hook_Ask(CharaMoveSteps_Services().checkCancel, uint8_t(0), fighter, kRecordedCancelBits[i]);
        current[kRecordCancelLevels] = Chara_CancelLevel(fighter, 0);
        current[kRecordCancelLevels + 1] = Chara_CancelLevel(fighter, 1);
        current[kRecordLastButtons] = g_BtlCommandMatch.lastButtons;
    }
    // Also reached with no started skill, so a request left pending by an earlier call can still
    // shift the record. Until a change is reported, the current record stays and a later start
    // overwrites it.
    if (Chara_RunMoveChanges(fighter, false)) {
        std::copy(std::begin(current), std::end(current), owner.cmdInfo[0].commands[1]);
        ClearCommandRecord(current);
    }
}

// Notes the fighter's current move as one the check ran at once this frame;
// false when both places are taken.
bool NoteMovePick(PLAYER_DATA& owner, const CHARA_DATA& fighter) {
    // The count is tested on both ends because it is used directly as an index into movePicks.
    if (owner.movePickCount < 0 || owner.movePickCount >= int32_t(std::size(owner.movePicks))) return false;
    char* pick = owner.movePicks[owner.movePickCount++];
    // A name longer than the slot is cut to leave one byte for the closing zero.
    const size_t length = std::min(fighter.move.mvName.size(), sizeof owner.movePicks[0] - 1);
    std::memcpy(pick, fighter.move.mvName.data(), length);
    pick[length] = 0;
    return true;
}

// The move request of skill `index` of the list: its move, its number as
// the command number, the count of skills from it to the list's end as the
// priority (earlier skills win), and the list's current parameter.
MvChangeRequest SkillMoveRequest(const CBtlSkillCommandList& list, int32_t index) {
    const BtlSkillRecord& skill = list.At(index);
    MvChangeRequest request = skill.updateRequest;
    request.cmdNumber = skill.num;
    // In a list of 40 skills, index 0 gets priority 40 and index 39 gets priority 1, so a valid
    // index never yields 0.
    request.priority = list.Count() - index;
    request.changeWord = list.spUseBuffer;
    return request;
}

}  // namespace

int32_t Chara_PositionState(const CHARA_DATA& fighter) {
    return fighter.asPosStatusFlag.Runs() ? fighter.asPosStatusFlag.value
                                          : Hook_Ask(CommandInputServices().framePosState, 0, fighter);
}

bool Chara_IsOnGround(const CHARA_DATA& object) {
    const int32_t position = Chara_PositionState(object);
    return position == kPostureStand || position == kPostureCrouch;
}

bool Chara_IsCommandUsable(const BtlCommandContext& context, const BtlSkillRecord& skill) {
    const uint32_t flags = skill.flags;
    if (flags & kSkillFlag_AddCommand) return false;
    if ((flags & kSkillFlag_CpuSkill) && !context.fighter->isCpu) return false;
    // Control lock 1 still lets round-start skills through; the other tests below apply to them as
    // well.
    if (g_BtlControlLock == 1 && !(flags & kSkillFlag_RoundStart)) return false;
    if (skill.failTime > 0) return false;
    if ((flags & kSkillFlag_FailedKo) && g_BtlRoundFlow.IsFinishing()) return false;
    const bool partner = context.owner && (context.owner->playerFlags & kPlayerFlag_TagPartner);
    // The flag and the owner's role must agree both ways: a partner can use partner commands only,
    // and a fighter who is no partner can use none of them.
    if (((flags & kSkillFlag_PartnerCommand) != 0) != partner) return false;
    return (uint32_t(skill.posStatus) & context.stateMask) != 0;
}

bool Chara_IsCommandStillValid(CBtlSkillCommandList& list, int32_t index) {
    // An index out of range means the pending move did not come from this list, so there is no
    // script to ask and the move is kept.
    if (index < 0 || index >= list.Count()) return true;
    return list.CheckAlive(index);
}

// Neither Chara_IsCommandUsable nor the skill's Check is consulted here, so the caller must
// already know that the skill may start.
int32_t Chara_RequestSkillMove(CHARA_DATA& object, int32_t commandId) {
    PLAYER_DATA* owner = object.GetOwnerPlayer();
    CBtlSkillCommandList* list = owner ? owner->commandData : nullptr;
    if (!list) return 0;
    const int32_t index = list->FindByNum(commandId);
    if (index >= list->Count()) return 0;
    return object.nextMove.Assign(SkillMoveRequest(*list, index), 0);
}

int32_t Chara_MatchCommandByNumber(CHARA_DATA& fighter, int32_t number) {
    PLAYER_DATA* owner = fighter.GetOwnerPlayer();
    CBtlSkillCommandList* list = owner ? owner->commandData : nullptr;
    if (!list) return -1;
    // The order of the two guards matters: the second pushes the list's new top entry onto the
    // global stack. Both are undone in reverse order when the scope ends.
    CBtlStatusStack_Auto onList(*list, {BtlObj_GetHandle(&fighter), 0});
    CBtlStatusStack_Auto current(g_BtlStatusStack, list->Top());
    return MatchByNumber(ContextOf(fighter, *owner, *list), number);
}

int32_t Chara_MatchCommand(CHARA_DATA& fighter, int32_t forced) {
    // Cleared before the early return, so a fighter without a list does not leave the previous
    // fighter's match for the scripts to read.
    g_BtlCommandMatch.lastButtons = g_BtlCommandMatch.commandIndex = 0;
    PLAYER_DATA* owner = fighter.GetOwnerPlayer();
    CBtlSkillCommandList* list = owner ? owner->commandData : nullptr;
    if (!list) return -1;
    // Read before any script runs. An air-skill check that a script starts during this match is
    // therefore not wiped at the end and lasts until the next call.
    const bool airSkillChecked = owner->airSkill == kAirSkillCheck;
    int32_t matched = -1;
    bool taken = false;
    {
        CBtlStatusStack_Auto onList(*list, {BtlObj_GetHandle(&fighter), 0});
        CBtlStatusStack_Auto current(g_BtlStatusStack, list->Top());
        // A pending command whose skill no longer stands is dropped.
        if (fighter.nextMove.HasName() &&
            !Chara_IsCommandStillValid(*list, list->FindByNum(fighter.nextMove.cmdNumber)))
            fighter.nextMove.Clear();
        // The list's direction settings must be in place before matching, since the list is shared
        // by whatever fighters have this owner.
        list->directionCheckMode = fighter.commandDelayMode;
        list->directionCheckWord = fighter.commandDelay;
        const BtlCommandContext context = ContextOf(fighter, *owner, *list);
        if (forced > 0) {
            // The flag is up only while the forced skill is being matched, so its Check can tell a
            // forced start from one made by input.
            g_BtlCommandMatch.forced = 1;
            matched = MatchByNumber(context, forced);
            g_BtlCommandMatch.forced = 0;
        } else {
            matched = MatchInList(context);
        }
        // Assign may refuse the request. The index is still returned as a match, but the skill is
        // then not recorded as started.
        if (matched >= 0) taken = fighter.nextMove.Assign(SkillMoveRequest(*list, matched), 0) != 0;
        // Runs once per call whether or not a skill matched, after the list has been searched.
        list->StepCounters();
    }
    if (fighter.nextMove.HasName()) RecordCommand(fighter, *owner, taken ? &list->At(matched) : nullptr);
    if (airSkillChecked) owner->airSkill = owner->airSkillWord = 0;
    return matched;
}

void Chara_CheckCommandInput(CHARA_DATA& fighter, bool runNow) {
    if (fighter.IsSubChara()) return;
    const FighterInputServices& services = CommandInputServices();
    const bool cpuRemembered = fighter.isCpu && services.cpuChosenCommand;
    // The CPU choice and the local input are saved before the move code is picked and matched, so
    // that a failed forced attempt can put them back.
    const int32_t cpuChoice = cpuRemembered ? services.cpuChosenCommand(fighter) : 0;
    const uint32_t localInput = Hook_Ask(services.localInputSave, 0u);
    const bool cancelFrame = ActiveSlot(fighter);
    int32_t takeOver = 0;
    const int32_t forced = runNow || cancelFrame ? Chara_PickMoveCode(fighter, takeOver) : 0;
    PLAYER_DATA* owner = fighter.GetOwnerPlayer();
    // The move name is noted before matching because a match updates the fighter at once and may
    // change its move. The note is taken back below when nothing matched.
    const bool picked = runNow && owner && NoteMovePick(*owner, fighter);

    if (Chara_MatchCommand(fighter, forced) >= 0) {
        if (runNow) UpdateCharaData_Func(fighter);
        return;
    }
    if (picked) --owner->movePickCount;
    // Past this point a forced number was tried on a frame without a cancel, which happens only
    // with runNow. A failed match by input has nothing to restore.
    if (!forced || cancelFrame) return;
    if (cpuRemembered) Hook_Call(services.cpuRestoreChosenCommand, fighter, cpuChoice);
    const BtlModeInfo& mode = g_BtlModeInfo;
    if (mode.IsTrainingBattle() && g_BtlReplayState.recorderState != kReplayRecorderRecording &&
        fighter.side != mode.humanSide && mode.storySetting != kStoryDrivesOtherSide)
        Hook_Call(services.localInputRestore, localInput);
}
