#include "tutorial/lesson_battle_hooks.h"

#include <algorithm>
#include <cstring>

#include "battle/camera/battle_camera.h"
#include "battle/loop/pause_pre_step.h"
#include "battle/hud/announce.h"
#include "battle/hud/cockpit.h"
#include "battle/hud/cockpit_services.h"
#include "battle/loop/battle_frame_services.h"
#include "battle/loop/battle_proc_services.h"
#include "battle/loop/round_intro.h"
#include "battle/loop/round_restart.h"
#include "battle/loop/round_state.h"
#include "battle/records/sp_gauge.h"
#include "battle/records/tug_judge.h"
#include "boot/wakeup_load.h"
#include "charaselect/select_services.h"
#include "chara/cpu/cpu_com_dummy.h"
#include "chara/cpu/cpu_com_status.h"
#include "chara/hits/combo_record.h"
#include "chara/hits/hit_services.h"
#include "chara/hits/life_bookkeeping.h"
#include "chara/input/fighter_input_services.h"
#include "chara/motion/frame_entry.h"
#include "chara/natives/gauge_natives.h"
#include "chara/natives/move_table_services.h"
#include "chara/objects/object_pools.h"
#include "chara/state/battle_flow_state.h"
#include "chara/state/battle_side_record.h"
#include "chara/state/pressure_meter.h"
#include "chara/timing/frame_gates.h"
#include "replay/save/system_save.h"
#include "replay/save/system_save_access.h"
#include "sound/sound_effect_manager.h"
#include "training/input_history_display.h"
#include "tutorial/lesson_battle_setup.h"
#include "tutorial/lesson_rewards.h"
#include "tutorial/tutorial_manager.h"

namespace {

constexpr int32_t kEmptyGauge = -100000;
constexpr uint8_t kFacingLeft = 1;
constexpr int32_t kHalfUnitsPerDistance = 64;

CTutorialManager& Manager() { return g_TutorialManager; }

bool InLesson() { return Tutorial_IsLessonMode() && Manager().dataSet != nullptr; }

PLAYER_DATA* ActiveFighter(int32_t side) { return side == 0 || side == 1 ? BtlSide_GetActiveFighter(side) : nullptr; }

// A side's team member 0 or 1 (pool slot side + 2 x member), or its current
// one for kLessonCurrentMember.
PLAYER_DATA* Member(int32_t side, int32_t member) {
    if (member == kLessonCurrentMember) return ActiveFighter(side);
    if ((side != 0 && side != 1) || member < 0 || member > 1) return nullptr;
    PLAYER_DATA& fighter = g_BtlPlayerPool[size_t(side + 2 * member)];
    return fighter.IsLive() ? &fighter : nullptr;
}

// The move names the step checks read stay in place until the next frame's
// query, so the subject needs no copies of its own.
LessonMoveNames g_watchedNames;

bool FighterState(int32_t side, int32_t member, LessonFighterState& out) {
    PLAYER_DATA* fighter = Member(side, member);
    if (!fighter) return false;
    out = LessonFighterState{};
    TutorialSkillSubject& subject = out.subject;
    subject.action = fighter->anim.action;
    subject.moveFlagValue = fighter->tutoMvFlag;
    subject.side = fighter->side;
    Tutorial_GetMoveNames(*fighter, g_watchedNames);
    subject.moveNames = g_watchedNames.names.data();
    subject.moveNameCount = g_watchedNames.count;
    out.stance = fighter->IsAirborne() ? 2 : fighter->IsCrouching() ? 1 : 0;
    out.attacking = fighter->hasAttackBox != 0;
    out.busyMove = fighter->GetActiveSlotFlag() != 0;
    return true;
}

int32_t ComboWord(int32_t side) {
    const BtlComboView* view = BtlCombo_View(side);
    return view && view->active ? view->info[0] : 0;
}

int32_t ComboGoing(int32_t side) {
    const BtlComboView* view = BtlCombo_View(side);
    return view && view->active ? 1 : 0;
}

// Round start: every side's current member at full life with an empty
// gauge; the enemy's CPU follows the lesson unless its recording plays it.
void PrepareFighters(int32_t enemyDriven) {
    for (int32_t side = 0; side < 2; ++side) {
        PLAYER_DATA* fighter = ActiveFighter(side);
        if (!fighter) continue;
        const int32_t life = fighter->GetLifeMax();
        fighter->hp = fighter->hpMax = fighter->hpRecover = life;
        Chara_AddGaugeValue(*fighter, kEmptyGauge, false);
    }
    g_BtlComLesson.hasItem = enemyDriven == 1;
}

// The lesson's start distance: each fighter half of it from the centre,
// on the side it faces away from; the camera takes the new framing.
void PlaceFighters(int32_t positionKind, int32_t startDistance) {
    for (PLAYER_DATA& fighter : g_BtlPlayerPool) {
        if (!fighter.IsLive() || fighter.IsSubChara()) continue;
        BtlRoundFlow_PlaceByCode(fighter, fighter.side & 1, positionKind);
        if (startDistance == 0) continue;
        const int32_t x = startDistance * kHalfUnitsPerDistance;
        fighter.posX = fighter.muki == kFacingLeft ? x : -x;
    }
    BtlCamera_Update();
    BtlCamera_ResetView();
}

void RequestRestart() { g_BtlExitRequest = kExitRestartRound; }

void ShowResult(int32_t kind) {
    g_BtlAnnounceKo.suppress = 0;
    g_BtlAnnounceKo.koKind = kind;
    g_BtlAnnounceKo.Start();
    g_BtlAnnounceKo.suppress = 1;
}

void PlayCue(int32_t element) { SoundEffect_GetManager().Play("normal_se", element); }

void RequestKo(int32_t side, int32_t member, int32_t kind) {
    if (PLAYER_DATA* fighter = Member(side, member)) BtlChara_MarkKnockedOut(*fighter, kind);
}

void PlayBonus(LessonPlayBonus bonus, int32_t value) {
    switch (bonus) {
    case kBonusTutorialGroup: return PlayBonus_TutorialGroup(value);
    case kBonusTutorialClears: return PlayBonus_TutorialClears(value);
    case kBonusMissionGroup: return PlayBonus_MissionGroup(value);
    case kBonusMissionClears: return PlayBonus_MissionClears(value);
    }
}

std::string MemberMoveName(int32_t side, int32_t member) {
    const PLAYER_DATA* fighter = Member(side, member);
    return fighter ? fighter->move.mvName : std::string();
}

int32_t MaxLife(int32_t side) {
    PLAYER_DATA* fighter = ActiveFighter(side);
    return fighter ? fighter->GetLifeMax() : 0;
}

int32_t Life(int32_t side) {
    const PLAYER_DATA* fighter = ActiveFighter(side);
    return fighter ? fighter->hp : 0;
}

void SetLife(int32_t side, int32_t life) {
    if (PLAYER_DATA* fighter = ActiveFighter(side)) {
        fighter->hp = life;
        fighter->hpRecover = std::max(fighter->hpRecover, life);
    }
}

bool InStun(int32_t side) {
    const PLAYER_DATA* fighter = ActiveFighter(side);
    return fighter && BtlCom_InHitState(*fighter);
}

int32_t GaugeMax(int32_t side) {
    const PLAYER_DATA* fighter = ActiveFighter(side);
    return fighter ? fighter->gauge.maximum : 0;
}

void AddGauge(int32_t side, int32_t amount) {
    if (PLAYER_DATA* fighter = ActiveFighter(side)) Chara_AddGaugeValue(*fighter, amount, false);
}

// A fighter's gauge mode is 1 while its gauge is in liberation, which
// drains the gauge on its own: the lesson's gauge rules leave it to that.
bool GaugeRulesOff(int32_t side) {
    const BtlSpGaugeRecord* gauge = BtlPcGauge_Of(ActiveFighter(side));
    return gauge && gauge->state == kSpGaugeModeLiberate;
}

TutorialBattleServices BattleServices() {
    TutorialBattleServices s;
    Tutorial_SetFighterGauges(s.gauges);
    Tutorial_SetTugMeters(s.gauges);
    s.halted = [] { return BtlChara_IsHalted() || g_BtlExitRequest != 0; };
    s.requestRestart = RequestRestart;
    s.requestAutoRestart = RequestRestart;
    s.placeFighters = PlaceFighters;
    s.prepareFighters = PrepareFighters;
    s.clearInputDisplay = [] { BtlInputDisp_Clear(Manager().inputDisplay); };
    s.fighter = FighterState;
    s.comboWord = ComboWord;
    s.comboGoing = ComboGoing;
    s.fightStopped = [] { return g_BtlRoundFlow.IsFinishing() || g_BtlRoundState.endKind != kRoundRunning; };
    s.fightEnded = [] { return g_BtlRoundState.endKind != kRoundRunning; };
    s.winnerSide = [] { return g_BtlRoundState.winner; };
    s.notice = ShowResult;
    s.playCue = PlayCue;
    s.requestKo = RequestKo;
    s.saveChanged = [] { g_SystemSave.dirty = true; };
    s.playBonus = PlayBonus;
    s.addPoints = PlayerResult_AddLessonPoints;
    s.requestAchievement = TrophyUnlock_Request;
    s.inputFrozen = [] { return g_BtlRoundIntroState != 0; };
    s.currentMoveName = MemberMoveName;
    return s;
}

// The lesson's enemy item for the CPU: its stance command, guard and
// recoveries.
void SetCpuLessonItem() {
    const CTutorialInfo_Item* lesson = Manager().GetCurrentLesson();
    if (!lesson) return;
    BtlComLessonItem& item = g_BtlComLesson.item;
    item.stanceCommand = lesson->enemytype;
    item.guardKind = lesson->enemyguard;
    item.airRecovery = lesson->recover_air;
    item.groundRecovery = lesson->recover_ground;
    item.wakeRecovery = lesson->recover_emergency;
}

// What an attempt leaves that a new battle does not start with: the
// result's announcement, the forward-pressure records, the HUD's animation
// clocks and the gauges the fighters' moves made (an entrance makes its
// fighter's gauge again). A retry starts without them, as the first attempt
// did, and so plays the same state for the same input.
void ClearLastAttempt() {
    BtlAnnounce_ClearForBattle();
    PressureMeter_Reset();
    if (CBattleCockpit* cockpit = BtlCockpit_Get()) cockpit->RestartAnimations();
    for (PLAYER_DATA& fighter : g_BtlPlayerPool) fighter.DropGaugeObject();
    // The views of the round's finish step keep what the attempt's end left
    // (its KO call, the lesson's end) until the fight steps again: they show
    // the fight under way that the round's finish state now holds.
    g_BtlRoundPhase = g_BtlRoundFlow.finishState = kFinishFighting;
    g_BtlRoundFlow.finishCounter = g_BtlRoundFlow.finishFlag = 0;
}

// A lesson round is set up with the round, before its first frame: the
// lesson's progress, life and gauges, and the enemy's behaviour.
void LessonRoundStart() {
    if (!InLesson()) return;
    // A restart chosen in the pause menu withdrew the menu pause; it ends
    // here, since the pause pre-step that would end it runs only once the
    // new round is under way, which a held battle never reaches.
    BtlPause_UpdateState();
    CTutorialManager& m = Manager();
    m.RoundStart();
    m.ApplyEnemyBehaviour();
    SetCpuLessonItem();
    ClearLastAttempt();
}

// The lesson round's opening, once the stage faded in: the lesson's start
// (its talk, then the round call) with the fighters at the lesson's start
// positions, which the opening's own placement moved.
void StartLessonBattle() {
    if (!InLesson()) return;
    CTutorialManager& m = Manager();
    m.SetLesson(0, uint32_t(-1));
    m.StartTalk();
    if (const CTutorialInfo_Item* lesson = m.GetCurrentLesson())
        PlaceFighters(Tutorial_StartPositionKind(lesson->startpos), lesson->startdistance);
}

bool LessonHoldsCall() { return InLesson() && Manager().GetFightCall() != 0; }

void LessonFightStarts() {
    if (InLesson()) Manager().lessonActive = 1;
}

void StartLessonEndTalk() {
    if (!InLesson()) return;
    Manager().SetLesson(1, uint32_t(-1));
    Manager().StartTalk();
}

// The round call waits for the start talk, the battle's end for the end
// talk.
bool LessonTalkDone() { return !InLesson() || !Manager().talkReader.IsRunning(); }

// A tutorial battle that completed the chosen filter leaves its message.
bool LessonMessagePending() {
    CTutorialManager& m = Manager();
    if (!InLesson() || !m.IsFilterNewlyCleared(1)) return false;
    m.IsFilterNewlyCleared(0);
    m.filterMessagePending = 1;
    return true;
}

// The player's input history while the pause menu's option shows it; it
// follows the local side's fighter on the field.
void UpdateInputDisplay() {
    BtlInputDisp& disp = Manager().inputDisplay;
    const int32_t local = g_BtlModeInfo.humanSide;
    for (int32_t side = 0; side < kInputDispSides; ++side) {
        disp.sides[side].object = side == local ? ActiveFighter(side) : nullptr;
        disp.sides[side].mode = side == local && Manager().showInputDisplay == 1 ? kInputDispOn : kInputDispOff;
    }
    BtlInputDisp_Update(disp);
}

void LessonUpdate() {
    if (!InLesson()) return;
    if (!BtlChara_IsHalted() && Manager().runKind != kTutorialRunChallenge) UpdateInputDisplay();
    Manager().Update();
}

void LessonDraw() {
    if (InLesson()) Manager().Draw();
}

// The lesson's recordings drive the enemy (enemytype 255) and, during a
// demonstration, the player's fighter.
void OverrideInput(CHARA_DATA& fighter, uint8_t& direction, uint32_t& buttons) {
    if (!InLesson()) return;
    int32_t stick = 0, pressed = 0;
    if (!Manager().GetInputOverride(fighter.side, &stick, &pressed)) return;
    direction = uint8_t(stick);
    buttons = uint32_t(pressed);
}

int32_t LessonCounterHit() { return InLesson() ? Manager().GetCounterHit() : 0; }

void ReportHit(CHARA_DATA& attacker, CHARA_DATA& defender, bool guarded) {
    if (!InLesson()) return;
    LessonHit hit;
    LessonFighterState state;
    hit.attackerSide = attacker.side;
    hit.attackerMember = attacker.playerNo;
    hit.defenderSide = defender.side;
    hit.guarded = guarded;
    PLAYER_DATA* owner = attacker.GetOwnerPlayer();
    if (owner && FighterState(owner->side, kLessonCurrentMember, state)) hit.attacker = &state.subject;
    Manager().OnHit(hit);
}

// While character select loads a lesson's enemy: the lesson's CPU script
// when it has one (enemytype 19); the other lessons' enemies run the
// character's own file.
int32_t LoadTutorialCom(int32_t side) {
    const CTutorialInfo_Item* lesson = Manager().GetCurrentLesson();
    if (side == g_BtlModeInfo.humanSide || !lesson) return 0;
    // The enemy's own level-0 script is kept for the lessons that go back to
    // it after one with a script of its own.
    Tutorial_LoadEnemyDefaultCom();
    return lesson->enemytype == kLessonEnemyScripted ? Tutorial_LoadLessonCom(0) : 0;
}

}  // namespace

void Tutorial_GetMoveNames(const CHARA_DATA& object, LessonMoveNames& out) {
    out.count = 0;
    const auto add = [&out](const char* text, size_t length) {
        auto& slot = out.text[size_t(out.count)];
        length = std::min(length, slot.size() - 1);
        std::memcpy(slot.data(), text, length);
        slot[length] = '\0';
        out.names[size_t(out.count)] = slot.data();
        ++out.count;
    };
    add(object.move.mvName.data(), object.move.mvName.size());
    const PLAYER_DATA* owner = object.GetOwnerPlayer();
    if (!owner) return;
    const int32_t picks = std::clamp(owner->movePickCount, 0, int32_t(std::size(owner->movePicks)));
    for (int32_t i = 0; i < picks && out.count < kLessonMoveNameSlots; ++i)
        add(owner->movePicks[i], strnlen(owner->movePicks[i], sizeof owner->movePicks[i]));
}

void Tutorial_SetFighterGauges(LessonGaugeServices& gauges) {
    gauges.inStun = InStun;
    gauges.maxLife = MaxLife;
    gauges.life = Life;
    gauges.setLife = SetLife;
    gauges.gaugeRulesOff = GaugeRulesOff;
    gauges.gaugeMax = GaugeMax;
    gauges.addGauge = AddGauge;
}

// A meter's hold flag is the side's lock counter, which the lesson clears
// and sets again every frame; the shared gauge's hold word is the judge
// speed, below 0 the judge stops.
void Tutorial_SetTugMeters(LessonGaugeServices& gauges) {
    gauges.addMeter = [](int32_t side, int32_t amount) { BtlTug_AddToSide(side, amount, false); };
    gauges.meterState = [](int32_t side) { return BtlTug_SideWord(side, &BtlTugRecord::breakState); };
    gauges.meterKind = [](int32_t side) { return BtlTug_SideWord(side, &BtlTugRecord::judgeResult); };
    gauges.setMeterHold = [](int32_t side, int32_t hold) {
        if (BtlTugRecord* record = BtlTug_Side(side)) record->lockCounter = hold;
    };
    gauges.sharedMax = [] { return g_BtlTugState.cycleLength; };
    gauges.setShared = BtlTug_SetJudgeProgress;
    gauges.setSharedHold = [](int32_t word) { g_BtlTugState.judgeSpeed = word; };
}

void Tutorial_InstallBattleHooks() {
    TutorialManager_SetServices(BattleServices());
    BtlInputDisp_Init(Manager().inputDisplay, nullptr);
    for (BtlInputDispSide& side : Manager().inputDisplay.sides) side.icons = &g_WakeupResources.monitor;

    BtlFrameServices frame = BtlFrame_Services();
    frame.tutorialUpdate = LessonUpdate;
    frame.tutorialDraw = LessonDraw;
    BtlFrame_SetServices(frame);

    BtlProcServices proc = BtlProc_Services();
    proc.lessonRoundStart = LessonRoundStart;
    BtlProc_SetServices(proc);

    BtlRoundIntroServices intro = BtlRoundIntro_Services();
    intro.startLessonBattle = StartLessonBattle;
    intro.lessonReady = LessonTalkDone;
    intro.lessonHoldsCall = LessonHoldsCall;
    intro.lessonFightStarts = LessonFightStarts;
    BtlRoundIntro_SetServices(intro);

    BtlRoundServices round = BtlRound_Services();
    round.startLessonEndTalk = StartLessonEndTalk;
    round.lessonEndTalkDone = LessonTalkDone;
    round.lessonMessagePending = LessonMessagePending;
    round.openLessonMessage = [] { return InLesson() && Manager().ShowFilterMessage() != 0; };
    round.lessonMessageClosed = [] { return !InLesson() || Manager().IsMessageDone(); };
    // The lesson's end hands over to its menu (retry, the next lesson, the
    // lesson menu, leave): the finished round waits for what it chooses.
    round.requestPauseMenu = BtlPause_OpenMenuFor;
    BtlRound_SetServices(round);

    FighterInputServices input = FighterInput_Services();
    input.tutorialOverrideInput = OverrideInput;
    FighterInput_SetServices(input);

    // The opponent's script reports a knock-down (the trigger of the
    // lesson's reversal); its scripts ask whether a demonstration plays.
    MoveTableServices moves = MoveTable_Services();
    moves.setTutorialDownStatus = [](int32_t status) { Manager().reversalTrigger = status; };
    moves.missionFlags = [] { return Manager().IsFullDemo() ? uint32_t(kMissionSecond) : 0u; };
    MoveTable_SetServices(moves);

    CharaSelServices select = CharaSel_Services();
    select.loadTutorialCom = LoadTutorialCom;
    CharaSel_SetServices(select);

    BtlHitServices hits = BtlHit_Services();
    hits.lessonCounterHit = LessonCounterHit;
    hits.lessonHit = ReportHit;
    BtlHit_SetServices(hits);

    // The cockpit's clock counts down the lesson's time limit, from the
    // round call on, where the lesson has one.
    BtlCockpitServices cockpit = BtlCockpit_Services();
    cockpit.lessonTimeLimit = [] { return InLesson() ? Manager().failTime : 0; };
    cockpit.lessonElapsed = [] { return InLesson() ? Manager().failTimer : 0; };
    BtlCockpit_SetServices(cockpit);
}
