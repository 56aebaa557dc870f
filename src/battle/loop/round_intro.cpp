#include "battle/loop/round_intro.h"

#include <algorithm>

#include "battle/hud/announce.h"
#include "battle/hud/cockpit.h"
#include "battle/loop/battle_proc_state.h"
#include "battle/loop/pre_talk.h"
#include "battle/loop/round_restart.h"
#include "battle/records/battle_rule.h"
#include "battle/records/win_marks.h"
#include "chara/moves/named_script_calls.h"
#include "chara/objects/object_pools.h"
#include "chara/state/battle_flow_state.h"
#include "chara/state/online_input_state.h"
#include "chara/state/replay_state.h"
#include "chara/timing/slow_motion.h"
#include "files/snapshot_archive.h"
#include "gfx/draw_list.h"
#include "input/pad_state.h"
#include "shell/hook_call.h"
#include "shell/scene_state.h"
#include "sound/bgm_player.h"

BtlRoundFlow g_BtlRoundFlowRecord;
int32_t g_BtlRoundIntroState = 0;
uint8_t g_BtlRepeatFrame = 0;
int32_t g_BtlStartFrames = 0;
uint8_t g_BtlStageShown = 0;

namespace {

BtlRoundIntroServices g_introServices;

constexpr int32_t kFadeFull = 10000;
constexpr int32_t kEntranceLimit = 900;
constexpr int32_t kLessonCallWait = 20;

// The phase as the character engine and the battle frame see it.
void SyncPhaseView() { g_BtlRoundFlow.phase = g_BtlRoundFlowRecord.phase; }

void EnterPhase(int32_t phase) {
    BtlRoundFlow& f = g_BtlRoundFlowRecord;
    f.phase = phase;
    f.entered = 1;
    f.phaseFrames = 0;
    SyncPhaseView();
}

void SetFade(int32_t kind, int32_t level, int32_t step) {
    BtlRoundFlow& f = g_BtlRoundFlowRecord;
    f.fadeKind = kind;
    f.fadeLevel = level;
    f.fadeStep = step;
}

int32_t RoundIndex() { return g_BtlWinMarks.roundWords[kWinWordRoundIndex]; }
// Fighters in play whose entrance move has not marked itself finished.
int32_t Entering() {
    int32_t entering = 0;
    for (const PLAYER_DATA& fighter : g_BtlPlayerPool)
        if (fighter.inUse && !(fighter.resultFlags & kResultNoEntranceMotion)) ++entering;
    return entering;
}
bool InHostScene() { return g_SceneState.scene == BtlProc_GetHostScene(); }
CBtlAnnounce_Round& RoundCall() { return g_BtlAnnounce.round; }

// The cockpit slides in (immediate: at once). The opening hides it first.
void ShowCockpit(bool immediate) {
    if (CBattleCockpit* cockpit = BtlCockpit_Get()) cockpit->Show(immediate);
}

int32_t RoundCallKind() {
    if (g_BtlModeInfo.IsTrainingBattle()) return CBtlAnnounce_Round::kFightOnly;
    if (g_BtlWinMarks.roundWords[kWinWordRetry]) return -2;
    if (g_BtlWinMarks.sides[0].matchPoint && g_BtlWinMarks.sides[1].matchPoint) return -1;
    return RoundIndex();
}

void StartRoundCall(int32_t kind) {
    RoundCall().roundIndex = kind;
    RoundCall().Start();
}

bool RoundCallReady() { return RoundCall().roundIndex == CBtlAnnounce_Round::kFightOnly || RoundCall().IsReady(); }

// The battle's music is loaded during the opening fade when another piece
// plays, and started when the round call begins.
void LoadBattleMusic(BtlRoundFlow& f) {
    const int32_t music = Bgm_GetBattleNo();
    if (Bgm_GetPlayingNo() == music) return;
    f.musicChanged = 1;
    if (Bgm_GetCurrentNo() == music) return;
    Bgm_Stop();
    if (music >= 0) Bgm_Load(music);
}

void StepFadeIn(bool entry) {
    if (entry) {
        LoadBattleMusic(g_BtlRoundFlowRecord);
        if (CBattleCockpit* cockpit = BtlCockpit_Get()) {
            cockpit->Hide(true);
            if (g_BtlModeInfo.IsTrainingBattle() || RoundIndex() != 0) cockpit->Show(true);
        }
        g_BtlStageShown = 1;
        if (g_BtlModeInfo.IsLessonKind()) ShowCockpit(false);
        // The lessons and training have no round call to wait for: their
        // music is asked for as the fade starts.
        if (g_BtlModeInfo.IsLessonKind() || g_BtlModeInfo.IsTrainingBattle()) BtlRoundFlow_RequestBgm();
        g_BtlRepeatFrame = 0;
    }
    if (!InHostScene() || BtlRoundFlow_NeedsPreTalk()) {
        g_BtlStageShown = 0;
        return EnterPhase(kFlowTalkStart);
    }
    if (g_BtlRoundFlowRecord.fadeLevel == kFadeFull) EnterPhase(kFlowFadedIn);
}

// The fighters in play begin their entrance moves; the entrance phase lasts
// until each one marked its entrance finished.
void StartEntrances() {
    for (PLAYER_DATA& fighter : g_BtlPlayerPool) {
        if (!fighter.inUse) continue;
        fighter.resultFlags &= uint8_t(~kResultNoEntranceMotion);
        Chara_PlayEntranceMotion(fighter);
    }
}

void StepRoundCall() {
    if (g_BtlModeInfo.IsLessonKind()) return EnterPhase(kFlowLesson);
    const int32_t kind = RoundCallKind();
    StartRoundCall(kind);
    if (kind == CBtlAnnounce_Round::kFightOnly) g_BtlAnnounce.fight.finished = 1;
    StartEntrances();
    EnterPhase(kFlowEntrance);
}

void StepEntrance(BtlRoundFlow& f) {
    if (RoundIndex() == 0 && BtlRoundFlow_EntranceSkipPressed())
        return EnterPhase(kFlowEntranceSkipped);
    if (f.phaseFrames > kEntranceLimit || Entering() == 0) EnterPhase(kFlowCallWait);
}

void StepSkippedEntrance(BtlRoundFlow& f, bool entry) {
    if (entry) SetFade(kFadeOutScreen, 0, 500);
    const bool entering = Entering() > 0;
    if (entering && f.fullFrames >= 2) g_BtlRepeatFrame = 1;
    if (f.phaseFrames <= kEntranceLimit && entering) return;
    EnterPhase(kFlowCallWait);
    SetFade(kFadeOutScreen, 0, 333);
}

void StepRestart(bool entry) {
    if (entry) {
        SetFade(kFadeInScreen, 0, 1000);
        BtlRoundFlow_ResetRound(1);
        const int32_t kind = RoundCallKind();
        StartRoundCall(kind);
        // A restarted first round goes straight to the round text.
        if (kind == 0) {
            for (const char* name : {"REC_CALL", "REC_CALL_T"})
                if (CPaniData_Anime* anime = RoundCall().animations.GetAnime(name)) anime->visible = 0;
        }
        ShowCockpit(false);
    }
    if (g_BtlRoundFlowRecord.fadeLevel == kFadeFull) EnterPhase(kFlowCallWait);
}

void StepCallWait(BtlRoundFlow& f, bool entry) {
    if (entry) {
        // Ask the round call for its text (the opening reveals it).
        if (RoundCall().versionState != CBtlAnnounce_Round::kReady) RoundCall().versionState = 1;
        BtlRoundFlow_RequestBgm();
        f.fullFrames = 0;
        if (g_BtlRepeatFrame) SetFade(kFadeInScreen, 0, 1000);
        else SetFade(kFadeInFixed, kFadeFull, 333);
        g_BtlRepeatFrame = 0;
    }
    if (!RoundCallReady()) return;
    EnterPhase(kFlowFight);
    ShowCockpit(RoundCall().roundIndex == CBtlAnnounce_Round::kFightOnly);
}

void StepTalkStart() {
    if (!InHostScene()) return;
    const bool skipped = BtlPreTalk_Skipped();
    if (!skipped && !BtlPreTalk_Start()) return;  // retried next frame
    if (skipped) g_BtlRoundFlowRecord.fadeLevel = 0;
    EnterPhase(kFlowTalkFade);
}

void StepTalkFade() {
    if (BtlPreTalk_Skipped()) g_BtlRoundFlowRecord.fadeLevel = kFadeFull;
    if (g_BtlRoundFlowRecord.fadeLevel == kFadeFull) EnterPhase(kFlowTalk);
}

void StepTalk() {
    if (InHostScene()) g_BtlStageShown = 1;
    if (BtlPreTalk_Step()) EnterPhase(kFlowTalkRestart);
}

void StepTalkRestart(bool entry) {
    if (entry) {
        BtlWinMark_ClearRoundWord();
        g_BtlStageShown = 1;
        SetFade(kFadeInFixed, 0, 333);
        BtlRoundFlow_ResetRound(1);
    }
    if (g_BtlRoundFlowRecord.fadeLevel == kFadeFull) EnterPhase(kFlowRoundCall);
}

void StepLesson(bool entry) {
    if (entry) Hook_Call(g_introServices.startLessonBattle);
    if (Hook_Ask(g_introServices.lessonReady, true)) EnterPhase(kFlowLessonCall);
}

void StepLessonCall(const BtlRoundFlow& f) {
    const bool holds = Hook_Ask(g_introServices.lessonHoldsCall, false);
    if (holds && f.phaseFrames <= kLessonCallWait) return;
    StartRoundCall(CBtlAnnounce_Round::kFightOnly);
    if (!holds) g_BtlAnnounce.fight.finished = 1;
    Hook_Call(g_introServices.lessonFightStarts);
    StartEntrances();
    EnterPhase(kFlowEntrance);
}

bool InPreTalk() {
    const int32_t phase = g_BtlRoundFlowRecord.phase;
    return phase == kFlowTalkStart || phase == kFlowTalkFade || phase == kFlowTalk;
}

// The round-intro gate, after the announcements stepped: once the round
// call is ready, "Fight" follows it, and the fight runs once "Fight" has
// reached its frame.
void StepIntroGate() {
    CBtlAnnounce_Round& round = RoundCall();
    CBtlAnnounce_Fight& fight = g_BtlAnnounce.fight;
    if (g_BtlRoundIntroState == 0 || round.stage < CBtlAnnounce_Round::kReady) return;
    if (round.versionState == CBtlAnnounce_Round::kReady) g_BtlRoundIntroState = 1;
    if (round.active) return;
    if (!fight.IsFinished() && !fight.active) fight.Start();
    if (fight.IsFinished()) g_BtlRoundIntroState = 0;
}

// The opening's fade over the screen, on top of everything.
void DrawFade() {
    const BtlRoundFlow& f = g_BtlRoundFlowRecord;
    int32_t alpha = -1;
    if ((f.fadeKind == kFadeInFixed || f.fadeKind == kFadeInScreen) && f.fadeLevel < kFadeFull)
        alpha = 255 - f.fadeLevel * 255 / kFadeFull;
    else if (f.fadeKind == kFadeOutScreen)
        alpha = f.fadeLevel * 255 / kFadeFull;
    if (alpha < 0) return;
    const uint32_t colour = uint32_t(alpha) << 24;
    DrawList_AddColorRect(DrawList_Default(), 0, 0, 1280, 720, colour, colour, colour, colour, 1024, 1);
}

constexpr auto kVisitFlow = [](auto& ar, auto& f) {
    ar.Fields(f.phase, f.entered, f.phaseFrames, f.fadeKind, f.fadeLevel, f.fullFrames, f.fadeStep, f.musicChanged,
              f.musicRequest);
};

constexpr auto kVisitRepeat = [](auto& ar, auto& startFrames, auto& repeatFrame) {
    ar.Int(startFrames);
    ar.Flag(repeatFrame);
};

// A side played by a person pressed a button this frame, as its fighter's
// key state shows it before any lock-out clears it. Online this is the test both machines answer alike:
// the key states come from the inputs the match exchanged, where a pad read
// would see the local player's presses only, and one machine would skip
// while the other waits. The playback of a match recorded online answers
// it from the recorded inputs, which are those exchanged ones: it skips
// where the match skipped, or it would run other frames than the recording.
bool SyncedHumanPress() {
    for (int32_t side = 0; side < kBtlSideCount; ++side) {
        if (!g_BtlPlayerRecords[side].isHuman) continue;
        const PLAYER_DATA* fighter = BtlSide_GetActiveFighter(side);
        if (fighter && (fighter->keyStateRaw.pressed & kKeyButtonMask) != 0) return true;
    }
    return false;
}

bool SkipsFromExchangedInputs() { return g_BtlOnlineInputState.active || g_BtlRuleSources.replayOnline; }

}  // namespace

bool BtlRoundFlow_EntranceSkipPressed() {
    // The replay's viewer watches alone: any button of any pad.
    if (g_BtlReplayState.playback && !SkipsFromExchangedInputs()) {
        PadState view;
        PadState_GetAnyPad(view);
        return PadState_AnyInMask(view, ~0u, kPadTestPressed) != 0;
    }
    return BtlRound_HumanDecidePressed();
}

void BtlRoundFlow_RequestBgm() {
    BtlRoundFlow& f = g_BtlRoundFlowRecord;
    if (g_BtlModeInfo.IsTrainingBattle() && !Hook_Ask(g_introServices.trainingMusicOn, true)) return;
    if (!f.musicChanged) return;
    f.musicChanged = 0;
    if (Bgm_GetBattleNo() >= 0) f.musicRequest = 1;
}

bool BtlRound_HumanDecidePressed() {
    if (SkipsFromExchangedInputs()) return SyncedHumanPress();
    for (int32_t side = 0; side < kBtlSideCount; ++side) {
        if (!g_BtlPlayerRecords[side].isHuman) continue;
        PadState view;
        PadState_GetPlayerPad(view, side, 0);
        if (PadState_CheckDecide(view, kPadTestPressed)) return true;
    }
    return false;
}

void BtlRoundIntro_SetServices(const BtlRoundIntroServices& services) { g_introServices = services; }
const BtlRoundIntroServices& BtlRoundIntro_Services() { return g_introServices; }

void BtlRoundFlow_Reset() {
    g_BtlRoundFlowRecord = BtlRoundFlow{};
    g_BtlRepeatFrame = 0;
    SyncPhaseView();
}

bool BtlRoundFlow_IsFadeDone(int32_t minFrames) {
    const BtlRoundFlow& f = g_BtlRoundFlowRecord;
    return f.fadeLevel == kFadeFull && (minFrames <= 0 || f.fullFrames >= minFrames);
}

bool BtlRoundFlow_IsPastFadeIn() { return g_BtlRoundFlowRecord.phase > kFlowFadedIn; }

void BtlRoundFlow_Run() {
    BtlRoundFlow& f = g_BtlRoundFlowRecord;
    ++f.phaseFrames;
    if (f.fadeLevel == kFadeFull) ++f.fullFrames;
    f.fadeLevel = std::min(f.fadeLevel + f.fadeStep, kFadeFull);
    const bool entry = f.entered != 0;
    f.entered = 0;
    switch (f.phase) {
    case kFlowFadeIn: StepFadeIn(entry); break;
    case kFlowFadedIn: EnterPhase(kFlowRoundCall); break;
    case kFlowRoundCall: StepRoundCall(); break;
    case kFlowEntrance: StepEntrance(f); break;
    case kFlowEntranceSkipped: StepSkippedEntrance(f, entry); break;
    case kFlowRestart: StepRestart(entry); break;
    case kFlowCallWait: StepCallWait(f, entry); break;
    case kFlowTalkStart: StepTalkStart(); break;
    case kFlowTalkFade: StepTalkFade(); break;
    case kFlowTalkRestart: StepTalkRestart(entry); break;
    case kFlowTalk: StepTalk(); break;
    case kFlowLesson: StepLesson(entry); break;
    case kFlowLessonCall: StepLessonCall(f); break;
    default: break;
    }
}

void BtlRoundFlow_Step(bool update, bool draw) {
    const bool paused = BtlProc_PauseKind() != 0;
    if (update && !paused && Slowmotion_GetHold() == 0) BtlRoundFlow_Run();
    if (update && !paused) {
        RoundCall().Update();
        g_BtlAnnounce.fight.Update();
        BtlAnnounce_UpdateOthers();
        StepIntroGate();
        if (g_BtlRoundFlowRecord.musicRequest) {
            g_BtlRoundFlowRecord.musicRequest = 0;
            Bgm_Play();
        }
    }
    if (draw) {
        if (InPreTalk()) BtlPreTalk_Draw();
        BtlAnnounce_DrawAll();
        DrawFade();
    }
}

size_t BtlRoundFlow_Save(uint8_t* out, size_t room) { return Snap_Save(out, room, kVisitFlow, g_BtlRoundFlowRecord); }

size_t BtlRoundFlow_Load(const uint8_t* in, size_t size) {
    const size_t used = Snap_Load(in, size, kVisitFlow, g_BtlRoundFlowRecord);
    if (used) SyncPhaseView();
    return used;
}

size_t BtlRoundRepeat_Save(uint8_t* out, size_t room) {
    return Snap_Save(out, room, kVisitRepeat, g_BtlStartFrames, g_BtlRepeatFrame);
}

size_t BtlRoundRepeat_Load(const uint8_t* in, size_t size) {
    return Snap_Load(in, size, kVisitRepeat, g_BtlStartFrames, g_BtlRepeatFrame);
}

size_t BtlRoundIntroState_Save(uint8_t* out, size_t room) {
    return Snap_Save(out, room, kSnapVisitInt, g_BtlRoundIntroState);
}

size_t BtlRoundIntroState_Load(const uint8_t* in, size_t size) {
    return Snap_Load(in, size, kSnapVisitInt, g_BtlRoundIntroState);
}

size_t BtlStageShown_Save(uint8_t* out, size_t room) { return Snap_Save(out, room, kSnapVisitInt, g_BtlStageShown); }
size_t BtlStageShown_Load(const uint8_t* in, size_t size) { return Snap_Load(in, size, kSnapVisitInt, g_BtlStageShown); }
