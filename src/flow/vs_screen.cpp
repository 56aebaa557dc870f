#include "flow/vs_screen.h"

#include <utility>

#include "battle/loop/fighter_placement.h"
#include "battle/messages/msg_flow.h"
#include "battle/records/battle_rule.h"
#include "battle/records/chara_table.h"
#include "chara/battle_globals.h"
#include "chara/state/battle_flow_state.h"
#include "chara/state/battle_side_record.h"
#include "charaselect/music_select.h"
#include "charaselect/select_records.h"
#include "boot/global_resources.h"
#include "boot/scene_requests.h"
#include "flow/arcade_course.h"
#include "flow/flow_input.h"
#include "flow/flow_online_services.h"
#include "flow/flow_replay_services.h"
#include "flow/flow_scene_step.h"
#include "gfx/draw_list.h"
#include "gfx/image_file.h"
#include "net/screens/vs_ready.h"
#include "platform/os/log.h"
#include "scene/sys_window.h"
#include "shell/hook_call.h"
#include "script/squirrel_host.h"
#include "shell/scene_state.h"
#include "sound/bgm_player.h"
#include "sqbind/sqbind.h"
#include "stage/stage_load.h"
#include "talk/talk_entry.h"
#include "talk/talk_keys.h"

namespace {
constexpr int32_t kVsBackLayer = 690;
constexpr int32_t kVsTextLayer = 760;
constexpr int32_t kVsPanelMargin = 80;
// The fighters stand high enough to leave the foot of the screen to the
// players' cards.
constexpr int32_t kVsPanelTop = 56;
// The badge between the fighters, half in each side's colour; a game folder
// without its picture shows none.
constexpr const char* kVsBadgePicture = "grpdat/Vs/vs_badge00";
constexpr int32_t kVsBadgeWidth = 256;
constexpr int32_t kVsBadgeHeight = 144;
DxTexHandle g_vsBadge = nullptr;
bool g_vsBadgeTried = false;

void DrawBadge() {
    if (!g_vsBadgeTried) {
        g_vsBadgeTried = true;
        g_vsBadge = DxTex_LoadFromFile(kVsBadgePicture);
    }
    if (!g_vsBadge) return;
    const int32_t x = (kScreenWidth - kVsBadgeWidth) / 2, y = (kScreenHeight - kVsBadgeHeight) / 2;
    DrawList_AddTexRect(nullptr, g_vsBadge, x, y, kVsBadgeWidth, kVsBadgeHeight, 0, 0, kVsBadgeWidth, kVsBadgeHeight,
                        0xFFFFFFFFu, 0, kVsTextLayer, 0);
}

void ReleaseBadge() {
    DxTex_Release(g_vsBadge);
    g_vsBadge = nullptr;
    g_vsBadgeTried = false;
}

// The music of the coming battle: the piece side 0 chose in character
// select, or else the music of the opponent's home stage; "Silence" plays
// none.
int32_t VsBattleMusic() {
    const BTL_PLAYER_RECORD& chooser = g_BtlPlayerRecords[0];
    if (chooser.musicSet && chooser.musicNo == kMusicSelectMute) return -1;
    if (chooser.musicSet && chooser.musicNo >= 0) return chooser.musicNo;
    return BtlCharaTbl_GetMusic(g_BtlPlayerRecords[1].chara);
}

int32_t (*g_lessonSetup)() = nullptr;
void (*g_sideCards)(int32_t side, int32_t x) = nullptr;
// Where the player cards stand, side 0 and side 1.
constexpr int32_t kVsCardX[2] = {44, 724};
}  // namespace

CScene_VsScreen::CScene_VsScreen() = default;

CScene_VsScreen::~CScene_VsScreen() = default;

void CScene_VsScreen::Start() {
    Release();
    frame = 0;
    VsScreen_Setup();
    loader_ = std::make_unique<CVSSLoadThread>();
    loader_->playKind = g_BtlModeInfo.playKind;
    loader_->stage = Hook_Ask(FlowReplay_Services().stage, -1);
    const bool versus = g_BtlModeInfo.playKind == kPlayKindVersusPlayers || g_BtlModeInfo.playKind == kPlayKindVersusCpu;
    const bool single = g_BtlModeInfo.playKind == kPlayKindSingle;
    // A battle left to be built anew (training's character change, a
    // lesson with other fighters) loads both fighters again from the
    // selection slots, on the stage chosen with them.
    bool reload = std::exchange(g_SceneStartWords.vsScreen[0], 0) == 1;
    // A lesson battle is set up for the lesson chosen in the lesson menu (or
    // changed in the battle) and always built anew, on the lesson's stage.
    if (g_BtlModeInfo.IsLessonKind() && g_lessonSetup) {
        const int32_t stage = g_lessonSetup();
        if (loader_->stage < 0 && stage > 0) loader_->stage = stage;
        reload = true;
    }
    if (loader_->stage < 0 && (versus || reload)) loader_->stage = g_CharaSelWords.stage;
    // A single-play run's fight: the course entry's opponent (in the
    // selection slots since the arcade menu), stage and music.
    loader_->fighters = single || reload;
    int32_t music = VsBattleMusic();
    if (single) ArcadeCourse_StageAndMusic(&loader_->stage, &music);
    Bgm_SetBattleNo(music);
    for (int32_t side = 0; side < 2; ++side) {
        const BtlSelectSlot& slot = g_BtlSelectSlots[side];
        const BTL_PLAYER_RECORD& record = g_BtlPlayerRecords[side];
        loader_->chara[side] = loader_->fighters ? slot.chara : record.chara;
        panels_[side].Request(loader_->chara[side], loader_->fighters ? slot.color : record.color);
    }
    if (!VsLoad_Start(*loader_)) Log_Line("vs screen: the loader could not start; loading here");
    phase = kVsPhaseLoading;
    NetVsReady_Open();
}

bool CScene_VsScreen::Quiet() const { return g_BtlModeInfo.playKind == kPlayKindTraining; }

void CScene_VsScreen::EnterBattle() {
    // The stage's pictures the hold did not make into textures yet.
    while (BtlBg_MakeNextTexture()) {
    }
    // A rematch comes here without character select: the fighters take
    // their places (and full life) again from the battle records.
    BtlSetup_PlaceFighters();
    loader_.reset();
    for (FlowFighterPanel& panel : panels_) panel.Release();
    phase = kVsPhaseDone;
    g_NowLoading.Restart();
    g_NowLoading.ShowAtOnce();
    Scene_Change(kSceneBattle);
}

void CScene_VsScreen::AfterLoad() {
    phase = kVsPhaseHolding;
    if (Quiet()) return EnterBattle();
    // A fight whose talk the winner demo has just played starts without it.
    const bool told = Talk_TakeVsReachedFromTalk();
    if (g_BtlModeInfo.playKind == kPlayKindSingle && !told &&
        Talk_StartArcadeTalk40(Talk_IsTalkScene(kSceneVsScreen)))
        phase = kVsPhaseTalk;
}

void CScene_VsScreen::Update() {
    ++frame;
    // Once loaded, each frame makes one of the stage's pictures into its
    // texture: the battle's first drawn frame then has none left to make,
    // and no frame of the screen holds the game (and an online session's
    // datagrams) for all of them.
    if (phase == kVsPhaseHolding) BtlBg_MakeNextTexture();
    switch (phase) {
    case kVsPhaseLoading:
        // A loader that never started runs its body here instead.
        if (loader_->status.load() < 0) loader_->Body();
        else if (!VsLoad_Finished(*loader_)) return;
        if (!VsLoad_Finish(*loader_)) {
            Release();
            phase = kVsPhaseDone;
            SceneReq_TitleReturn();
            return;
        }
        AfterLoad();
        return;
    case kVsPhaseTalk:
        // A talk released behind the screen's back (every scene released)
        // has ended too.
        if (Talk_Engine() && Talk_Update() == 0 && Talk_IsLoadError() == 0) return;
        Talk_Release();
        EnterBattle();
        return;
    case kVsPhaseHolding:
        if (MsgFlow_IsActive()) {
            phase = kVsPhaseMessages;
            return;
        }
        // Online, both machines leave for the battle together.
        if (NetVsReady_Step(frame >= kVsHoldFrames || (frame >= kVsSkipAfterFrames && FlowInput_HumanDecide()))) EnterBattle();
        return;
    case kVsPhaseMessages:
        MsgFlow_Update();
        if (!MsgFlow_IsActive()) phase = kVsPhaseHolding;
        return;
    default: return;
    }
}

void CScene_VsScreen::Draw() {
    if (phase == kVsPhaseDone) {
        g_NowLoading.Draw();
        return;
    }
    if (phase == kVsPhaseTalk) {
        Talk_Draw();
        return;
    }
    if (Quiet()) {
        DrawList_AddSolidRect(nullptr, 0, 0, kScreenWidth, kScreenHeight, 0xFF000000u, kVsBackLayer, 0);
        return;
    }
    DrawList_AddColorRect(nullptr, 0, 0, kScreenWidth, kScreenHeight, 0xFF301018u, 0xFF101838u, 0xFF0A0408u,
                          0xFF04060Eu, kVsBackLayer, 0);
    panels_[0].Draw(kVsPanelMargin, kVsPanelTop, 0);
    panels_[1].Draw(kScreenWidth - kVsPanelMargin - FlowFighterPanel::kWidth, kVsPanelTop, 1);
    DrawBadge();
    SysWin_DrawFont3Text(kVsPanelMargin + 12, kVsPanelTop - 40, "1P", kFlowSideColours[0], kVsTextLayer, 0);
    SysWin_DrawFont3Text(kScreenWidth - kVsPanelMargin - 12, kVsPanelTop - 40, "2P", kFlowSideColours[1],
                         kVsTextLayer, 2);
    for (int32_t side = 0; side < 2; ++side) Hook_Call(g_sideCards, side, kVsCardX[side]);
    NetVsReady_Draw();
    if (phase == kVsPhaseMessages) MsgFlow_Draw();
    Hook_Call(FlowOnline_Services().bannerFrame);
}

void CScene_VsScreen::Release() {
    if (phase == kVsPhaseTalk) Talk_Release();
    ReleaseBadge();
    loader_.reset();
    for (FlowFighterPanel& panel : panels_) panel.Release();
    phase = kVsPhaseIdle;
}

void VsScreen_Setup() {
    // Every versus match is recorded, so that it can be saved afterwards; a
    // replay being played keeps its own.
    const FlowReplayServices& replay = FlowReplay_Services();
    if (g_BtlModeInfo.IsVersus() && !Hook_Ask(replay.playing, false)) Hook_Call(replay.recordSetup);
    BtlGlobals_ResetSerials();
    BtlRule_Setup();
}

CScene_VsScreen& VsScreen_Scene() {
    static CScene_VsScreen scene;
    return scene;
}

int32_t SceneVs_Step() {
    CScene_VsScreen& scene = VsScreen_Scene();
    FlowScene_Step(scene, kVsPhaseDone);
    // The scene step draws no scene that reached its done phase; this one
    // still owes the frame the now-loading screen.
    if (scene.phase == kVsPhaseDone) scene.Draw();
    return 1;
}

void VsScreen_Release() { VsScreen_Scene().Release(); }

void VsScreen_SetSideCards(void (*draw)(int32_t side, int32_t x)) { g_sideCards = draw; }

void VsScreen_SetLessonSetup(int32_t (*setup)()) { g_lessonSetup = setup; }

void SceneVS_Register(CSquirrel& vm) { sqbind::RootTable(vm.GetVM()).Bind("tSceneVS", sqbind::Table(vm.GetVM())); }
