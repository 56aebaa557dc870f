#include "replay/replay_pause_menu.h"

#include "battle/pause_menu/pause_menu.h"
#include "platform/os/log.h"
#include "replay/input_recorder.h"
#include "replay/replay_controller.h"
#include "replay/replay_seek.h"
#include "replay/replay_viewer.h"
#include "shell/game_thread.h"

namespace {

bool Playing() { return g_ReplayCtl.mode == kReplayCtlPlay; }

bool PauseParams(BtlPauseOpenParams& params) {
    if (!Playing()) return false;
    params.kind = g_ReplayTakeover.active ? kPauseKindAssistList : kPauseKindReplayList;
    if (!ReplayCtl_SelectRound(1, false)) params.flags |= kPauseFlagNoNextRound;
    return true;
}

// The take-over starts from the round's kept start; a round whose start did
// not fit the seek's buffer is taken over where it stands.
void TakeOverFromRoundStart() {
    if (ReplaySeek_HasRoundStart(g_ReplayCtl.replay.currentRound)) return ReplayTakeover_Restart();
    ReplayTakeover_Start(g_ReplayTakeover.side, false);
    Log_Line("replay: round %u has no kept start; %s is taken over where the round stands",
             g_ReplayCtl.replay.currentRound + 1, g_ReplayTakeover.side == 0 ? "1P" : "2P");
}

}  // namespace

void ReplayPauseMenu_Act(int32_t outcome) {
    if (!Playing()) return;
    ReplayTakeover& t = g_ReplayTakeover;
    switch (outcome) {
    case kPauseOutcomeReplayNextRound:
        if (ReplayCtl_SelectRound(1, false)) ReplayCtl_JumpRound(1);
        return;
    case kPauseOutcomeReplayPrevRound:
        // On the first round, its start again.
        ReplayCtl_JumpRound(ReplayCtl_SelectRound(-1, false) ? -1 : 0);
        return;
    case kPauseOutcomeTakeOver:
        t.coverBoth = 0;
        return TakeOverFromRoundStart();
    case kPauseOutcomeTakeOverRetry:
    case kPauseOutcomeBothSidesRetry:
        if (t.active) TakeOverFromRoundStart();
        return;
    case kPauseOutcomeBothSidesStart:
        // The other side's fighter is pad-driven since the take-over began.
        if (t.active) t.coverBoth = 1;
        return;
    case kPauseOutcomeBothSidesEnd: t.coverBoth = 0; return;
    case kPauseOutcomeTakeOverEnd:
        if (!t.active) return;
        ReplayTakeover_Stop();
        Log_Line("replay: the take-over ended; round %u plays from its start as recorded (frame %lld of the run)",
                 g_ReplayCtl.replay.currentRound + 1, (long long)g_GameThread.framesRun + 1);
        // The round from its kept start is the recorded one again, and its
        // hashes are compared again (a round without one stays unchecked).
        g_ReplayCtl.uncheckedRound = -1;
        ReplayCtl_JumpRound(0);
        return;
    default: return;
    }
}

void ReplayPauseMenu_Install() {
    BtlPauseReplayServices services;
    services.params = PauseParams;
    services.bothSidesTakenOver = [] { return g_ReplayTakeover.active != 0 && g_ReplayTakeover.coverBoth != 0; };
    services.act = ReplayPauseMenu_Act;
    BtlPauseMenu_SetReplayServices(services);
    BtlPauseMenuValues values = BtlPauseMenu_Values();
    values.takeOverSide = [] { return g_ReplayTakeover.side; };
    values.setTakeOverSide = [](int32_t side) {
        if (side == 0 || side == 1) g_ReplayTakeover.side = side;
    };
    BtlPauseMenu_SetValues(values);
}
