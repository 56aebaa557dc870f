#include "flow/flow_talk_services.h"

#include <string>

#include "battle/camera/battle_camera.h"
#include "battle/records/chara_table.h"
#include "battle/records/mode_info.h"
#include "boot/boot_services.h"
#include "boot/global_resources.h"
#include "chara/state/battle_flow_state.h"
#include "chara/state/battle_side_record.h"
#include "flow/arcade_course.h"
#include "flow/flow_talk_actors.h"
#include "gfx/draw_list.h"
#include "platform/os/log.h"
#include "shell/frame_step.h"
#include "shell/scene_state.h"
#include "stage/stage_list.h"
#include "stage/stage_load.h"
#include "stage/stage_lookups.h"
#include "stage/stage_presentation.h"
#include "talk/talk_entry.h"
#include "talk/talk_services.h"

namespace {
int32_t TalkSide() { return g_BtlModeInfo.side != 0 ? 1 : 0; }
const BTL_PLAYER_RECORD& TalkSideRecord() { return g_BtlPlayerRecords[TalkSide()]; }

// The stage layer of the battle: over the plain fill, under the fighters and
// the talk's pictures.
constexpr int32_t kTalkStageLayer = 250;
// The talk's own lookup slots: the named stage's strips and the common
// background's.
constexpr int32_t kTalkStageLookupSlot = 2;
constexpr int32_t kTalkCommonLookupSlot = 3;

// A stage the talk names goes in place of the loaded one. The talk's loader
// thread only looks it up in the stage list: a battle behind the talk goes
// on drawing its stage every frame, so the stage's own records are written
// on the game thread, in the load's finish, never under the battle's draw.
bool LoadTalkStage(int32_t stage) {
    if (BtlBg_GetStageEntry(stage)) return true;
    Log_Line("talk: the stage list lacks stage %d; the talk goes on without a stage", stage);
    return false;
}

void FinishTalkStage(int32_t stage) {
    if (!BtlBg_GetStageEntry(stage) || !BtlBg_LoadStage(stage)) return;
    BtlBg_ReleaseAll();
    BtlBg_InitRenderTargets();
}

// The stage's strips that light the actors, read again for the talk.
void ReloadTalkStageEffects(int32_t stage) {
    char folder[160];
    BtlBg_MakeStageFolder(stage, folder, sizeof folder);
    BtlBg_LoadLookupSlot(kTalkStageLookupSlot, folder, stage);
    BtlBg_MakeStageFolder(kBgCommonStage, folder, sizeof folder);
    BtlBg_LoadLookupSlot(kTalkCommonLookupSlot, folder, kBgCommonStage);
}

// The winner demo runs no battle frames, so the stage a talk loaded there
// is drawn by the talk, through the battle camera as the fight left it. In
// the battle and under an episode the battle frame draws it. Its off-screen
// passes draw at once, so a frame that will not be shown leaves them out, as
// the battle frame's do.
void DrawTalkStage() {
    if (g_SceneState.scene != kSceneWinDemo || !BtlBg_IsStageLoaded()) return;
    if (g_FrameLoop.skipMode != kSkipNone || g_FrameLoop.skipAlways != kSkipNone) return;
    BtlBg_ReleaseAll();
    BtlBg_InitRenderTargets();
    BtlBg_Draw(DrawList_Default(), kTalkStageLayer);
}

void SetTalkCameraOffset(int32_t x, int32_t y) {
    CBtlCamera_Element& offset = BtlCamera_GetOffsetCamera();
    offset.target = nullptr;
    offset.x = x;
    offset.y = y;
}
}  // namespace

void Flow_InstallTalkServices() {
    TalkServices services;
    services.talkPrefix = GameMode_GetTalkPrefix;
    services.category = GameMode_GetCurrentCategory;
    services.playKind = [] { return g_BtlModeInfo.playKind; };
    services.storyMode = [] { return GameMode_IsCsStory(g_BtlModeInfo); };
    services.side = TalkSide;
    services.character = [] { return TalkSideRecord().chara; };
    services.characterName = [] {
        const char* name = BtlCharaTbl_GetNameShort(TalkSideRecord().chara);
        return std::string(name ? name : "");
    };
    services.stagePosition = [] { return TalkSideRecord().stageIndex; };
    // A route that is not valid, or an index past it, has no talk value.
    services.stageTalkValue = [] {
        const BtlStageEntry* entry = BtlCourse_GetCurrentEntry();
        return entry ? entry->number : -1;
    };
    services.routeVariant = [] { return ArcadeRouteVariant; };
    services.loadStage = LoadTalkStage;
    services.finishStage = FinishTalkStage;
    services.loadedStage = [] { return BtlBg_IsStageLoaded() ? BtlBg_GetCurrentStage() : -1; };
    services.releaseStage = BtlBg_ReleaseStage;
    services.reloadStageEffects = ReloadTalkStageEffects;
    services.drawStage = DrawTalkStage;
    services.setCameraOffset = SetTalkCameraOffset;
    services.loadingScreen = [] { return &g_NowLoading; };
    Flow_FillTalkActorServices(services);
    Talk_SetServices(services);
    BootServices boot = g_BootServices;
    boot.data.releaseTalk = Talk_Release;
    Boot_SetServices(boot);
}
