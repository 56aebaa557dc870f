/*
 * Fills each pool fighter's key record once a frame and feeds the owner's input history from it.
 * The keys come from the CPU decision or the pad, a replay may then replace them, and the raw copy
 * is taken before a lockout or waiting off the field clears the working record. The history is
 * pushed last, so command matching sees the cleared input.
 */
#include "chara/input/fighter_input.h"

#include "chara/input/fighter_input_services.h"
#include "chara/input/fighter_input_sources.h"
#include "chara/motion/fighter_queries.h"
#include "chara/objects/object_pools.h"
#include "chara/objects/update_list.h"
#include "chara/state/battle_flow_state.h"
#include "chara/state/team_switch.h"
#include "chara/state/training_state.h"
#include "chara/timing/frame_gates.h"
#include "input/input_history.h"
#include "script/status_stack.h"
#include "shell/hook_call.h"

namespace {

constexpr int32_t kInputStoryDrivesOtherSide = 100;
constexpr uint32_t kHumanButtonMask = 0xF;  // the four attack buttons
constexpr uint8_t kInputFacingLeft = 1;

const FighterInputServices& InputServicesOf() { return FighterInput_Services(); }

bool InputIsPoolFighter(const CHARA_DATA& object) {
    return object.objectType == kObjectTypeFighter && object.GetObjectKind() == kObjectKindPlayer;
}

// Only control lock 2 blocks the keys. Under lock 1 they are still stored, and the skill check
// decides what may start.
bool InputLockedOut(const CHARA_DATA& fighter) { return g_BtlControlLock == 2 || fighter.firstHitLatch; }

void StoreKeys(KeyStateRecord& record, uint8_t direction, uint32_t buttons) {
    KeyState_SetStick(record, direction);
    KeyState_SetButtons(record, buttons);
}

uint32_t ReadPad(int32_t pad, uint8_t facing) { return Hook_Ask(InputServicesOf().padReadTurned, 0u, pad, facing); }

void CpuInput(CHARA_DATA& fighter) {
    BtlCpuRequest request;
    request.tutorial = g_BtlModeInfo.IsLessonKind() ? 1 : 0;
    // A side value of -1 stands in when the mode fixes the CPU; otherwise the training setting is
    // used, which can itself be -1.
    request.sideValue = Hook_Ask(InputServicesOf().cpuFixedByMode, false) ? -1 : BtlInput_GetTrainingSide();
    request.copyDummySettings = g_BtlModeInfo.IsTrainingBattle();
    request.lockedOut = InputLockedOut(fighter);
    BtlCpuChoice choice;
    {
        CBtlStatusStack_Auto current(g_BtlStatusStack, {BtlObj_GetHandle(&fighter), 0});
        // When the decision fails or no service is set, anything it wrote into the choice is
        // thrown away for the default one.
        if (!Hook_Ask(InputServicesOf().cpuDecide, false, fighter, request, choice)) choice = BtlCpuChoice{};
    }
    // A lesson's recording may play the CPU's fighter in its place.
    if (request.tutorial && !Chara_OwnerOffField(fighter))
        Hook_Call(InputServicesOf().tutorialOverrideInput, fighter, choice.direction, choice.buttons);
    StoreKeys(fighter.keyState, choice.direction, choice.buttons);
}

void HumanInput(CHARA_DATA& fighter) {
    const bool onField = !Chara_OwnerOffField(fighter);
    const int32_t padSide = BtlInput_PadSide(fighter);
    if (onField) Hook_Call(InputServicesOf().padRecordInput, padSide, fighter.muki);
    uint32_t keys = ReadPad(padSide, fighter.muki);
    const BtlTrainingRecorder& recorder = g_BtlTrainingRecorder;
    if (recorder.state != kRecorderOff && !recorder.paused) {
        // The training dummy's recording is played on pad 0; with the merge
        // flag the other player's pad adds to it on the recorder's side.
        keys = ReadPad(0, fighter.muki);
        if (recorder.side == fighter.side && recorder.mergeFlag) {
            const uint32_t merged = ReadPad(1, fighter.muki);
            // Pad 0's direction wins unless it is neutral, while the buttons of both pads are
            // joined. With no direction and button bit 1 on pad 0, and a direction with button bit
            // 2 on pad 1, the result is pad 1's direction with button bits 3.
            if (KeyState_Direction(keys) == 0) keys = (keys & kKeyButtonMask) | (merged & ~kKeyButtonMask);
            keys |= merged & kKeyButtonMask;
        }
    }
    uint8_t direction = KeyState_Direction(keys);
    uint32_t buttons = keys & kKeyButtonMask;
    if (onField) Hook_Call(InputServicesOf().tutorialOverrideInput, fighter, direction, buttons);
    // The mask applies to human input only; the CPU and replay paths store their buttons without
    // it.
    StoreKeys(fighter.keyState, direction, buttons & kHumanButtonMask);
    Chara_DummyRecorderStep(fighter, fighter.playerNo);
}

// A replay gives the fighter its recorded input in place of the frame's:
// the key record takes it as it took the frame's own, so that its pressed
// and released edges are the recorded ones too.
void ReplayInput(CHARA_DATA& fighter, const KeyStateRecord& before) {
    uint8_t direction = KeyState_Direction(fighter.keyState.current);
    uint32_t buttons = fighter.keyState.current & kKeyButtonMask;
    if (!Hook_Ask(InputServicesOf().replayInput, false, fighter, direction, buttons)) return;
    fighter.keyState = before;
    StoreKeys(fighter.keyState, direction, buttons);
}

void TakeInput(CHARA_DATA& fighter) {
    // This copy must be made before either input source writes, since ReplayInput rewinds to it to
    // get the edges right.
    const KeyStateRecord before = fighter.keyState;
    if (fighter.isCpu)
        CpuInput(fighter);
    else
        HumanInput(fighter);
    ReplayInput(fighter, before);
    // The raw record keeps what was read even when the line below clears the working one.
    StoreKeys(fighter.keyStateRaw, KeyState_Direction(fighter.keyState.current),
              fighter.keyState.current & kKeyButtonMask);
    // A team's member waiting off the field does nothing with what it reads.
    if (InputLockedOut(fighter) || BtlTeam_IsWaiting(fighter)) KeyState_Clear(fighter.keyState);
}

}  // namespace

int32_t BtlInput_PadSide(const CHARA_DATA& fighter) {
    const BtlModeInfo& mode = g_BtlModeInfo;
    const bool otherSide = mode.IsTrainingBattle() && (mode.sideSwap == 1 || mode.storySetting == kInputStoryDrivesOtherSide);
    // 1 - side swaps sides 0 and 1, so the fighter is driven from the opponent's pad.
    return otherSide ? 1 - fighter.side : fighter.side;
}

int32_t BtlInput_GetTrainingSide() {
    const BtlModeInfo& mode = g_BtlModeInfo;
    if (mode.playKind != kPlayKindSingle || mode.subMode == kSubModeSurvival) return -1;
    return Hook_Ask(InputServicesOf().dummyControl, 0);
}

void BtlInput_UpdateAll() {
    // While halted, no history is pushed either, so held inputs do not grow older.
    if (BtlChara_IsHalted()) return;
    const bool roundRuns = g_BtlRoundFlow.phase != 0;
    for (int32_t i = 0; i < g_BtlCharaUpdateList.count; ++i) {
        CHARA_DATA* fighter = BtlCharaUpdateList_LiveAt(i);
        if (!fighter || !InputIsPoolFighter(*fighter)) continue;
        if (roundRuns) TakeInput(*fighter);
        // Runs even in round phase 0, when no new keys are taken: the history then receives the
        // key record as it stands.
        if (PLAYER_DATA* owner = fighter->GetOwnerPlayer()) BtlInput_PushHistory(*owner, 0);
    }
    if (roundRuns) Hook_Call(InputServicesOf().padFrameEnd);
}

void BtlInput_PushHistory(PLAYER_DATA& owner, int32_t mode) {
    uint8_t direction = KeyState_Direction(owner.keyState.current);
    // Only the history word is mirrored for a left-facing owner; the key record keeps its
    // direction.
    if (owner.muki == kInputFacingLeft) direction = Direction_Mirror(direction);
    const uint32_t word = InputHistory_Word(direction, owner.keyState.current);
    InputHistory& history = owner.inputHistory;
    // In mode 1 a newest entry of duration 0 or 1 is dropped: its slot is overwritten with the
    // older entry and the cursor steps back, so the new word is added after that older one. An
    // entry of duration 2 stays.
    if (mode == 1 && history.entries[history.cursor].duration < 2) {
        const int32_t before = InputHistory_Older(history.cursor);
        history.entries[history.cursor] = history.entries[before];
        history.cursor = before;
    }
    InputHistory_Add(history, word);
}
