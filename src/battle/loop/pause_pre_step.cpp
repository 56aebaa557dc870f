#include "battle/loop/pause_pre_step.h"

#include <initializer_list>
#include <string>
#include <utility>

#include "battle/loop/battle_proc_services.h"
#include "battle/loop/battle_proc_state.h"
#include "battle/loop/round_intro.h"
#include "battle/loop/round_state.h"
#include "chara/state/battle_flow_state.h"
#include "files/snapshot_archive.h"
#include "gfx/bm_font.h"
#include "gfx/draw_list.h"
#include "input/pad_state.h"
#include "scene/sys_string.h"
#include "scene/sys_window.h"
#include "shell/hook_call.h"
#include "shell/scene_state.h"
#include "sprite/script_table_readers.h"

BtlMenuPause g_BtlMenuPause;
uint8_t g_BtlPendingPause = 0;
BtlPauseHold g_BtlPauseHold;
BtlCreditEvents g_BtlCreditEvents;

namespace {

BtlPauseMenuServices g_pauseMenuServices;
BtlCreditServices g_creditServices;

// The open menu as the battle sees it: its result (-1 none) and whether the
// result is ready. The bare pause also remembers that it opened this frame,
// so the press that paused does not resume at once.
struct PauseMenuRecord {
    bool open = false;
    bool openedThisFrame = false;
    int32_t result = -1;
    int32_t ready = 0;
    bool training = false;  // the training menu is the one open
};
PauseMenuRecord g_pauseMenu;

// Where the exit request 254 takes the battle, and the entered value.
struct PauseLeave {
    int32_t scene = kSceneCharaSelect;
    int32_t entered = kEnteredJust;
};
PauseLeave g_pauseLeave;

constexpr int32_t kGaugeLayer = 752;
constexpr int32_t kGaugeTextY = 130;
constexpr int32_t kGaugeCentreX = 640;
constexpr int32_t kGaugeShowsFrom = 4;
constexpr int32_t kGaugeFrame = 2;
// The dark box behind the words: its margin, its height down to just above
// the gauge's frame, and its alpha when the gauge is fully shown.
constexpr int32_t kGaugeTextBoxPadding = 4;
constexpr int32_t kGaugeTextBoxHeight = 22;
constexpr uint32_t kGaugeTextBoxAlpha = 160;
constexpr int32_t kVersusPage = 0;
constexpr int32_t kSinglePage = 1;

bool Online() { return Hook_Ask(BtlProc_Services().isOnlineBattle, false); }
bool NetworkHold() { return BtlPause_GetKind() == kBtlPauseNetworkHold; }
bool ReplaySeek() { return BtlPause_GetKind() == kBtlPauseReplaySeek; }
int32_t PauseSide() { return g_BtlModeInfo.side != 0 ? 1 : 0; }
// The round is being closed: training, which pauses whenever its player
// asks, takes no pause then, so that its menu never opens over a battle
// that is fading out or leaving.
bool PauseRoundClosing() {
    const int32_t state = g_BtlRoundState.finishState;
    return state >= kFinishLeave && state <= kFinishBattleOver && BtlRound_IsClosing(state - kFinishLeave);
}

// Online only the local pad may pause; a remote side's press is never taken.
bool SideMayAsk(int32_t side) {
    if (!Online()) return true;
    return side == Hook_Ask(BtlProc_Services().localSide, 0);
}

// Online the menu pause would halt one machine's battle and not the
// other's: until the online pause menu exists, an online battle takes no
// pause request.
int32_t FirstAskingSide(bool held) {
    if (Online()) return -1;
    for (int32_t side = 0; side < 2; ++side)
        if (SideMayAsk(side) && BtlPause_TestSideButton(side, held)) return side;
    return -1;
}

// Counts a held pause button up to the full hold; answers the side that
// held it long enough (-1 none).
int32_t StepHold() {
    BtlPauseHold& hold = g_BtlPauseHold;
    if (hold.side < 0) {
        hold.side = FirstAskingSide(false);
        hold.counter = hold.side >= 0 ? 1 : 0;
        return -1;
    }
    if (!hold.force && !BtlPause_IsPauseButton(hold.side, true)) {
        hold.lastCount = hold.counter;
        hold.side = -1;
        hold.counter = 0;
        return -1;
    }
    if (hold.counter < kPauseHoldFrames) ++hold.counter;
    if (hold.counter < kPauseHoldFrames && !hold.force) return -1;
    hold.counter = kPauseHoldFrames;
    return SideMayAsk(hold.side) ? hold.side : -1;
}

void OpenMenu(int32_t side) {
    const int32_t page = g_BtlModeInfo.IsVersus() ? kVersusPage : kSinglePage;
    BtlPause_Request(1);
    const bool training = g_BtlModeInfo.IsTrainingBattle() && g_pauseMenuServices.openTraining;
    g_pauseMenu = PauseMenuRecord{true, true, -1, 0, training};
    if (training) g_pauseMenuServices.openTraining(side);
    else Hook_Call(g_pauseMenuServices.open, page, side);
    // The credit display would stand over single play's pause menu.
    if (g_BtlModeInfo.playKind == kPlayKindSingle) Hook_Call(g_creditServices.show, 0);
    g_BtlMenuPause.menuPlayer = side;
    g_BtlMenuPause.requestKind = 0;
}

// A two-pixel outline of the rectangle.
void FrameRect(DxDrawList* list, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour) {
    DrawList_AddSolidRect(list, x, y, w, kGaugeFrame, colour, kGaugeLayer, 1);
    DrawList_AddSolidRect(list, x, y + h - kGaugeFrame, w, kGaugeFrame, colour, kGaugeLayer, 1);
    DrawList_AddSolidRect(list, x, y + kGaugeFrame, kGaugeFrame, h - 2 * kGaugeFrame, colour, kGaugeLayer, 1);
    DrawList_AddSolidRect(list, x + w - kGaugeFrame, y + kGaugeFrame, kGaugeFrame, h - 2 * kGaugeFrame, colour,
                          kGaugeLayer, 1);
}

// The bare pause resumes on a second press by the player who paused.
void StepBareMenu() {
    if (g_pauseMenu.openedThisFrame) return;
    if (BtlPause_IsPauseButton(g_BtlMenuPause.menuPlayer, false)) BtlPause_SetMenuResult(kPauseResultResume);
}

void LeaveFor(int32_t scene, int32_t entered = kEnteredJust) {
    g_pauseLeave = PauseLeave{scene, entered};
    g_BtlExitRequest = kExitCharaSelect;
}

void ActOnResult(int32_t result) {
    switch (result) {
    case kPauseResultCharaSelect:
    case kPauseResultLeaveToCharaSelect: LeaveFor(kSceneCharaSelect); break;
    case kPauseResultTitle:
        LeaveFor(kSceneTitle);
        g_SceneState.titleReturnValue = 1;
        break;
    case kPauseResultSinglePlayMenu: LeaveFor(kSceneTitle, kEnteredSinglePlayMenu); break;
    case kPauseResultRestartBattle: LeaveFor(kSceneArcadeLoading); break;
    case kPauseResultTutorial: LeaveFor(kSceneTutorialStart); break;
    case kPauseResultRestartRound: g_BtlExitRequest = kExitRestartRound; break;
    case kPauseResultReenterScene: g_SceneEntered = kEnteredJust; break;
    default: break;
    }
    g_BtlMenuPause.requested = 0;
    g_BtlMenuPause.counter = 1;
    g_BtlMenuPause.requestKind = 0;
    Hook_Call(g_pauseMenu.training ? g_pauseMenuServices.closeTraining : g_pauseMenuServices.close);
    g_pauseMenu = PauseMenuRecord{};
    BtlCredit_UpdateVisible();
}

void DispatchMenu(bool halted) {
    if (!halted || !g_pauseMenu.open) return;
    if (g_pauseMenu.training && g_pauseMenuServices.stepTraining)
        g_pauseMenuServices.stepTraining();
    else if (g_pauseMenuServices.step)
        g_pauseMenuServices.step();
    else
        StepBareMenu();
    g_pauseMenu.openedThisFrame = false;
    if (g_pauseMenu.ready) ActOnResult(g_pauseMenu.result);
}

}  // namespace

void BtlPauseMenu_SetServices(const BtlPauseMenuServices& services) { g_pauseMenuServices = services; }
const BtlPauseMenuServices& BtlPauseMenu_Services() { return g_pauseMenuServices; }

bool BtlPause_UpdateState() {
    BtlMenuPause& p = g_BtlMenuPause;
    if (p.active != p.requested) {
        p.active = p.requested;
        p.counter = 0;
    }
    return NetworkHold() || ReplaySeek() || p.requested != 0;
}

void BtlPause_Request(int32_t flag) {
    BtlMenuPause& p = g_BtlMenuPause;
    p.requested = flag != 0 ? 1 : 0;
    if (flag != 0) {
        p.counter = 0;
        BtlPause_UpdateState();
    } else {
        p.counter = 1;
    }
    g_pauseMenu.open = false;
    p.requestKind = 1;
}

void BtlPause_RequestForPlayer(int32_t side) {
    if (NetworkHold() || (!ReplaySeek() && g_BtlMenuPause.active != 0)) return;
    BtlPause_Request(1);
    g_BtlMenuPause.requestKind = 0;
    BtlPause_Request(1);
    g_BtlMenuPause.menuPlayer = side;
}

void BtlPause_SetPending() { g_BtlPendingPause = 1; }

bool Scene_PausePoll() {
    if (g_BtlPendingPause != 1) return false;
    g_BtlPendingPause = 0;
    // An online battle takes no menu pause (it would hold one machine only).
    if (Online()) return false;
    BtlPause_Request(1);
    return true;
}

void BtlPause_Release() {
    g_BtlMenuPause.requested = 0;
    g_BtlMenuPause.counter = 0;
    BtlPause_UpdateState();
    g_BtlMenuPause.requestKind = 0;
}

void BtlPause_Clear() {
    g_BtlMenuPause = BtlMenuPause{};
    g_BtlPendingPause = 0;
    g_pauseMenu = PauseMenuRecord{};
    g_BtlPauseHold = BtlPauseHold{};
    g_pauseLeave = PauseLeave{};
}

void BtlPause_OpenMenuFor(int32_t side) {
    if (!g_pauseMenu.open) OpenMenu(side);
}

void BtlPause_SetMenuResult(int32_t code) {
    g_pauseMenu.result = code;
    g_pauseMenu.ready = 1;
}

bool BtlPause_CanPause() {
    return g_BtlRoundFlowRecord.phase != kFlowTalk && g_BtlRoundIntroState != 2 &&
           g_BtlRoundFlowRecord.fadeLevel >= 10000 && !g_BtlRoundFlow.IsFinishing() && BtlPause_GetKind() == 0;
}

bool BtlPause_IsPauseButton(int32_t side, bool held) {
    PadState view;
    PadState_GetPlayerPad(view, side, 0);
    return PadState_CheckSubButton(view, held ? kPadTestHeld : kPadTestPressed) != 0;
}

bool BtlPause_TestSideButton(int32_t side, bool held) {
    const BtlModeInfo& mode = g_BtlModeInfo;
    switch (mode.playKind) {
    case kPlayKindSingle:
        if (side != PauseSide()) return false;
        if (mode.subMode == kSubModeArcadeTraining) return !PauseRoundClosing() && BtlPause_IsPauseButton(side, held);
        return BtlPause_CanPause() && BtlPause_IsPauseButton(side, held);
    case kPlayKindTraining:
        if (side != PauseSide() || PauseRoundClosing()) return false;
        return BtlPause_IsPauseButton(side, held) || (!held && Hook_Ask(g_pauseMenuServices.trainingChord, false, side));
    default: return BtlPause_IsPauseButton(side, held) && BtlPause_CanPause();
    }
}

bool BtlPause_HoldEnabled() {
    return Hook_Ask(g_pauseMenuServices.holdToPauseOption, false) && g_BtlModeInfo.IsVersus() && !Online() &&
           !Hook_Ask(BtlProc_Services().replayFastView, false);
}

bool BtlPause_DrawHoldGauge(DxDrawList* list, int32_t side, int32_t held, int32_t total) {
    if (total < kGaugeShowsFrom || held < kGaugeShowsFrom) return false;
    const uint32_t alpha = uint32_t((held - total) * 255 / total + 255) << 24;
    const uint32_t white = alpha | 0xFFFFFFu;
    // Who pauses, in the system word and the system font of the game's
    // language, so that a Japanese game says it in Japanese; on a dark box
    // a layer below them that keeps them legible over a bright stage.
    if (CBMFont* font = BMFont_Get(kSysWinFontSlot); font && font->loaded) {
        const std::string text = SysWord_FormatNumber(SysString_Get(kSysStrPlayerPause), side + 1);
        const int32_t width = int32_t(font->GetStringWidth(text.c_str()));
        const uint32_t box = (alpha >> 24) * kGaugeTextBoxAlpha / 255 << 24;
        DrawList_AddSolidRect(list, kGaugeCentreX - width / 2 - kGaugeTextBoxPadding, kGaugeTextY - kGaugeTextBoxPadding,
                              width + 2 * kGaugeTextBoxPadding, kGaugeTextBoxHeight, box, kGaugeLayer - 1, 1);
        font->DrawStringCentered(list, kGaugeCentreX, kGaugeTextY, text.c_str(), white, kGaugeLayer);
    }
    // A light frame round a dark one round the bar; the frames are outlines,
    // as rectangles of one layer need not draw in the order queued.
    FrameRect(list, 586, 154, 108, 14, white);
    FrameRect(list, 588, 156, 104, 10, alpha);
    DrawList_AddSolidRect(list, 590, 158, held * 100 / total, 6, white, kGaugeLayer, 1);
    return true;
}

bool BtlPause_PreStep() {
    BtlPause_UpdateState();
    const bool menuHalt = g_BtlMenuPause.active != 0 && !ReplaySeek();
    int32_t side = -1;
    if (NetworkHold() || menuHalt) {
        g_BtlPauseHold.side = -1;
        g_BtlPauseHold.counter = 0;
        g_BtlPauseHold.force = 0;
    } else if (g_BtlMenuPause.requestKind == 1) {
        side = g_BtlMenuPause.menuPlayer;
    } else if (BtlPause_HoldEnabled()) {
        side = StepHold();
    } else {
        side = FirstAskingSide(false);
    }
    if (side >= 0 && g_BtlMenuPause.requestKind <= 1 && !g_pauseMenu.open) OpenMenu(side);
    DispatchMenu(BtlPause_UpdateState());
    // A pass that draws nothing is the credit display's second event.
    if (g_BtlProc.skipDraw) BtlCredit_Count(-1, 0);
    bool drew = false;
    if (BtlPause_HoldEnabled() && g_BtlPauseHold.side >= 0)
        drew = BtlPause_DrawHoldGauge(DrawList_Default(), g_BtlPauseHold.side, g_BtlPauseHold.counter,
                                      kPauseHoldFrames);
    return drew;
}

void BtlPause_LeaveFor(int32_t scene, int32_t entered) { LeaveFor(scene, entered); }

int32_t BtlPauseCheck_Poll(BtlPauseCheck& record) {
    if (!record.done && record.check && record.check(record.context)) record.done = 1;
    return 1;
}

bool BtlPauseMenuArgs_HasFlag(const BtlPauseMenuArgs& args, int32_t bits) { return (args.words[1] & bits) != 0; }

void BtlPauseMenuArgs_Copy(BtlPauseMenuArgs& args, const BtlPauseMenuArgs& from) { args = from; }

void BtlCredit_SetServices(const BtlCreditServices& services) { g_creditServices = services; }

void BtlCredit_UpdateVisible() {
    const BtlModeInfo& mode = g_BtlModeInfo;
    auto challenge = [](int32_t subMode) { return subMode >= kSubModeScoreAttack && subMode <= kSubModeCsStory; };
    const bool lessons = mode.playKind == kPlayKindTutorial || mode.playKind == kPlayKindSkillTraining;
    const bool single = mode.playKind == kPlayKindSingle && (challenge(mode.subMode) || challenge(mode.chosenSubMode));
    Hook_Call(g_creditServices.show, lessons || single ? 1 : 0);
}

void BtlCredit_Count(int32_t kind, int32_t running) {
    if (BtlPause_GetKind() != 0 || running != 0) return;
    BtlCreditEvents& e = g_BtlCreditEvents;
    if (kind >= 1 && kind <= 5) {
        e.accumulator += kind;
        if (e.accumulator >= 10) {
            e.accumulator -= 10;
            e.event = 1;
        }
        return;
    }
    switch (kind) {
    case 6: e.event = 2; return;
    case 7: e.event = 3; return;
    case 8: e.event = 4; return;
    case 9: e.event = 9; return;
    case -1: e.secondEvent = 2; return;
    default:
        e.accumulator = 0;
        e.event = 0;
        return;
    }
}

void BtlPause_LeaveBattle() {
    const PauseLeave leave = std::exchange(g_pauseLeave, PauseLeave{});
    if (g_SceneState.scene != leave.scene) Scene_Change(leave.scene, leave.entered);
}

namespace {
constexpr auto kVisitPause = [](auto& ar, auto& p) {
    ar.Fields(p.active, p.requested, p.counter, p.menuPlayer, p.requestKind);
};
}  // namespace

size_t BtlPause_Save(uint8_t* out, size_t room) { return Snap_Save(out, room, kVisitPause, g_BtlMenuPause); }

size_t BtlPause_Load(const uint8_t* in, size_t size) {
    BtlMenuPause loaded = g_BtlMenuPause;
    const size_t used = Snap_Load(in, size, kVisitPause, loaded);
    // Online each machine pauses on its own: a rollback leaves the local
    // menu pause as it is.
    if (used && !Online()) g_BtlMenuPause = loaded;
    return used;
}
