#include "battle/episode/episode_battle.h"

#include "battle/loop/battle_frame.h"
#include "battle/loop/battle_loop.h"
#include "battle/loop/battle_proc_state.h"
#include "battle/loop/round_intro.h"
#include "battle/records/common_effect_data.h"
#include "platform/os/log.h"
#include "sprite/chara_data_set.h"
#include "stage/stage_list.h"
#include "stage/stage_load.h"
#include "stage/stage_presentation.h"
#include "talk/memory_episode.h"

namespace {

// The frames of an episode update and draw; the scene presents them.
constexpr BtlFrameRequest kEpisodeFrame{1, 1, 0};

// The first stage the random pick may give: an episode does not choose.
int32_t EpisodeStage() {
    for (int32_t stage = 1; stage < kBgStageCount; ++stage)
        if (BtlBg_IsRandomEligible(stage)) return stage;
    return 0;
}

void ReleaseCommonEffectPictures() { CharaDataSetTable_Get(kCommonEffectDataSet)->ReleaseTextures(); }

void PrepareStage() {
    ReleaseCommonEffectPictures();
    BtlBg_ReleaseStage();
    const int32_t stage = EpisodeStage();
    if (stage <= 0 || !BtlBg_LoadStage(stage)) Log_Line("episode: stage %d did not load", stage);
}

void StartBattle() {
    BtlProc_PreStep(kEpisodeFrame);
    BtlProc_Create();
    BtlBg_InitRenderTargets();
}

// The talk shows the stage; the round's opening, which would, waits outside
// the battle scene.
void BattleFrame() {
    g_BtlStageShown = 1;
    BtlProc_Frame(kEpisodeFrame);
}

}  // namespace

void BtlEpisode_InstallServices() {
    MemoryEpisodeServices services;
    services.prepareStage = PrepareStage;
    services.loadCommonEffects = [] { BtlEffect_LoadCommonData(); };
    services.startBattle = StartBattle;
    services.battleFrame = BattleFrame;
    // The common effect data stays: every later battle draws with it.
    services.releaseStage = BtlBg_ReleaseStage;
    MemoryEpisode_SetServices(services);
    MemoryEpisode_RegisterScene();
}
