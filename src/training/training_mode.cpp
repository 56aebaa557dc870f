/*
 * Runs the training side of a battle: the dummy's settings, the recorder, the damage and frame
 * displays and the outcome of the menu. TrainingMode_InstallServices hooks these functions into
 * the battle, menu, pause, input and cockpit services. TrainingMode_RoundSetup then creates the
 * displays and prepares the round, and TrainingMode_Overlay steps and draws them while
 * g_Training.initialised is set. Menu results pass through TrainingMode_ActOnMenuResult, which
 * resets the round, files a state request or leaves the battle. The functions share g_Training and
 * the settings record, which the menu writes and this code reads by offset.
 */
#include "training/training_mode.h"

#include <algorithm>

#include "battle/hud/cockpit.h"
#include "battle/hud/cockpit_services.h"
#include "battle/loop/battle_proc_services.h"
#include "battle/loop/battle_proc_state.h"
#include "battle/loop/pause_pre_step.h"
#include "boot/scene_requests.h"
#include "chara/cpu/cpu_com_dummy.h"
#include "chara/hits/attack_data.h"
#include "chara/hits/combo_record.h"
#include "chara/hits/hit_detection.h"
#include "chara/objects/object_pools.h"
#include "chara/state/battle_flow_state.h"
#include "chara/timing/being_hit.h"
#include "chara/timing/frame_gates.h"
#include "chara/input/fighter_input_services.h"
#include "files/byte_order.h"
#include "gfx/draw_list.h"
#include "input/pad_config.h"
#include "input/pad_state.h"
#include "input/player_pad.h"
#include "scene/sys_string.h"
#include "scene/sys_window.h"
#include "shell/hook_call.h"
#include "shell/scene_state.h"
#include "training/battle_input_display.h"
#include "training/training_chara_change.h"
#include "training/dummy_recorder.h"
#include "training/training_menu.h"
#include "training/training_match_wait.h"
#include "training/training_menu_install.h"
#include "training/training_restart_position.h"
#include "training/training_settings.h"
#include "training/training_tug_rows.h"

// Holds the displays and the per-battle flags. TrainingMode_Release assigns a fresh object, so
// nothing kept here outlives a training battle.
TrainingObject g_Training;

namespace {

// Byte offsets into the record the menu writes. Menu item 12, for example, is stored at 0x024 and
// read here as side 0's life. Change an offset in both places.
enum TrainingModeOffset : int32_t {
    kSetLifeRecovery = 0x020,
    kSetLife1P = 0x024,
    kSetLife2P = 0x028,
    kSetMeterRule = 0x02C,
    kSetMeterStart1P = 0x088,
    kSetMeterStart2P = 0x08C,
    kSetLifeAll = 0x040,
    kSetThrowRecovery = 0x044,
    kSetAirRecovery = 0x048,
    kSetDownRecovery = 0x04C,
    kSetQuickRecovery = 0x050,
    kSetDamageDisp = 0x058,
    kSetAttackStatusDisp = 0x0E8,
    kSetEnemyDefense = 0x014,
    kSetEnemyDefType = 0x018,
};
constexpr int32_t kEnemyStatusSecondPad = 4;
constexpr int32_t kAllBoundRecoveryQuickFromThree = 3;
constexpr uint32_t kProbeGuardBits = 7;
constexpr uint32_t kProbeHeldAttack = 0x4000;

int32_t TrainingSetting(int32_t offset) { return TrainingSettings_Get(offset); }

// The life a side's fighter returns to (0 to 10: 100 % down to 0 % of its
// maximum), or -1 while the menu's life recovery is switched to keep.
int32_t TrainingLifeSetting(int32_t side) {
    // An invalid side gets the same -1 as the keep setting, so a caller sees no life to restore in
    // either case.
    if (TrainingSetting(kSetLifeRecovery) != 0 || side < 0 || side > 1) return -1;
    return TrainingSetting(side == 0 ? kSetLife1P : kSetLife2P);
}

// A side is being hit while one of its fighters is, or while the other
// side's combo on it runs.
bool TrainingSideHit(int32_t side) {
    if (!BtlSide_IsFreeOfHits(side)) return true;
    const BtlCombo_Record* combo = BtlCombo_ForSide(1 - side);
    return combo && combo->view.active != 0;
}

// A side's meter start setting, in twentieths of the gauge.
int32_t TrainingMeterStart(int32_t side) {
    if (side < 0 || side > 1) return 0;
    return TrainingSetting(side == 0 ? kSetMeterStart1P : kSetMeterStart2P);
}

bool TrainingCockpitDrawable() {
    const CBattleCockpit* cockpit = BtlCockpit_Get();
    return cockpit && cockpit->IsShown();
}

bool BattleHalted() { return BtlProc_PauseKind() != 0; }

// A fighter's frame lets it act: no hit or guard reaction, not held, and
// its frame allows an action (a fighter without pattern data always may).
bool FighterCanAct(const CHARA_DATA& fighter) {
    if (fighter.boundPending.kind != kReactionNone || fighter.captureState != 0) return false;
    return !fighter.frameData || fighter.GetActiveSlotFlag() != 0;
}

// Describes one object's attack for the frame display. Hit stop on the object or on its owner
// makes the attack inactive, but attr and held are still filled from the data. Conditions of
// 0x4005, for instance, give attr 5 and held true.
FrameDataProbe::Attack ProbeAttackOf(const CHARA_DATA& object, const CHARA_DATA* owner) {
    FrameDataProbe::Attack attack;
    const Kdx6AtRecord* data = Chara_AttackData(object);
    const bool stopped = BtlHit_IsHitStopped(object) || (owner && BtlHit_IsHitStopped(*owner));
    attack.active = object.hasAttackBox && data && !stopped;
    if (data) {
        const uint32_t conditions = Attack_HitConditions(*data);
        attack.attr = conditions & kProbeGuardBits;
        attack.held = (conditions & kProbeHeldAttack) != 0;
    }
    return attack;
}

// Works out which panels the cockpit shows. It relies on hideDisplays, which TrainingMode_PreStep
// sets while the menu is open, so the pre-step has to come first in an updated frame.
void ShowTrainingPanels(bool drawn) {
    CBattleCockpit* cockpit = BtlCockpit_Get();
    if (!cockpit) return;
    const bool hidden = g_Training.hideDisplays != 0;
    const int32_t run = g_TrainingSettings.dummyRunState;
    const int32_t track = DummyRec_State();
    const bool timeShown = TrainingSetting(kSetRepTimeDisp) != 0;
    const bool menuOpen = hidden;
    const bool standby = g_DummyButtons.quick == kQuickStandby;
    // Standby shows the status panel even over an open menu. Otherwise recorder state 1 shows it
    // unconditionally, while state 2 and an armed run need the time display setting as well.
    const bool status = standby || (!menuOpen && (track == 1 || (track == 2 && timeShown) || (run == kRunArmed && timeShown)));
    const bool damage = g_Training.damage.shown && !hidden && TrainingSetting(kSetDamageDisp) != 0;
    const bool frames = g_Training.frameData.shown && !hidden && TrainingSetting(kSetAttackStatusDisp) != 0;
    // With drawn false every panel is switched off explicitly, so none stays up from an earlier
    // frame.
    cockpit->SetTrainingDisplays(drawn && damage, drawn && status, false, drawn && frames);
}

}  // namespace

// Detaches the recorder, then resets the displays only if they were created, and finally puts all
// of g_Training back to its defaults. The flag has to be tested before that last step wipes it.
void TrainingMode_Release() {
    DummyRec_Detach();
    if (g_Training.initialised) {
        BtlDamageDisp_Reset(g_Training.damage);
        g_Training.frameData = BtlFrameDataDispHolder{};
    }
    g_Training = TrainingObject{};
}

// Stops the recorder if it is busy and drops a half-counted button hold, but leaves the displays
// in place, unlike the full release.
void TrainingMode_ReleaseBattleWords() {
    if (DummyRec_State() != 0) DummyRec_Stop();
    g_DummyButtons.quick = kQuickIdle;
    g_DummyButtons.holdCounter = 0;
}

// Releases first so that the displays are built on a clean object. The flag is set last, because
// the overlay and pre-step do nothing until it is.
void TrainingMode_Init() {
    TrainingMode_Release();
    BtlDamageDisp_Create(g_Training.damage);
    BtlFrameDataDisp_Create(g_Training.frameData, g_BtlModeInfo.side);
    g_Training.initialised = 1;
}

// A negative common setting means the three separate ones apply. Otherwise the common value covers
// all three, except that 3 gives a quick recovery of 1: all = 2 yields {2, 2, 2} and all = 3
// yields {3, 3, 1}.
TrainingRecovery TrainingMode_RecoveryOf(int32_t all, int32_t air, int32_t down, int32_t quick) {
    if (all < 0) return {air, down, quick};
    return {all, all, all == kAllBoundRecoveryQuickFromThree ? 1 : all};
}

// Copies the dummy's settings into the CPU dummy's record and decides what the recorder does next.
// In this file keep is 0 when the round starts over and 1 when the battle resumes from the menu.
void TrainingMode_RoundReset(int32_t side, int32_t keep) {
    const TrainingRecovery recovery = TrainingMode_RecoveryOf(TrainingSetting(kSetLifeAll), TrainingSetting(kSetAirRecovery),
                                                              TrainingSetting(kSetDownRecovery), TrainingSetting(kSetQuickRecovery));
    BtlComTrainingSettings& dummy = g_BtlComTraining;
    // The common choice is already spread over the three words below, so the shared one is
    // switched off.
    dummy.commonRecovery = -1;
    dummy.airRecovery = recovery.air;
    dummy.groundRecovery = recovery.down;
    dummy.wakeRecovery = recovery.quick;
    dummy.throwEscape = TrainingSetting(kSetThrowRecovery);
    dummy.guardMode = TrainingSetting(kSetEnemyDefense);
    dummy.guardCondition = TrainingSetting(kSetEnemyDefType);
    TrainingSettingsRecord& run = g_TrainingSettings;
    run.dummyRunState = kRunNothing;
    run.dummyHit = 0;
    // A running recording goes on: control passes to the other side, and the playback choice below
    // must not replace it.
    if (DummyRec_State() == 1) {
        DummyRec_SetDummyControl(side, 1 - side);
        return;
    }
    const int32_t type = TrainingSetting(kSetRepType);
    if (type != 0 && DummyRec_AutoPlayAllowed()) {
        // Playback is started for every nonzero type and stopped again for those that must wait.
        // Type 1 keeps playing at once. Type 6 does so only after a restart or a state restore; on
        // a plain resume with keep 1 it is armed instead, like the remaining types.
        DummyRec_StartPlayback(DummyRec_PickSlot(), keep);
        const bool restartedByMenu = g_BtlProc.stateRestoring != 0 || keep == 0;
        if (type == 1 || (type == 6 && restartedByMenu)) {
            run.dummyRunState = kRunPlaying;
            return;
        }
        DummyRec_Stop();
        run.dummyRunState = kRunArmed;
        run.triggerArmed = 0;
    } else {
        DummyRec_Stop();
    }
    // Reached when nothing plays or the dummy is only armed; the player's side gets its own
    // control back.
    DummyRec_SetDummyControl(side, side);
}

// Turns the combo record into the figures the damage display reads. It also updates the serial and
// the last-seen state in g_Training, so call it once per updated frame and for one side only.
BtlDamageComboView TrainingMode_ComboView(int32_t side) {
    BtlDamageComboView view;
    const BtlCombo_Record* record = BtlCombo_ForSide(side);
    if (!record) return view;
    TrainingObject& t = g_Training;
    const int32_t impacts = record->ImpactCount();
    const bool active = record->view.active != 0;
    // The serial tells one combo from the next. It rises when a combo becomes active, and also
    // when the hit count falls during an active one: 5 hits last time and 1 now means a new combo
    // began between two calls.
    if (active && (!t.comboWasActive || impacts < t.comboImpacts)) ++t.comboSerial;
    t.comboWasActive = active;
    t.comboImpacts = impacts;
    // The battle clears a side's record when its combo ends; the display
    // keeps reading the combo's last figures until the next one starts.
    if (!active) {
        t.lastCombo.active = 0;
        return t.lastCombo;
    }
    view.active = 1;
    // A rate of zero or below is shown as the full 100 percent.
    view.percent = record->view.rate > 0 ? record->view.rate : 100;
    view.hitCounter = impacts;
    view.damageSum = record->totals[kComboFigureDamage];
    view.baseSum = record->totals[kComboFigureBase];
    view.gaugeSum = record->totals[kComboFigureGauge];
    view.lastDamage = record->lastFigures[kComboFigureDamage];
    view.lastBase = record->lastFigures[kComboFigureBase];
    view.lastGauge = record->lastFigures[kComboFigureGauge];
    view.lastPercent = record->lastFigures[kComboFigurePercent];
    view.serial = t.comboSerial;
    t.lastCombo = view;
    return view;
}

// Takes one frame's snapshot for the frame data display. Without a fighter on the side the default
// probe is returned, and without an opponent only the opponent fields keep their defaults.
FrameDataProbe TrainingMode_Probe(int32_t side) {
    FrameDataProbe probe;
    const PLAYER_DATA* player = BtlSide_GetActiveFighter(side);
    const PLAYER_DATA* opponent = BtlSide_GetActiveFighter(1 - side);
    if (!player) return probe;
    probe.busy = !FighterCanAct(*player);
    probe.frozen = Chara_IsFrozen(*player) || BtlHit_IsHitStopped(*player);
    probe.finishing = g_BtlRoundFlow.IsFinishing();
    if (opponent) {
        probe.oppReaction = opponent->boundPending.kind != kReactionNone;
        probe.oppBusy = !FighterCanAct(*opponent);
    }
    probe.own = ProbeAttackOf(*player, nullptr);
    probe.effects.reserve(64);
    for (uint32_t i = 0; i < uint32_t(kBtlEffectCount); ++i) {
        const PL_EFFECT& effect = g_BtlEffectPool[i];
        // Only live effects of this side with an attack box count. One in hit stop is still
        // listed, but as inactive, and its index is its slot in the pool.
        if (!effect.IsLive() || effect.side != side || !effect.hasAttackBox) continue;
        FrameDataProbe::Attack attack = ProbeAttackOf(effect, effect.GetOwnerPlayer());
        attack.index = i;
        probe.effects.push_back(attack);
    }
    return probe;
}

// Called for both update and draw. With update false nothing advances and the last state is drawn
// again.
void TrainingMode_Overlay(bool update) {
    BattleInputDisp_Overlay(update);
    if (!g_BtlModeInfo.IsTrainingBattle()) {
        // A battle after training (left by any way) plays no recording.
        if (g_Training.initialised) TrainingMode_Release();
        return;
    }
    if (!g_Training.initialised) return;
    TrainingObject& t = g_Training;
    const int32_t side = g_BtlModeInfo.side;
    if (update) {
        TrainingMode_PreStep();
        t.damage.shown = TrainingSetting(kSetDamageDisp);
        // The damage display is updated during a pause too and told about the halt, whereas the
        // frame data below is skipped, so paused frames never reach its counts.
        BtlDamageDisp_Update(t.damage, TrainingMode_ComboView(side), BattleHalted());
        t.frameData.shown = TrainingSetting(kSetAttackStatusDisp);
        t.frameData.disp.visible = t.frameData.shown != 0;
        if (!BattleHalted()) {
            BtlFrameDataDisp_Update(t.frameData.disp, TrainingMode_Probe(side));
            // After the frame's gauge step, so the gauge drawn is the one
            // the rows ask for.
            TrainingTug_Upkeep();
        }
        // Outside the halt check, so a second pad can also be joined while the battle is paused.
        TrainingMode_CheckDummyPad();
    }
    TrainingMatchWait_Overlay(update, side);
    const bool drawn = TrainingCockpitDrawable();
    // Has to run before the early return, since a hidden cockpit still needs its panels switched
    // off.
    ShowTrainingPanels(drawn);
    if (!drawn) return;
    if (!t.hideDisplays) {
        if (t.damage.shown) DisplayText_Draw(BtlDamageDisp_Texts(t.damage));
        DisplayText_Draw(BtlFrameDataDisp_Texts(t.frameData.disp));
    }
    if (!t.hideDisplays) DummyRec_DrawStatus();
    // The pad notice ignores hideDisplays, so it stays visible over the open menu.
    if (t.padNotice) TrainingMode_DrawPadNotice();
}

// Gives the dummy's side a pad when the menu asks for a second player and none is assigned. The
// notice is cleared first and stays up only while the code waits for a press.
void TrainingMode_CheckDummyPad() {
    TrainingObject& t = g_Training;
    t.padNotice = 0;
    const int32_t dummy = 1 - g_BtlModeInfo.side;
    if (TrainingSetting(kSetEnemyStatus) != kEnemyStatusSecondPad || PlayerPad_Get(dummy) != kNoPad) return;
    t.padNotice = 1;
    const int32_t pad = Pad_FirstUnassignedPressedPad();
    // A negative pad means no unassigned one was pressed, so the notice remains and the next
    // updated frame tries again.
    if (pad < 0) return;
    g_PlayerPadTable.pad[dummy] = pad;
    g_PlayerPadTable.exempt[dummy] = 0;
    t.padNotice = 0;
}

void TrainingMode_DrawPadNotice() {
    constexpr int32_t kNoticeY = 600;
    constexpr int32_t kNoticeLayer = 512;
    const char* text = SysString_Get(kSysStrControlPadWait);
    const int32_t width = SysWin_MeasureFont3Text(text);
    // The notice sits on the dummy's half of the screen. Side 1 puts it at x = 32; otherwise it is
    // right-aligned to 1248, so a text 200 wide starts at 1048 and its box spans 1044 to 1252.
    const int32_t x = g_BtlModeInfo.side == 1 ? 32 : 1248 - width;
    DrawList_AddSolidRect(DrawList_Default(), x - 4, kNoticeY - 4, width + 8, 32, 0x96000000u, kNoticeLayer, 1);
    SysWin_DrawFont3Text(x, kNoticeY, text, kDisplayWhite, kNoticeLayer);
}

// Writes a big-endian holder flag, the frame data if the displays exist, then dummyHit, and
// returns the bytes used. Without displays that is 8 bytes. A return of 0 means failure, and the
// buffer may then be partly written.
size_t TrainingMode_SaveBlock(uint8_t* out, size_t room) {
    if (!out || room < 4) return 0;
    const bool holder = g_Training.initialised != 0;
    Be_WriteU32(out, holder ? 1 : 0);
    size_t used = 4;
    if (holder) {
        const size_t n = BtlFrameDataDisp_Serialize(g_Training.frameData, out + used, room - used);
        if (n == 0) return 0;
        used += n;
    }
    if (room - used < 4) return 0;
    Be_WriteU32(out + used, uint32_t(g_TrainingSettings.dummyHit));
    return used + 4;
}

size_t TrainingMode_LoadBlock(const uint8_t* in, size_t size) {
    if (!in || size < 4) return 0;
    const bool holder = Be_ReadU32(in) != 0;
    size_t used = 4;
    // Read into a local object first, so a short or unreadable block leaves both the displays and
    // dummyHit as they were.
    BtlFrameDataDispHolder loaded;
    if (holder) {
        const size_t n = BtlFrameDataDisp_Deserialize(loaded, in + used, size - used);
        if (n == 0) return 0;
        used += n;
    }
    if (size - used < 4) return 0;
    // If no displays exist here, the frame data is still parsed, because its length is needed to
    // find dummyHit, and then dropped.
    if (holder && g_Training.initialised) g_Training.frameData = std::move(loaded);
    g_TrainingSettings.dummyHit = int32_t(Be_ReadU32(in + used));
    return used + 4;
}

namespace {

constexpr int32_t kSetRestartChoice = 0x008;
constexpr int32_t kSetAppliedRestart = 0x364;
constexpr int32_t kAppliedRestartSavedState = 10;

int32_t TrainingPlayerSide() { return g_BtlModeInfo.side; }

// The training state requests, filed only when none is (a load only with
// a stored state).
void FileStateRequest(int32_t request) {
    if (g_BtlProc.trainingRequest != kTrainingStateNone) return;
    if (request == kTrainingStateLoad && !g_BtlProc.trainingSaved) return;
    g_BtlProc.trainingRequest = request;
    g_BtlProc.trainingPending = 1;
}

void ClearFirstInputForWaitingType() {
    // Recording type 1 waits for a first input, so the flag must be cleared for the wait to begin
    // anew.
    if (TrainingSetting(kSetDummyRecType) == 1) TrainingSettings_Set(kSetFirstInput, 0);
}

// The battle is built anew with the chosen characters: it leaves through
// the VS screen, which loads the fighters again when asked to. Arcade-style
// training stays what it is; any other kind continues as training.
void LeaveForCharaChange() {
    TrainingMode_ApplyCharaChange();
    if (!g_BtlModeInfo.IsArcadeTraining()) g_BtlModeInfo.playKind = kPlayKindTraining;
    // The battle is about to be rebuilt; TrainingMode_RoundSetup creates the displays again
    // because this clears the initialised flag.
    TrainingMode_Release();
    g_SceneStartWords.vsScreen[0] = 1;
    g_SceneStartWords.vsScreen[1] = 0;
    BtlPause_LeaveFor(kSceneVsScreen, kEnteredJust);
}

// Starts the recording before the round reset, so that the reset finds the recorder in state 1 and
// hands over control instead of choosing a playback. The slot is also marked selected: slot 2 sets
// the word 8 bytes past kSetSlotSelected.
void RecordIntoConfiguredSlot() {
    const int32_t slot = TrainingSetting(kSetSlotInUse);
    DummyRec_StartRecording(slot);
    TrainingSettings_Set(kSetSlotSelected + 4 * slot, 1);
    TrainingMode_RoundReset(TrainingPlayerSide(), 0);
}

}  // namespace

// Carries out the menu's choice and returns what the pause should do next. Resuming results reset
// the round with keep 1, restarting ones with keep 0.
int32_t TrainingMode_ActOnMenuResult(int32_t result, bool recordingCut) {
    const int32_t side = TrainingPlayerSide();
    switch (result) {
    case kTrainingResultResume: TrainingMode_RoundReset(side, 1); return kPauseResultResume;
    case kTrainingResultExit:
    case kTrainingResultCharaSelect: {
        TrainingMode_Release();
        // Training that waits for an online match, or that a room member
        // runs, goes back to the online menus by its exit.
        const TrainingMenuServices& menu = TrainingMenu_Services();
        const bool online = Hook_Ask(menu.netWaitMatch, 0) != 0 || Hook_Ask(menu.playerMatchRoom, false);
        // Only a plain exit takes the online way. Character select, or an exit without the hook
        // installed, gets the ordinary pause result.
        if (result == kTrainingResultExit && online && menu.netWaitExit) {
            menu.netWaitExit();
            return kPauseResultResume;
        }
        return TrainingMenu_PauseResultOf(result);
    }
    case kTrainingResultRestart: {
        const int32_t choice = TrainingSetting(kSetRestartChoice);
        TrainingSettings_Set(kSetAppliedRestart, choice);
        ClearFirstInputForWaitingType();
        // No round restart is returned here, since the load does that work. If no state is stored,
        // FileStateRequest files nothing and the battle just resumes.
        if (choice == kAppliedRestartSavedState) {
            // The load restores the position; the restart after it runs the
            // training round reset.
            FileStateRequest(kTrainingStateLoad);
            return kPauseResultResume;
        }
        TrainingMode_RoundReset(side, 0);
        return kPauseResultRestartRound;
    }
    case kTrainingResultDummySlot:
        RecordIntoConfiguredSlot();
        return kPauseResultResume;
    case kTrainingResultSettingsRestart:
        TrainingMode_RoundReset(side, 0);
        return kPauseResultRestartRound;
    case kTrainingResultQuickRestart:
        // With recordingCut set, recording begins again in the configured slot. The round reset
        // below then finds it running and leaves it alone.
        if (recordingCut) {
            RecordIntoConfiguredSlot();
            ClearFirstInputForWaitingType();
        }
        TrainingMode_RoundReset(side, 0);
        return kPauseResultRestartRound;
    case kTrainingResultCharaChange: LeaveForCharaChange(); return kPauseResultResume;
    case kTrainingResultMission:
        TrainingMode_RoundReset(side, 1);
        Hook_Call(TrainingMenu_Services().startMissions);
        return kPauseResultResume;
    case kTrainingResultStateSave: FileStateRequest(kTrainingStateSave); return kPauseResultResume;
    // A result not listed above is handled like a resume.
    default: TrainingMode_RoundReset(side, 1); return kPauseResultResume;
    }
}

void TrainingMode_RoundSetup() {
    // A restart chosen in the menu withdrew the menu pause; it ends here,
    // since the pause pre-step that would end it runs only once the new
    // round is under way, which a held battle never reaches.
    BtlPause_UpdateState();
    if (!g_Training.initialised) TrainingMode_Init();
    // Displays made in an earlier round are kept, so the player's side is refreshed here in case
    // it has changed since.
    g_Training.frameData.disp.side = TrainingPlayerSide();
    DummyRec_Attach();
    TrainingMode_RoundReset(TrainingPlayerSide(), 0);
    DummyRec_BattleStart();
}

// The round reset zeroes dummyHit, which belongs to the loaded state, so it is carried across the
// call. A recording in progress is restarted along with the round.
void TrainingMode_RestartAfterLoad(int32_t side) {
    const int32_t dummyHit = g_TrainingSettings.dummyHit;
    TrainingMode_RoundReset(side, 0);
    g_TrainingSettings.dummyHit = dummyHit;
    if (DummyRec_State() == 1) DummyRec_RestartOnRoundRestart();
}

namespace {

// The training buttons: pad functions 10 (record) and 11 (play) of the
// player's pad.
constexpr int32_t kRecordFunctionRow = 10;
constexpr int32_t kPlayFunctionRow = 11;

// Takes the player's own assignment if it is a valid button index and otherwise the default from
// the game's table. If that is out of range too, the function has no button, and callers must test
// for kUnassigned before indexing.
int32_t TrainingFunctionButton(int32_t pad, int32_t row) {
    const PadButtonConfig* config = PadConfig_GetRecord(pad);
    const int32_t assigned = config ? config->assignment[row] : kUnassigned;
    const int32_t button = assigned >= 0 && assigned < kPadButtonCount ? assigned : g_GameButtonTable[row].defaultButton;
    return button >= 0 && button < kPadButtonCount ? button : kUnassigned;
}

// A function without a button keeps its fields at their defaults, so it never reads as pressed.
DummyButtons ReadTrainingButtons(int32_t side) {
    PadState view;
    PadState_GetPadBase(view, side);
    DummyButtons b;
    if (const int32_t rec = TrainingFunctionButton(side, kRecordFunctionRow); rec != kUnassigned) {
        b.recHeld = view.buttons[rec] & kPadHeld;
        b.recPressed = view.buttons[rec] & kPadPressed;
    }
    if (const int32_t play = TrainingFunctionButton(side, kPlayFunctionRow); play != kUnassigned) {
        b.playHeld = view.buttons[play] & kPadHeld;
        b.playPressed = view.buttons[play] & kPadPressed;
    }
    return b;
}

void SetSidePadDriven(int32_t side, bool pad) {
    if (PLAYER_DATA* fighter = BtlSide_GetActiveFighter(side)) fighter->isCpu = pad ? 0 : 1;
}

// Returns -1 while the dummy is being hit, 1 when it can act, and 0 when it cannot or has no
// fighter. Being hit is tested first, because FighterCanAct alone could not tell it from any other
// busy frame.
int32_t DummySideState() {
    const PLAYER_DATA* dummy = BtlSide_GetActiveFighter(1 - TrainingPlayerSide());
    if (!dummy) return 0;
    if (Chara_IsBeingHit(*dummy)) return -1;
    return FighterCanAct(*dummy) ? 1 : 0;
}

// The menu counts as open only until it has a result, even if the menu object still exists
// afterwards.
bool TrainingMenuOpen() {
    const CBtlTrainingMenu* menu = TrainingMenu_Get();
    return menu && menu->result == 0;
}

// The bound-recovery decision of the dummy's fighters.
int32_t DummyDecide(CHARA_DATA& fighter, int32_t& takeOver) {
    // The player's own fighters, and battles outside training, get 0 and leave takeOver untouched.
    if (!g_BtlModeInfo.IsTrainingBattle() || fighter.side == TrainingPlayerSide()) return 0;
    int32_t rebuild = 0;
    const int32_t code = DummyRec_BoundRecoveryHook(&rebuild);
    // takeOver is only ever raised here, so the caller has to set its starting value.
    if (rebuild) takeOver = 1;
    return code;
}

}  // namespace

// Refreshes hideDisplays, then steps the recorder with this frame's buttons. A return of 1 from
// the recorder opens the menu for the player's side.
void TrainingMode_PreStep() {
    if (!g_BtlModeInfo.IsTrainingBattle() || !g_Training.initialised) return;
    const int32_t side = TrainingPlayerSide();
    g_Training.hideDisplays = TrainingMenuOpen() ? 1 : 0;
    if (DummyRec_PreStep(ReadTrainingButtons(side)) == 1) BtlPause_OpenMenuFor(side);
}

// Most service tables are fetched, changed and set back whole, so entries installed elsewhere
// survive. Starting from an empty table would drop them. The recorder's hooks are the exception
// and are built from scratch.
void TrainingMode_InstallServices() {
    BtlProcServices proc = BtlProc_Services();
    proc.trainingRoundSetup = TrainingMode_RoundSetup;
    proc.trainingRestart = TrainingMode_RestartAfterLoad;
    proc.trainingPlaceFighters = TrainingRestart_PlaceFighters;
    BtlProc_SetServices(proc);
    DummyRecorderHooks hooks;
    hooks.playerSide = TrainingPlayerSide;
    hooks.roundReset = TrainingMode_RoundReset;
    hooks.menuOpen = TrainingMenuOpen;
    hooks.dummyState = DummySideState;
    hooks.setPadDriven = SetSidePadDriven;
    hooks.swapPads = [](bool swap) { g_BtlModeInfo.sideSwap = swap ? 1 : 0; };
    DummyRec_SetHooks(hooks);
    TrainingMenuServices menu = TrainingMenu_Services();
    menu.dummySlotFrames = DummyRec_SlotFrames;
    menu.stateSaved = [] { return g_BtlProc.trainingSaved != 0; };
    // Only files a request flag; the display itself is not touched from inside the menu.
    menu.resetDamageDisplay = [] { g_Training.damage.resetRequest = 1; };
    TrainingMenu_SetServices(menu);
    BtlPauseMenuServices pause = BtlPauseMenu_Services();
    // Reads the buttons of the side that is asked about, which need not be the training player's
    // side.
    pause.trainingChord = [](int32_t side) { return DummyRec_CheckMenuChord(ReadTrainingButtons(side)); };
    BtlPauseMenu_SetServices(pause);
    FighterInputServices input = FighterInput_Services();
    input.dummyDecide = DummyDecide;
    FighterInput_SetServices(input);
    BtlCockpitServices cockpit = BtlCockpit_Services();
    cockpit.trainingLifeSetting = TrainingLifeSetting;
    cockpit.trainingSideHit = TrainingSideHit;
    cockpit.trainingMeterRule = [] { return TrainingSetting(kSetMeterRule); };
    cockpit.trainingMeterStart = TrainingMeterStart;
    BtlCockpit_SetServices(cockpit);
    TrainingMatchWait_Install();
}
