#include "battle/hud/cockpit_feed.h"

#include <algorithm>
#include <array>

#include "battle/hud/battle_notice.h"
#include "battle/hud/cockpit.h"
#include "battle/hud/cockpit_life_gauge.h"
#include "battle/hud/cockpit_player_info.h"
#include "battle/hud/cockpit_portrait.h"
#include "battle/hud/cockpit_round_info.h"
#include "battle/hud/cockpit_services.h"
#include "battle/hud/cockpit_sp_meter.h"
#include "battle/hud/player_plate.h"
#include "battle/hud/stock_timer_gauge_draw.h"
#include "battle/hud/stun_bar.h"
#include "battle/hud/tug_gauge_draw.h"
#include "battle/loop/battle_proc_state.h"
#include "battle/loop/round_state.h"
#include "battle/loop/round_timer.h"
#include "battle/records/fighter_sp_gauges.h"
#include "battle/records/mode_queries.h"
#include "battle/records/battle_rule.h"
#include "battle/records/net_session_state.h"
#include "battle/records/tug_judge.h"
#include "battle/records/win_marks.h"
#include "chara/motion/frame_entry.h"
#include "chara/natives/move_table_services.h"
#include "chara/objects/object_pools.h"
#include "chara/objects/stock_timer_gauge.h"
#include "chara/state/battle_flow_state.h"
#include "chara/state/battle_name_plates.h"
#include "chara/state/battle_side_record.h"
#include "chara/state/life_level.h"
#include "chara/state/side_gauge_services.h"
#include "scene/sys_string.h"
#include "shell/hook_call.h"

namespace {

constexpr int32_t kRegenerationCounterMin = 40;

BtlCockpitServices g_cockpitServices;

bool IsLesson() { return g_BtlModeInfo.IsLessonKind(); }

// The life level of a fighter, 0..1000: by its status record's segments, or
// plainly by life over maximum without one.
int32_t LifeLevel(const PLAYER_DATA& fighter, int32_t life) {
    if (const CharaStatusData* status = fighter.statusRecord.get()) return BtlGauge_GetLevel(*status, life);
    if (fighter.hpMax <= 0) return 0;
    return int32_t(std::clamp<int64_t>(int64_t(life) * kLifeLevelFull / fighter.hpMax, 0, kLifeLevelFull));
}

// The round being played, 0 for the first: the win marks' history counts
// the rounds played, and it takes a round in as soon as the round is decided,
// so from the KO call to the next round's start it counts that round too.
int32_t RoundLabel() {
    const BtlWinMarkRecord& marks = g_BtlWinMarks;
    if (marks.finalRound != 0) return kRoundLabelFinal;
    const bool decided = g_BtlRoundState.finishState != kFinishFighting;
    return decided && marks.historyCount > 0 ? marks.historyCount - 1 : marks.historyCount;
}

void FeedRoundInfo(CBCockpit_Info& info) {
    const BtlModeInfo& mode = g_BtlModeInfo;
    const BtlCockpitServices& s = g_cockpitServices;
    info.SetRoundLabel(RoundLabel());
    if (IsLesson()) info.SetRoundLabel(kRoundLabelNone);
    if (mode.playKind == kPlayKindSingle)
        info.timerMode = 0;
    else if (!IsLesson())
        info.timerMode = 1;
    int32_t seconds = BtlRoundTimer_Seconds(true);
    const int32_t limit = Hook_Ask(s.lessonTimeLimit, 0);
    if (IsLesson() && limit > 0) {
        const int32_t left = limit - Hook_Ask(s.lessonElapsed, 0);
        seconds = std::max(0, (left + 59) / 60);
    }
    info.SetTimer(float(seconds));
    info.frameWord = mode.fightFrameCounter;
    if (info.request) {
        info.request = 0;
        info.requestCounter = 0;
        info.requestState = 2;
    }
}

// The character engine's refresh of the displayed life: where the side's
// damage trail runs to.
void SetLifeGaugeFill(int32_t side, float fill) {
    CBattleCockpit* cockpit = BtlCockpit_Get();
    if (cockpit && (side == 0 || side == 1)) cockpit->life[size_t(side)]->trailTarget = fill;
}

// Each side's active fighter's character number, -1 for a side without a
// live one.
std::array<int32_t, 2> ActiveCharacters() {
    std::array<int32_t, 2> characters{-1, -1};
    for (int32_t side = 0; side < 2; ++side)
        if (const PLAYER_DATA* fighter = BtlSide_GetActiveFighter(side); fighter && fighter->IsLive())
            characters[size_t(side)] = fighter->charaNo;
    return characters;
}

// A battle without fighters (the headless demo's empty battle) has nothing
// for a cockpit to show, even one that character select made.
bool HasFighters(const std::array<int32_t, 2>& characters) { return characters[0] >= 0 || characters[1] >= 0; }

}  // namespace

void BtlCockpit_SetServices(const BtlCockpitServices& services) { g_cockpitServices = services; }
const BtlCockpitServices& BtlCockpit_Services() { return g_cockpitServices; }

bool BtlCockpit_IsShown(bool allowState2) {
    const CBattleCockpit* cockpit = BtlCockpit_Get();
    if (!cockpit || !cockpit->loaded) return false;
    if (cockpit->displayState == kCockpitHidden) return false;
    return cockpit->displayState != kCockpitHiddenKeepTalk || allowState2;
}

void BtlSurvival_Regenerate() {
    const BtlCockpitServices& s = g_cockpitServices;
    if (!g_BtlModeInfo.IsSurvival()) return;
    if (!Hook_Ask(s.survivalRegenerationAllowed, false)) return;
    if (Hook_Ask(s.survivalRegenerationCounter, 0) < kRegenerationCounterMin) return;
    const int32_t side = 1 - std::clamp(g_BtlModeInfo.side, 0, 1);
    for (PLAYER_DATA& fighter : g_BtlPlayerPool) {
        if (!fighter.IsLive() || fighter.side != side) continue;
        const int64_t gain = std::max(10, fighter.hp / 256);
        fighter.hp = int32_t(std::min<int64_t>(int64_t(fighter.hp) + gain, fighter.hpMax));
    }
}

void BtlTraining_ApplyLifeSetting(PLAYER_DATA& fighter, int32_t setting) {
    if (setting < 0 || setting > 10) return;
    fighter.hp = int32_t(int64_t(fighter.hpMax) * (100 - 10 * setting) / 100);
}

void BtlTraining_ApplyMeterRule(PLAYER_DATA& fighter, int32_t rule, int32_t startSetting, bool firstFrame,
                                bool anySideHit) {
    const BtlSpGaugeRecord* gauge = BtlPcGauge_Of(&fighter);
    if (!gauge || rule < kTrainingMeterRefill || rule > kTrainingMeterFastRefill) return;
    const int32_t maximum = std::max(0, gauge->maximum);
    if (firstFrame) {
        const int32_t percent = rule == kTrainingMeterDrain ? startSetting : 100;
        Chara_AddGaugeValue(fighter, -INT32_MAX, false);
        Chara_AddGaugeValue(fighter, int32_t(std::clamp<int64_t>(int64_t(maximum) * percent / 20, 0, maximum)), false);
    }
    const int32_t step = maximum / 32;
    switch (rule) {
    case kTrainingMeterRefill:
        if (!anySideHit) Chara_AddGaugeValue(fighter, step, false);
        break;
    case kTrainingMeterDrain: Chara_AddGaugeValue(fighter, -step, false); break;
    default: Chara_AddGaugeValue(fighter, 2 * step, false); break;
    }
}

void BtlTraining_GaugeUpkeep() {
    if (!g_BtlModeInfo.IsTrainingBattle()) return;
    const BtlCockpitServices& s = g_cockpitServices;
    const bool hit[2] = {Hook_Ask(s.trainingSideHit, false, 0), Hook_Ask(s.trainingSideHit, false, 1)};
    // The round's first fighting frame, once: the counter restarts with
    // every round.
    const bool firstFrame = g_BtlModeInfo.frameAdvanced != 0 && g_BtlModeInfo.fightFrameCounter == 1;
    const int32_t rule = Hook_Ask(s.trainingMeterRule, int32_t(kTrainingMeterFree));
    for (int32_t side = 0; side < 2; ++side) {
        PLAYER_DATA* fighter = BtlSide_GetActiveFighter(side);
        if (!fighter || !fighter->IsLive()) continue;
        if (!hit[side]) BtlTraining_ApplyLifeSetting(*fighter, Hook_Ask(s.trainingLifeSetting, -1, side));
        BtlTraining_ApplyMeterRule(*fighter, rule, Hook_Ask(s.trainingMeterStart, 0, side), firstFrame,
                                   hit[0] || hit[1]);
    }
}

void BtlCockpit_FeedSide(CBattleCockpit& cockpit, int32_t side, PLAYER_DATA& fighter) {
    CBCockpit_HP& life = *cockpit.life[size_t(side)];
    life.life = float(LifeLevel(fighter, fighter.hp)) / float(kLifeLevelFull);
    life.recoverable = float(LifeLevel(fighter, fighter.hp + std::max(0, fighter.hpRecover))) / float(kLifeLevelFull);
    // The trail follows the displayed life down.
    Chara_UpdateGaugeDisplay(fighter);
    BtlSpGaugeRecord* gauge = BtlPcGauge_Of(&fighter);
    if (!gauge) return;
    BtlPcGauge_Step(*gauge);
    CBCockpit_Reactor& meter = *cockpit.meter[size_t(side)];
    if (gauge->state == 1) {
        meter.mode = gauge->liberationType == 2 ? kReactorType2Liberation
                     : gauge->fullLiberation    ? kReactorFullLiberation
                                                : kReactorLiberation;
        meter.value = gauge->liberationRemaining;
        meter.maximum = gauge->liberationMaximum;
    } else {
        meter.mode = kReactorNormal;
        meter.value = gauge->amount;
        meter.maximum = gauge->maximum;
    }
    if (gauge->barCrossed) meter.PlayCharge();
}

void BtlCockpit_FillPlayerInfo(CBCockpit_PlayerInfo& element, const BTL_PLAYER_RECORD& record, const BtlModeInfo& mode) {
    element.SetNone();
    element.playKind = mode.playKind;
    element.labelKind = -1;
    element.labelOff = 0;
    element.hidden = mode.IsLessonKind() ? 1 : 0;
    if (mode.IsLessonKind() || mode.playKind == kPlayKindTraining) return;
    if (mode.playKind != kPlayKindSingle) {
        // Versus: the side's streak of won matches, with neither label nor
        // second line.
        element.labelOff = kPlayerInfoFirstLineOnly;
        element.count = record.winStreak;
        return;
    }
    // The opponent's side of a single-play run has nothing of its own to
    // show; the player side shows the run even while the CPU plays it.
    if (record.side != std::clamp(mode.side, 0, 1)) {
        element.hidden = 1;
        return;
    }
    if (mode.subMode >= kSubModeNormal && mode.subMode <= kSubModeSurvival) element.labelKind = mode.subMode;
    switch (mode.subMode) {
    case kSubModeScoreAttack: element.score = std::clamp<int64_t>(record.totalScore + record.battleScore, 0, kBtlScoreMax); break;
    case kSubModeTimeAttack: element.time = int32_t(std::min<int64_t>(int64_t(record.totalTime) + record.battleTime, INT32_MAX)); break;
    case kSubModeSurvival: element.count = record.survivalWins; break;
    default:
        if (record.stageTableLoaded && record.stageCount > 0 && record.stageIndex >= 0)
            element.number = record.stageIndex + 1 >= record.stageCount ? CBCockpit_PlayerInfo::kNumberLast
                                                                         : record.stageIndex + 1;
        break;
    }
}

void BtlTug_FeedAndStep() {
    if (!HasFighters(ActiveCharacters())) return;
    for (int32_t side = 0; side < 2; ++side)
        if (const PLAYER_DATA* fighter = BtlSide_GetActiveFighter(side); fighter && fighter->IsLive())
            BtlTug_FeedSide(side, *fighter);
    BtlTug_Step(false);
}

void BtlCockpit_Feed() {
    CBattleCockpit* cockpit = BtlCockpit_Get();
    const bool shown = BtlCockpit_IsShown(false);
    if (shown) FeedRoundInfo(*cockpit->info);
    if (Hook_Ask(g_cockpitServices.paused, false)) return;
    BtlTraining_GaugeUpkeep();
    BtlSurvival_Regenerate();
    BtlTug_FeedAndStep();
    if (!cockpit) return;
    BtlCockpit_FeedPlateStatus();
    if (shown) {
        for (int32_t side = 0; side < 2; ++side) {
            BtlCockpit_FillPlayerInfo(*cockpit->playerInfo[size_t(side)], g_BtlPlayerRecords[side], g_BtlModeInfo);
            PLAYER_DATA* fighter = BtlSide_GetActiveFighter(side);
            if (!fighter || !fighter->IsLive()) continue;
            // A team's switch puts the entering member's portrait up.
            if (g_BtlPlayerRecords[side].teamFlag == kSideTag &&
                cockpit->portrait[size_t(side)]->character != fighter->charaNo)
                cockpit->SetCharacter(side, fighter->charaNo, fighter->colorNo);
            BtlCockpit_FeedSide(*cockpit, side, *fighter);
            if (fighter->gaugeObject) fighter->gaugeObject->Update();
        }
    }
    cockpit->Update();
}

void BtlHud_DrawStep() {
    CBattleCockpit* cockpit = BtlCockpit_Get();
    if (!cockpit || !BtlCockpit_IsShown(false) || !HasFighters(ActiveCharacters())) return;
    cockpit->Draw();
    BtlTug_Draw(*cockpit);
    for (const PLAYER_DATA& fighter : g_BtlPlayerPool)
        if (fighter.IsLive() && fighter.gaugeObject)
            BtlPcGauge_DrawStockTimer(*fighter.gaugeObject, *cockpit);
    BtlNotice_DrawAll(cockpit->drawList, cockpit->baseLayer);
    if (BtlPlayerName_IsShown() && !g_BtlModeInfo.IsArcadeTraining())
        for (int32_t side = 0; side < 2; ++side) BtlNamePlate_Draw(side);
    if (g_BtlModeInfo.IsArcadeTraining()) {
        BtlPcInfo_DrawTrainingInfo();
        for (int32_t side = 0; side < 2; ++side) {
            BtlStunBar bar{side};
            BtlStunBar_Draw(bar, cockpit->drawList, cockpit->baseLayer);
        }
    }
}

void BtlCockpit_FeedPlateStatus() {
    CBattleCockpit* cockpit = BtlCockpit_Get();
    if (!cockpit) return;
    for (int32_t side = 0; side < 2; ++side) {
        const BTL_PLAYER_RECORD& record = g_BtlPlayerRecords[side];
        CBCockpit_CharaGrp& portrait = *cockpit->portrait[size_t(side)];
        const bool versusPlate = g_NetSession.onlineBattle || g_BtlModeInfo.IsVersus();
        portrait.plateKind = versusPlate ? kPlateKindVersus : record.isHuman ? kPlateKindPlayer : kPlateKindCpu;
        portrait.remote = BtlNet_IsRemoteSide(side) ? 1 : 0;
        // From the record, never from the pictures: the cockpit is battle
        // state, and a machine without them must see the same.
        portrait.customPlate = record.plate.plateLoaded;
    }
}

void BtlCockpit_InstallServices() {
    BtlCockpitServices cockpit = g_cockpitServices;
    cockpit.systemWord = SysString_Get;
    cockpit.paused = [] { return BtlProc_PauseKind() != 0; };
    BtlCockpit_SetServices(cockpit);
    BtlSideGaugeServices gauges = BtlSideGauge_Services();
    gauges.setLifeGauge = SetLifeGaugeFill;
    BtlSideGauge_SetServices(gauges);
    MoveTableServices moves = MoveTable_Services();
    moves.createStockTimerGauge = BtlPcGauge_CreateStockTimer;
    MoveTable_SetServices(moves);
    // The ranked result display shows over the HUD in view, even where a
    // script's view call had hidden it for the match's end.
    BtlRoundServices round = BtlRound_Services();
    round.resetCockpitDisplay = BtlCockpit_ResetDisplay;
    BtlRound_SetServices(round);
}

void BtlCockpit_StartRound() {
    // The plates show who plays a side; a side's pictures load once a run.
    // Online each side is a person's machine, whoever steers its fighter:
    // the ranked result shows both plates. The plates are part of the
    // battle's state, so an online match's replay loads them alike.
    const bool online = g_NetSession.onlineBattle || g_BtlRuleSources.replayOnline;
    for (int32_t side = 0; side < 2; ++side)
        if (g_BtlPlayerRecords[side].isHuman || online)
            PlayerPlate_LoadAll(g_BtlPlayerRecords[side].plate, side);
    if (BtlCockpit_Get()) return;
    const std::array<int32_t, 2> characters = ActiveCharacters();
    if (!HasFighters(characters)) return;
    CBattleCockpit* cockpit = BtlCockpit_Create(BtlCockpit_KindForPlayKind(g_BtlModeInfo.playKind));
    if (!cockpit) return;
    CockpitFiles files;
    BtlCockpit_ReadFiles(files, characters[0], characters[1]);
    cockpit->Load(files);
}

void BtlCockpit_EndBattle() {
    BtlCockpit_Delete();
    BtlPcInfo_ReleasePlateTextures();
    for (BTL_PLAYER_RECORD& record : g_BtlPlayerRecords) record.plate.plateLoaded = 0;
    BtlSpGauges_InitAll();
}
