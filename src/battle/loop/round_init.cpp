#include "battle/loop/round_init.h"

#include <algorithm>
#include <memory>

#include "battle/balloon/talk_balloon.h"
#include "battle/camera/battle_camera.h"
#include "battle/camera/cut_in_blackout.h"
#include "battle/hud/announce.h"
#include "battle/hud/battle_notice.h"
#include "battle/hud/cockpit.h"
#include "battle/hud/cockpit_feed.h"
#include "battle/loop/battle_proc_services.h"
#include "battle/loop/battle_resets.h"
#include "battle/loop/pause_pre_step.h"
#include "battle/loop/round_intro.h"
#include "battle/loop/round_state.h"
#include "battle/loop/round_timer.h"
#include "battle/records/battle_rule.h"
#include "battle/records/chara_table.h"
#include "battle/records/fighter_sp_gauges.h"
#include "battle/records/player_record.h"
#include "battle/records/sp_gauge.h"
#include "battle/records/tug_record.h"
#include "battle/records/win_marks.h"
#include "battle/score_tally/score_tally.h"
#include "chara/battle_globals.h"
#include "chara/cpu/cpu_com.h"
#include "chara/effects/effect_manager.h"
#include "chara/effects/aura.h"
#include "chara/hits/combo_record.h"
#include "chara/objects/object_numbers.h"
#include "chara/objects/object_pools.h"
#include "chara/state/battle_flow_state.h"
#include "chara/state/battle_name_plates.h"
#include "chara/state/battle_setup.h"
#include "chara/state/team_switch.h"
#include "shell/hook_call.h"
#include "sound/sound_effect_manager.h"

namespace {

constexpr int32_t kSurvivalHalfMeterWins = 20;
constexpr int32_t kSurvivalFullMeterWins = 40;
constexpr int32_t kPlayTimeFramesPerSecond = 60;

int32_t ModePlayerSide() { return g_BtlModeInfo.side != 0 ? 1 : 0; }

// The fighter of a pool slot placed again from its own data: in use, full
// life, its side and data set kept.
void RecreateFighter(int32_t slot) {
    PLAYER_DATA& fighter = g_BtlPlayerPool[slot];
    if (CBtlCom* com = CBtlCom_Get(slot)) com->Reset();
    BtlCharaInitParam param;
    param.CaptureFrom(fighter);
    param.playerNo = uint8_t(slot);
    fighter.inUse = 0;
    param.ApplyTo(fighter);
    Chara_MoveToStartPosition(fighter);
    // The fighters of the first four slots have their aura records, for
    // their moves to light.
    if (slot < kAuraCount) {
        if (!fighter.auraEffect) fighter.auraEffect = std::make_unique<BtlAura>();
        fighter.auraEffect->owner = &fighter;
        Aura_Reset(*fighter.auraEffect);
    }
    const BTL_PLAYER_RECORD& record = g_BtlPlayerRecords[fighter.side < kBtlSideCount ? fighter.side : 0];
    if (fighter.side >= kBtlSideCount || slot / 2 == record.activeMember) return;
    // A team's member that is not on the field (slots 0-3 hold the two
    // sides' members) waits off it from the start.
    if (record.teamFlag == kSideTag && slot < 2 * kBtlSideCount) BtlTeam_SetWaiting(fighter, true);
    else fighter.objectFlags |= kObjFlagReserveMember;
}

// Survival carries the player's life and meter from battle to battle, and
// the CPU side starts with half its meter from the 20th win and a full one
// from the 40th.
void CarrySurvivalState() {
    const int32_t side = ModePlayerSide();
    BTL_PLAYER_RECORD& record = g_BtlPlayerRecords[side];
    const int32_t playerSlot = BtlSide_ActiveSlot(side);
    if (playerSlot >= 0 && playerSlot < kBtlPlayerCount) {
        PLAYER_DATA& player = g_BtlPlayerPool[playerSlot];
        BtlSpGaugeRecord& meter = g_BtlPlayerSpGauges[playerSlot];
        if (record.survivalWins != 0) {
            player.hp = record.carryLife;
            meter.amount = std::clamp(record.carryMeter, 0, meter.maximum);
        } else {
            record.carryLife = player.hp;
            record.carryMeter = meter.amount;
        }
    }
    const int32_t cpuSlot = BtlSide_ActiveSlot(1 - side);
    if (cpuSlot < 0 || cpuSlot >= kBtlPlayerCount || record.survivalWins < kSurvivalHalfMeterWins) return;
    BtlSpGaugeRecord& cpuMeter = g_BtlPlayerSpGauges[cpuSlot];
    cpuMeter.amount = record.survivalWins < kSurvivalFullMeterWins ? cpuMeter.maximum / 2 : cpuMeter.maximum;
}

// Arcade training's round runs on the play time the player has left.
void StartRoundTimer() {
    const int32_t playTime = g_BtlPlayerRecords[ModePlayerSide()].entryTimer.remainFrames;
    if (g_BtlModeInfo.IsArcadeTraining()) g_BtlRoundTimer.extra = playTime / kPlayTimeFramesPerSecond;
    BtlRoundTimer_SetKind(BtlRoundTimer_KindFor(g_BtlModeInfo.ruleWords[kRuleTimeKind]));
    BtlRoundTimer_Reset();
    // The clock keeps its frames over a reset: it starts from the play time
    // left, never from an empty clock that would end the round at once.
    if (g_BtlModeInfo.IsArcadeTraining()) g_BtlRoundTimer.framesLeft = playTime;
}

}  // namespace

void BtlSetup_SideMembers(int32_t side) {
    if (side < 0 || side >= kBtlSideCount) return;
    BTL_PLAYER_RECORD& record = g_BtlPlayerRecords[side];
    BtlPcInfo_ResetRoundStats(record);
    BtlPcInfo_ResetMembers(record);
    record.teamFlag = kSideSingle;
    if (!BtlCharaTbl_IsTagChara(record.chara)) return;
    record.teamFlag = kSideTag;
    record.activeMember = 0;
    record.memberSlot[0] = side;
    record.memberSlot[1] = side + 2;
    record.memberSlot[2] = 0;
}

void BtlRound_ResetTutorialStats() {
    if (!g_BtlModeInfo.IsLessonKind()) return;
    for (BTL_PLAYER_RECORD& record : g_BtlPlayerRecords) BtlPcInfo_ResetRoundStats(record);
}

void BtlRound_Init() {
    SoundEffect_GetManager().ClearPending();
    BtlAnnounce_ResetAll();
    // The lessons make their own calls.
    g_BtlAnnounceKo.suppress = g_BtlModeInfo.IsLessonKind() ? 1 : 0;
    BtlPcGauge_InitBattle();
    BtlCutIn_Reset();
    // A lesson's retry numbers its objects and moves from the start again,
    // as a fresh battle does: the attempt plays the same state as the last.
    if (g_BtlModeInfo.IsLessonKind()) BtlGlobals_ResetSerials();
    g_BtlObjNumManager.ResetAll();
    BtlObj_ResetAll();  // no effect object outlives a round
    BtlFlow_ResetGlobals();
    BtlWinMark_Update();
    for (BTL_PLAYER_RECORD& record : g_BtlPlayerRecords) BtlPcInfo_ClearRoundStats(record);
    BtlRound_ResetTutorialStats();
    for (int32_t slot = 0; slot < kBtlPlayerCount; ++slot)
        if (g_BtlPlayerPool[slot].inUse) RecreateFighter(slot);
    BtlTalk_PrepareFighters();
    BtlSpGauges_ResetRound();
    StartRoundTimer();
    BtlScoreTally_Reset();
    BtlCamera_ResetAll();
    BtlCombo_ResetAll();
    BtlNotice_ResetAll();
    // A round starts unpaused: a pause asked for as the last one ended (the
    // lessons' closing menu, a press on its last frame) goes with it.
    BtlPause_Release();
    if (g_BtlModeInfo.IsSurvival()) CarrySurvivalState();
    BtlRoundFlow_Reset();
    g_BtlRoundIntroState = 2;
    BtlCockpit_StartRound();
    if (CBattleCockpit* cockpit = BtlCockpit_Get()) cockpit->ResetForRound();
    BtlScript_CallStageRoundHook();
    Hook_Call(BtlProc_Services().roundInit);
    if (g_BtlModeInfo.IsLessonKind()) Hook_Call(BtlProc_Services().lessonRoundStart);
    if (g_BtlModeInfo.IsTrainingBattle()) Hook_Call(BtlProc_Services().trainingPlaceFighters);
}
