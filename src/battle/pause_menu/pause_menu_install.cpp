#include "battle/pause_menu/pause_menu_install.h"

#include "battle/loop/pause_pre_step.h"
#include "battle/pause_menu/pause_menu.h"
#include "battle/records/chara_table.h"
#include "chara/state/battle_flow_state.h"
#include "chara/state/battle_side_record.h"
#include "shell/hook_call.h"

namespace {

// A lesson battle pauses into its lesson kind, its items shown or greyed by
// what the lesson has; a replay into the replay's kind (its round jumps and
// take-over). The menu a finished lesson opens has no way back into the
// fight, which is over: its round waits for the menu's choice.
void OpenPauseMenu(int32_t page, int32_t side) {
    BtlPauseOpenParams params;
    params.kind = BtlPauseMenu_KindFor(page, g_BtlModeInfo.playKind);
    if (params.kind != page) params.flags = Hook_Ask(BtlPauseMenu_LessonServices().flags, 0u);
    else Hook_Ask(BtlPauseMenu_ReplayServices().params, false, params);
    params.cancellable = g_BtlRoundFlow.IsFinishing() ? 0 : 1;
    BtlPauseMenu_Open(side, params);
}

// One held frame: the menu steps and draws; a finished menu goes, and its
// outcome is what the battle acts on.
void StepOpenPauseMenu() {
    BtlPauseMenu_Step();
    BtlPauseMenu_Draw();
    BtlPauseMenu_DestroyIfDone();
    if (!BtlPauseMenu_IsOutcomeReady()) return;
    const int32_t outcome = BtlPauseMenu_GetOutcome();
    const BtlPauseLessonServices& lesson = BtlPauseMenu_LessonServices();
    // The lesson operations act on the lesson; the battle resumes (or is
    // left, when the lesson rebuilds it through the VS screen).
    if (outcome >= kPauseOutcomeLessonRetry && outcome <= kPauseOutcomeLessonToTraining && lesson.act) {
        lesson.act(outcome);
        BtlPause_SetMenuResult(kPauseResultResume);
        return;
    }
    // The replay operations act on the playback, which then plays on.
    const BtlPauseReplayServices& replay = BtlPauseMenu_ReplayServices();
    if (outcome >= kPauseOutcomeReplayNextRound && outcome <= kPauseOutcomeBothSidesRetry && replay.act) {
        replay.act(outcome);
        BtlPause_SetMenuResult(kPauseResultResume);
        return;
    }
    BtlPause_SetMenuResult(outcome);
}

bool SideCharaPlayable(int32_t side) {
    return side >= 0 && side < kBtlSideCount && BtlCharaTbl_IsPlayable(g_BtlPlayerRecords[side].chara);
}

}  // namespace

void BtlPauseMenu_InstallServices() {
    BtlPauseMenuServices services = BtlPauseMenu_Services();
    services.open = OpenPauseMenu;
    services.step = StepOpenPauseMenu;
    services.close = BtlPauseMenu_Destroy;
    BtlPauseMenu_SetServices(services);
    BtlPauseMenuValues values = BtlPauseMenu_Values();
    values.sideCharaPlayable = SideCharaPlayable;
    BtlPauseMenu_SetValues(values);
}
