#include "replay/replay_viewer.h"

#include <algorithm>
#include <cstdio>

#include "battle/loop/battle_frame_services.h"
#include "battle/loop/battle_proc_services.h"
#include "battle/loop/pause_pre_step.h"
#include "battle/loop/round_state.h"
#include "battle/records/win_marks.h"
#include "chara/state/battle_flow_state.h"
#include "chara/state/replay_state.h"
#include "gfx/draw_list.h"
#include "input/pad_state.h"
#include "replay/input_recorder.h"
#include "replay/replay_controller.h"
#include "replay/replay_seek.h"
#include "replay/replay_state_block.h"
#include "rollback/btl_state.h"
#include "files/text_table.h"
#include "platform/os/log.h"
#include "scene/sys_window.h"
#include "sprite/script_table_readers.h"

namespace {

constexpr int32_t kHudLayer = 760;
constexpr int32_t kBarX = 140;
constexpr int32_t kBarY = 550;
constexpr int32_t kBarWidth = 1000;
constexpr int32_t kBarHeight = 6;
constexpr int32_t kTimeY = 560;
constexpr uint32_t kBarBack = 0x64FFFFFFu;
constexpr uint32_t kBarFill = 0xFFFFFFFFu;
constexpr uint32_t kBarBoundary = 0xFF000000u;
constexpr int32_t kGuideFirstY = 592;
constexpr int32_t kGuideSecondY = 624;
// The guide's two lines stand on a dark band, so the fighters' feet and the
// floor behind them never blur its words; it ends above the gauges' numbers.
constexpr int32_t kGuideBandMargin = 8;
constexpr int32_t kGuideBandHeight = 62;
constexpr uint32_t kGuideBand = 0x8C000000u;
constexpr int32_t kCancelRepeatAfter = 20;
constexpr int32_t kCancelRepeatEvery = 3;
// The guide shows under the seek's hold and the network hold, not under a menu.
constexpr int32_t kGuidePauseKindLast = 9;

enum ReplayPadButton : int32_t {
    kButtonInputDisplay = 0,
    kButtonGuide = 1,
    kButtonR1 = 4,
    kButtonL1 = 5,
    kButtonR2 = 6,
    kButtonL2 = 7,
};

// The viewer's words: rows of its text file in the language's folder.
constexpr const char* kViewerTextsFile = "System/str_jp/ReplayViewerText.csv";

struct ViewerState {
    int32_t progressTimer = 0;
    int32_t cancelHeld = 0;
    CCsvTextData texts;
};
ViewerState g_viewer;

const char* Word(ReplayViewerWord row) { return g_viewer.texts.Get(uint32_t(row)); }

bool Playing() { return g_ReplayCtl.mode == kReplayCtlPlay; }

bool Pressed(const PadState& pad, int32_t button) { return (pad.buttons[button] & kPadPressed) != 0; }

// Cancel pressed, or held long enough to repeat.
bool CancelAsked(const PadState& pad) {
    if (!PadState_CheckCancel(pad, kPadTestHeld)) {
        g_viewer.cancelHeld = 0;
        return false;
    }
    const int32_t held = g_viewer.cancelHeld++;
    if (held == 0) return true;
    return held >= kCancelRepeatAfter && (held - kCancelRepeatAfter) % kCancelRepeatEvery == 0;
}

// A seek, or a pending step cleared when one runs.
void StartSeekOrClearStep() {
    if (ReplaySeek_Running()) g_ReplaySeek.step = 0;
    else ReplaySeek_RequestSeek(0);
}

// The first control of the table that the frame's input asks for, and
// its name for the log (null: none acted).
const char* SeekControls(const PadState& pad) {
    ReplaySeek& seek = g_ReplaySeek;
    const bool running = ReplaySeek_Running();
    const uint8_t newDir = pad.dir.Changed() ? pad.dir.newDir : 0;
    if (Pressed(pad, kButtonL2)) {
        const bool back = ReplayCtl_SelectRound(-1, false);
        ReplayCtl_JumpRound(back ? -1 : 0);
        return back ? "previous round" : "round again";
    }
    if (Pressed(pad, kButtonR2)) {
        if (!ReplayCtl_SelectRound(1, false)) return nullptr;
        ReplayCtl_JumpRound(1);
        return "next round";
    }
    if (PadState_CheckDecide(pad, kPadTestPressed)) {
        if (running) ReplaySeek_Resume();
        else ReplaySeek_RequestSeek(0);
        return running ? "resume" : "pause";
    }
    if (Pressed(pad, kButtonL1)) {
        seek.speedA = !seek.speedA;
        seek.speedB = 0;
        return seek.speedA ? "half speed" : "normal speed";
    }
    if (Pressed(pad, kButtonR1)) {
        seek.speedB = !seek.speedB;
        seek.speedA = 0;
        return seek.speedB ? "quarter speed" : "normal speed";
    }
    if (newDir == 4) {
        ReplaySeek_RequestSeek(running ? -1 : 0);
        return running ? "step back" : "pause";
    }
    if (CancelAsked(pad)) {
        if (running) ReplaySeek_ReturnToLive();
        else StartSeekOrClearStep();
        return running ? "back to the pause" : "pause";
    }
    if (newDir != 6 || seek.fastPlay) return nullptr;
    if (running && !g_BtlRoundFlow.IsFinishing()) {
        seek.fastPlay = 1;
        seek.fastPlayFrames = 0;
        ReplaySeek_Resume();
        return "step forward";
    }
    StartSeekOrClearStep();
    return "pause";
}

int32_t RoundLength(ReplayInputSet& round) {
    int32_t length = 0;
    for (ReplayInputStream& stream : round.streams) length = std::max(length, ReplayInputStream_TotalFrames(stream));
    return length;
}

void DrawProgress() {
    CReplayFile& replay = g_ReplayCtl.replay;
    int32_t total = 0, position = 0;
    for (size_t r = 0; r < replay.rounds.size(); ++r) {
        const int32_t length = RoundLength(replay.rounds[r]);
        if (r < replay.currentRound) position += length;
        if (r == replay.currentRound) position += ReplayInputSet_Frames(replay.rounds[r]);
        total += length;
    }
    if (total <= 0) return;
    DrawList_AddSolidRect(nullptr, kBarX, kBarY, kBarWidth, kBarHeight, kBarBack, kHudLayer, 0);
    int32_t boundary = 0;
    for (size_t r = 0; r + 1 < replay.rounds.size(); ++r) {
        boundary += RoundLength(replay.rounds[r]);
        const int32_t x = kBarX + int32_t(int64_t(boundary) * kBarWidth / total);
        DrawList_AddSolidRect(nullptr, x, kBarY, 1, kBarHeight, kBarBoundary, kHudLayer + 2, 0);
    }
    const int32_t filled = int32_t(int64_t(std::min(position, total)) * kBarWidth / total);
    DrawList_AddSolidRect(nullptr, kBarX, kBarY, filled, kBarHeight, kBarFill, kHudLayer + 1, 0);
    SysWin_DrawFont3Text(kBarX + filled, kTimeY, ReplayHud_TimeText(position).c_str(), kBarFill, kHudLayer, 0);
}

void DrawGuide() {
    if (!g_ReplayCtl.guideShown || BtlPause_GetKind() > kGuidePauseKindLast) return;
    DrawList_AddSolidRect(nullptr, kBarX - kGuideBandMargin, kGuideFirstY - kGuideBandMargin,
                          kBarWidth + 2 * kGuideBandMargin, kGuideBandHeight, kGuideBand, kHudLayer - 1, 0);
    SysWin_DrawFont3Text(kBarX, kGuideFirstY, ReplayHud_GuideLine(0).c_str(), kBarFill, kHudLayer, 0);
    SysWin_DrawFont3Text(kBarX, kGuideSecondY, ReplayHud_GuideLine(1).c_str(), kBarFill, kHudLayer, 0);
}

void Overlays(bool overlaysOn) {
    if (!overlaysOn || !Playing() || g_BtlRoundFlow.phase < 2) return;
    ReplayHud_Controls();
    ReplayHud_Draw();
}

bool HoldsBattle() { return ReplaySeek_HoldsBattle(); }

// Each battle pass: the seek first (it may load an earlier state), then
// the hash check of the frame the battle is on.
void PassStep() {
    ReplaySeek_Step();
    ReplayCtl_PassStep();
}

}  // namespace

bool ReplayCtl_SelectRound(int32_t delta, bool apply) {
    ReplayController& c = g_ReplayCtl;
    if (c.mode != kReplayCtlPlay) return false;
    const int64_t target = int64_t(c.replay.currentRound) + delta;
    if (target < 0 || target >= int64_t(c.replay.rounds.size())) return false;
    if (apply) {
        c.replay.currentRound = uint32_t(target);
        // The restarted round is then the replay's round, not a new one.
        const int32_t battleRound = int32_t(target % 10);
        g_BtlWinMarks.roundWords[kWinWordRoundIndex] = battleRound;
        c.battleRoundSeen = battleRound;
    }
    return true;
}

void ReplayCtl_JumpRound(int32_t delta) {
    ReplayController& c = g_ReplayCtl;
    if (!ReplayCtl_SelectRound(delta, false)) return;
    const uint32_t target = uint32_t(int64_t(c.replay.currentRound) + delta);
    ReplaySeek_Resume();
    // A round reached before starts again from its kept start, a later one
    // is played on to: either way the battle is the recorded one.
    if (ReplaySeek_HasRoundStart(target)) return ReplaySeek_RequestRoundStart(target);
    if (delta > 0) return ReplaySeek_SkipToRound(target);
    // Without its kept start (the state did not fit the seek's buffer) the
    // battle restarts the round from its recorded start values; the fight
    // that follows is not the recorded one, so its hashes are not compared.
    ReplayCtl_SelectRound(delta, true);
    ReplayCtl_RestoreMarks();
    ReplayCtl_RestoreRoundState();
    c.uncheckedRound = int32_t(target);
    Log_Line("replay: round %u restarts without its kept start; its state hashes are not compared", target + 1);
    g_BtlExitRequest = kExitRestartRound;
}

std::string ReplayHud_TimeText(int32_t frames) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", frames / 3600, frames / 60 % 60);
    return text;
}

std::string ReplayHud_GuideLine(int32_t line) {
    const ReplaySeek& seek = g_ReplaySeek;
    std::string text;
    char piece[160];
    const auto add = [&](const char* tag, ReplayViewerWord word) {
        std::snprintf(piece, sizeof piece, "%s%%%s%%%s", text.empty() ? "" : " ", tag, Word(word));
        text += piece;
    };
    // The aids and the seek on the first line, the speeds and the rounds on
    // the second; the controls only while they work.
    if (line == 0) {
        add("SQUARE", kViewerWordInputs);
        add("TRIANGLE", kViewerWordGuide);
    }
    if (!seek.controlsAvailable) return text;
    if (line == 0) {
        add("OK", ReplaySeek_Running() ? kViewerWordResume : kViewerWordPause);
        add("CANCEL", kViewerWordReturn);
        add("DPAD_L", kViewerWordStepBack);
        add("DPAD_R", kViewerWordStepForward);
        return text;
    }
    add("L1", seek.speedA ? kViewerWordHalfOff : kViewerWordHalf);
    add("R1", seek.speedB ? kViewerWordQuarterOff : kViewerWordQuarter);
    add("L2", ReplayCtl_SelectRound(-1, false) ? kViewerWordPreviousRound : kViewerWordRestartRound);
    if (ReplayCtl_SelectRound(1, false)) add("R2", kViewerWordNextRound);
    return text;
}

void ReplayViewer_LoadTexts() {
    if (!g_viewer.texts.Load(kViewerTextsFile))
        Log_Line("replay: the viewer's words %s could not be read; its guide shows only buttons", kViewerTextsFile);
}

const char* ReplayViewer_Word(ReplayViewerWord row) { return Word(row); }

void ReplayHud_Controls() {
    // A round jump playing on to its round takes no other control.
    if (!Playing() || g_BtlRoundFlow.phase < 2 || ReplaySeek_Skipping()) return;
    PadState pad;
    PadState_GetAnyPad(pad);
    ReplayController& c = g_ReplayCtl;
    if (Pressed(pad, kButtonInputDisplay)) {
        c.inputDisplayShown = !c.inputDisplayShown;
        g_BtlReplayState.inputDisplay = c.inputDisplayShown;
    }
    if (Pressed(pad, kButtonGuide)) c.guideShown = !c.guideShown;
    // The next playback shows the aids as this one leaves them.
    if (Pressed(pad, kButtonInputDisplay) || Pressed(pad, kButtonGuide)) ReplayCtl_SaveToggles();
    const int32_t pause = BtlPause_GetKind();
    const bool menuHolds = pause == kBtlPauseMenu || pause == kBtlPauseNetworkHold;
    const char* control = !menuHolds && !g_BtlRoundFlow.IsFinishing() ? SeekControls(pad) : nullptr;
    if (control) {
        g_viewer.progressTimer = kReplayProgressFrames;
        Log_Trace("replay viewer: %s (round %u, playback frame %d, %d hashes compared)", control,
                  c.replay.currentRound + 1, g_ReplaySeek.frame, c.hashesCompared);
    }
    if (!ReplaySeek_Running() && g_ReplaySeek.speedB) g_viewer.progressTimer = kReplayProgressFrames;
}

void ReplayHud_Draw() {
    if (g_viewer.progressTimer > 0) {
        --g_viewer.progressTimer;
        if (!g_ReplayTakeover.active) DrawProgress();
    }
    ReplayPlayback_DrawStatus(g_ReplayTakeover, g_TakeoverRecorder);
    DrawGuide();
}

void ReplayViewer_Install() {
    BtlProcServices proc = BtlProc_Services();
    proc.replayStep = PassStep;
    proc.replayFastView = [] { return g_ReplaySeek.fastPlay != 0; };
    proc.replayFrameCounter = [] { return g_ReplaySeek.fastPlayFrames; };
    proc.replayFrameSkip = ReplaySeek_FastPass;
    // Every round start clears the progress display.
    proc.replayStartRound = [] {
        if (g_BtlRoundFlow.phase < 2) g_viewer.progressTimer = 0;
    };
    BtlProc_SetServices(proc);
    BtlFrameServices frame = BtlFrame_Services();
    frame.replayOverlays = Overlays;
    BtlFrame_SetServices(frame);
    BtlPauseQueries queries = BtlPause_Queries();
    queries.replaySeek = HoldsBattle;
    BtlPause_SetQueries(queries);
    BtlState_SetReplayBlock({ReplayCtl_SaveState, ReplayCtl_LoadState, ReplayCtl_StateBlockAbsent});
}
