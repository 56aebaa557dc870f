#include "flow/win_demo.h"

#include <cstdio>
#include <iterator>
#include <string>

#include "battle/loop/battle_loop.h"
#include "battle/loop/round_state.h"
#include "battle/records/net_session_state.h"
#include "boot/scene_requests.h"
#include "chara/state/battle_flow_state.h"
#include "chara/state/battle_side_record.h"
#include "charaselect/battle_data_load.h"
#include "flow/flow_input.h"
#include "flow/flow_online_services.h"
#include "flow/flow_replay_services.h"
#include "flow/flow_scene_step.h"
#include "flow/app_credit.h"
#include "flow/point_awards.h"
#include "flow/play_records.h"
#include "flow/vs_load_thread.h"
#include "gfx/draw_list.h"
#include "input/numpad_direction.h"
#include "platform/os/log.h"
#include "scene/scene_leave.h"
#include "scene/sys_string.h"
#include "scene/sys_window.h"
#include "shell/hook_call.h"
#include "shell/play_modes.h"
#include "script/squirrel_host.h"
#include "shell/scene_state.h"
#include "sqbind/sqbind.h"
#include "talk/talk_entry.h"
#include "talk/talk_keys.h"

int32_t PostMatchChoiceKind = kPostMatchNone;
GalleryDemoRequest g_GalleryDemoRequest;

namespace {
constexpr int32_t kWinPanelX = 120;
constexpr int32_t kWinPanelY = 140;
constexpr int32_t kWinMenuX = 820;
constexpr int32_t kWinMenuY = 400;
constexpr int32_t kWinMenuStep = 56;
constexpr uint32_t kWinMenuIdle = 0xFF8890A8u;

// The menu's entries as system words of the game's language.
constexpr int32_t kMenuWords[] = {kSysStrRematch, kSysStrCharaSelect, kSysStrMainMenu, kSysStrSaveReplay};
constexpr int32_t kMenuEntriesBase = 3;
constexpr int32_t kMenuEntriesWithSave = int32_t(std::size(kMenuWords));
// The gallery's demo shows this long unless decide skips it.
constexpr int32_t kWinDemoGalleryFrames = 240;
// Two rows of 64 flags of the winner-demo flag table per character.
constexpr int32_t kWinDemoSeenRowsPerChara = kWinDemoSeenDemos / kWinDemoFlagsPerRow;

bool WinDemoSeenInRange(int32_t chara, int32_t demo) {
    return chara >= 0 && chara < kWinDemoSeenCharas && demo >= 0 && demo < kWinDemoSeenDemos;
}

// An online battle's winner demo leads back to the online side: a room asks
// its fighters about the next match over the demo, a casual or rank match
// both its players, and a match of the command line ends there. Its own
// menu never opens.
bool OnlineBattleDemo() { return g_NetSession.onlineBattle != 0; }

const char* EntryText(int32_t entry, int32_t replaySaved) {
    if (entry + 1 != kPostMatchSaveReplay || replaySaved == 0) return SysString_Get(kMenuWords[entry]);
    return SysString_Get(replaySaved > 0 ? kSysStrReplaySaved : kSysStrReplayNotSaved);
}
}  // namespace

bool WinDemoSeen_Get(int32_t chara, int32_t demo) {
    return WinDemoSeenInRange(chara, demo) &&
           WinDemoFlag_Get(chara * kWinDemoSeenRowsPerChara + demo / kWinDemoFlagsPerRow, demo % kWinDemoFlagsPerRow);
}

void WinDemoSeen_Set(int32_t chara, int32_t demo) {
    if (WinDemoSeenInRange(chara, demo))
        WinDemoFlag_Set(chara * kWinDemoSeenRowsPerChara + demo / kWinDemoFlagsPerRow, demo % kWinDemoFlagsPerRow);
}

namespace {
// The side the person at this machine played: single play's player side,
// else the first side a person played (-1 when the CPU played both).
int32_t PlayerSideOfMatch() {
    if (g_BtlModeInfo.playKind == kPlayKindSingle) {
        const int32_t side = g_BtlModeInfo.side != 0 ? 1 : 0;
        return g_BtlPlayerRecords[side].isHuman ? side : -1;
    }
    for (int32_t side = 0; side < kBtlSideCount; ++side)
        if (g_BtlPlayerRecords[side].isHuman) return side;
    return -1;
}

// The match's points for the person who played it, paid once as the
// winner demo opens: every versus match, and each fight single play wins.
// A demo, a replay played back and the CPU against itself pay nothing.
void PayMatchPoints() {
    const BtlModeInfo& mode = g_BtlModeInfo;
    if (mode.demoMode || g_CpuVersusCpuAuto.flag != 0 || Hook_Ask(FlowReplay_Services().playing, false)) return;
    if (!mode.IsVersus() && mode.playKind != kPlayKindSingle) return;
    const int32_t side = PlayerSideOfMatch();
    const BtlRoundState& round = g_BtlRoundState;
    if (side < 0 || (!mode.IsVersus() && round.winner != side)) return;
    const PostBattleResult result = PointAward_ResultOf(side, round.winner, g_BtlPlayerRecords[side].stageIndex + 1,
                                                        round.wins[1 - side] > 0, round.perfect != 0);
    AppCredit().StartPoints();
    Log_Line("points: the match paid %d to side %d", PostBattle_AwardStep(side, result), side + 1);
}
}  // namespace

void CScene_WinDemo::Start() {
    Release();
    frame = 0;
    cursor = 0;
    replaySaved = 0;
    fromGallery = g_GalleryDemoRequest.active;
    if (fromGallery) {
        winner = -1;
        panel_.Request(g_WinDemoState.winner, 0);
        Log_Trace("winner demo: the gallery's demo %d of character %d", g_WinDemoState.demoNumber,
                  g_WinDemoState.winner);
        phase = kWinDemoShowing;
        return;
    }
    const FlowReplayServices& replay = FlowReplay_Services();
    entries = Hook_Ask(replay.canSave, false) && !Hook_Ask(replay.playing, false) ? kMenuEntriesWithSave
                                                                                 : kMenuEntriesBase;
    PostMatchChoiceKind = kPostMatchNone;
    PayMatchPoints();
    const int32_t side = g_BtlRoundState.winner;
    winner = side == 0 || side == 1 ? side : -1;
    if (winner >= 0) {
        panel_.Request(g_BtlPlayerRecords[winner].chara, g_BtlPlayerRecords[winner].color);
        // The winner's demo has now been seen: the gallery offers it.
        WinDemoSeen_Set(g_BtlPlayerRecords[winner].chara, g_WinDemoState.demoNumber);
    }
    Log_Trace("winner demo: %s", winner < 0 ? "a draw" : winner == 0 ? "1P won" : "2P won");
    phase = StartTalk() ? kWinDemoTalk : kWinDemoShowing;
}

bool CScene_WinDemo::StartTalk() const {
    if (g_BtlModeInfo.playKind != kPlayKindSingle || winner < 0) return false;
    const int32_t sceneKind = Talk_IsTalkScene(kSceneWinDemo);
    const int32_t talkSide = g_BtlModeInfo.side != 0 ? 1 : 0;
    // The talks are numbered from the course's first stage, as the VS
    // screen's talk before the fight is. A won fight has its talk after the
    // fight; a lost one the talk before the fight that is fought again, or
    // the course's start talk when it was the course's first fight.
    if (winner == talkSide) return Talk_StartArcadeTalk60(sceneKind, 1) != 0;
    if (g_BtlPlayerRecords[talkSide].stageIndex > 0) {
        if (!Talk_StartArcadeTalk40(sceneKind)) return false;
        // The VS screen before the fight fought again does not tell it twice.
        Talk_MarkVsReachedFromTalk();
        return true;
    }
    return Talk_StartArcadeTalk00(sceneKind) != 0;
}

bool CScene_WinDemo::HasHumanSide() const {
    return g_BtlPlayerRecords[0].isHuman != 0 || g_BtlPlayerRecords[1].isHuman != 0;
}

void CScene_WinDemo::Choose(int32_t choice) {
    PostMatchChoiceKind = choice;
    if (choice == kPostMatchSaveReplay) {
        // Once: a second press would write the same match again.
        if (replaySaved <= 0) replaySaved = Hook_Ask(FlowReplay_Services().save, false) ? 1 : -1;
        return;
    }
    panel_.Release();
    phase = kWinDemoDone;
    if (choice == kPostMatchRematch) {
        Log_Trace("winner demo: rematch");
        Scene_Change(kSceneVsScreen);
        return;
    }
    SceneWinDemo_ReleaseBattle();
    if (choice == kPostMatchMainMenu) {
        Log_Trace("winner demo: back to the main menu");
        SceneReq_TitleReturn(kEnteredJust);
        return;
    }
    Log_Trace("winner demo: back to character select");
    Scene_Change(kSceneCharaSelect);
}

void CScene_WinDemo::StepMenu() {
    if (!HasHumanSide()) {
        if (frame >= kWinDemoAutoChoiceFrames) Choose(kPostMatchCharaSelect);
        return;
    }
    for (int32_t side = 0; side < 2 && phase == kWinDemoMenu; ++side) {
        if (!g_BtlPlayerRecords[side].isHuman) continue;
        const FlowPadInput input = FlowInput_Read(side);
        if (input.dir == kDirUp) cursor = (cursor + entries - 1) % entries;
        if (input.dir == kDirDown) cursor = (cursor + 1) % entries;
        if (input.decide) Choose(cursor + 1);
    }
}

void CScene_WinDemo::AfterResult() {
    if (!ArcadeResult_InRun()) {
        phase = kWinDemoMenu;
        return;
    }
    if (ArcadeResult_Book(winner) != kArcadeResultLost) {
        panel_.Release();
        phase = kWinDemoDone;
        return;
    }
    continue_.Start();
    phase = kWinDemoContinue;
}

void CScene_WinDemo::StepGalleryDemo() {
    SceneLeaveAllowed = 1;
    if (Scene_MustReturnToTitle()) {
        panel_.Release();
        phase = kWinDemoDone;
        if (g_GalleryDemoRequest.releaseGallery) g_GalleryDemoRequest.releaseGallery();
        g_GalleryDemoRequest = GalleryDemoRequest{};
        Scene_ReturnToTitle();
        return;
    }
    if (phase != kWinDemoShowing || (frame < kWinDemoGalleryFrames && !FlowInput_Read(0).decide)) return;
    panel_.Release();
    phase = kWinDemoDone;
    // The gallery object waits in scene 44: no entered value, so it is kept.
    Scene_Change(kSceneGallery, kEnteredNone);
}

void CScene_WinDemo::Update() {
    ++frame;
    if (fromGallery) {
        StepGalleryDemo();
        return;
    }
    switch (phase) {
    case kWinDemoShowing:
        if (frame >= kWinDemoMenuAfterFrames && !OnlineBattleDemo()) AfterResult();
        return;
    case kWinDemoMenu: StepMenu(); return;
    case kWinDemoContinue:
        if (!continue_.Step()) return;
        panel_.Release();
        phase = kWinDemoDone;
        return;
    case kWinDemoTalk:
        // A talk released behind the scene's back has ended too.
        if (Talk_Engine() && Talk_Update() == 0 && Talk_IsLoadError() == 0) return;
        Talk_Release();
        frame = 0;
        phase = kWinDemoShowing;
        return;
    default: return;
    }
}

void CScene_WinDemo::Draw() {
    if (phase == kWinDemoTalk) {
        Talk_Draw();
        return;
    }
    if (phase == kWinDemoContinue) {
        continue_.Draw();
        return;
    }
    DrawList_AddColorRect(nullptr, 0, 0, kScreenWidth, kScreenHeight, 0xFF182038u, 0xFF182038u, 0xFF06080Eu,
                          0xFF06080Eu, kWinDemoBackLayer, 0);
    if (fromGallery) {
        panel_.Draw(kWinPanelX, kWinPanelY, 0);
        if (g_GalleryDemoRequest.name)
            SysWin_DrawFont3Text(kWinMenuX, kWinPanelY + 40, g_GalleryDemoRequest.name, kFlowWhite,
                                 kWinDemoTextLayer, 0);
        return;
    }
    if (winner >= 0) panel_.Draw(kWinPanelX, kWinPanelY, winner);
    const std::string result =
        winner < 0 ? SysString_Get(kSysStrDraw) : SysWord_FormatNumber(SysString_Get(kSysStrSideWins), winner + 1);
    const uint32_t colour = winner < 0 ? kFlowWhite : kFlowSideColours[winner];
    SysWin_DrawFont3Text(kWinMenuX, kWinPanelY + 40, result.c_str(), colour, kWinDemoTextLayer, 0);
    char rounds[96];
    std::snprintf(rounds, sizeof rounds, "%s  %d - %d", SysString_Get(kSysStrRounds), g_BtlRoundState.wins[0],
                  g_BtlRoundState.wins[1]);
    SysWin_DrawFont3Text(kWinMenuX, kWinPanelY + 100, rounds, kFlowWhite, kWinDemoTextLayer, 0);
    Hook_Call(FlowOnline_Services().bannerFrame);
    if (phase != kWinDemoMenu) return;
    for (int32_t entry = 0; entry < entries; ++entry) {
        const int32_t y = kWinMenuY + entry * kWinMenuStep;
        const bool current = entry == cursor;
        if (current) DrawList_AddSolidRect(nullptr, kWinMenuX - 24, y + 4, 12, 20, kFlowWhite, kWinDemoTextLayer, 0);
        SysWin_DrawFont3Text(kWinMenuX, y, EntryText(entry, replaySaved), current ? kFlowWhite : kWinMenuIdle,
                             kWinDemoTextLayer, 0);
    }
}

void CScene_WinDemo::Release() {
    if (phase == kWinDemoTalk) Talk_Release();
    continue_.Release();
    panel_.Release();
    phase = kWinDemoIdle;
}

CScene_WinDemo& WinDemo_Scene() {
    static CScene_WinDemo scene;
    return scene;
}

int32_t SceneWinDemo_Step() { return FlowScene_Step(WinDemo_Scene(), kWinDemoDone); }

void SceneWinDemo_Release() { WinDemo_Scene().Release(); }

void SceneWinDemo_ReleaseBattle() {
    BtlProc_ReleaseResources(true, 0);
    BtlComboPattern_Release();
    CharaSel_ReleaseBattleData();
}

void SceneWinDemo_Register(CSquirrel& vm) {
    sqbind::RootTable(vm.GetVM()).Bind("tSceneWinDemo", sqbind::Table(vm.GetVM()));
}
