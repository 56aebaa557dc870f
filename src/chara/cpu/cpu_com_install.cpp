/*
 * Connects the CPU controllers to the fighters through tables of function pointers. A decision
 * refreshes the practice settings and the difficulty, updates the fighter's controller and copies
 * its stick, buttons and skill command into the choice. The recovery answers start no update: they
 * use the choices and the timer the reader holds from its last one.
 */
#include "chara/cpu/cpu_com_install.h"

#include "chara/cpu/cpu_com.h"
#include "chara/cpu/cpu_com_dummy.h"
#include "chara/cpu/cpu_com_script_api.h"
#include "chara/cpu/cpu_com_status.h"
#include "chara/input/fighter_input_services.h"
#include "chara/motion/motion_services.h"
#include "chara/motion/recovery.h"
#include "chara/objects/battle_object.h"
#include "chara/state/battle_flow_state.h"
#include "script/battle_script_vm.h"
#include "shell/hook_call.h"
#include "sound/sync_rand.h"

namespace {

constexpr int32_t kDefaultLevel = 4;

BtlComServices g_comServices;

CBtlCom* ControllerOf(const CHARA_DATA& fighter) { return CBtlCom_Get(BtlCom_CharacterIndex(&fighter)); }

// On false the choice is left untouched. The dummy block is filled even when there is no reader
// yet.
bool Decide(CHARA_DATA& fighter, const BtlCpuRequest& request, BtlCpuChoice& choice) {
    CBtlCom* controller = ControllerOf(fighter);
    if (!controller) return false;
    BtlCom_FillDummyBlock(*controller);
    if (!controller->reader) return false;
    // The dummy's stance reads its own fighter through the character word.
    controller->character = BtlCom_CharacterIndex(&fighter);
    BtlCom_SetDifficulty(*controller->reader);
    // The recovery timers tick only while the fighter could recover.
    controller->reader->recoveryTick = Chara_CanRecover(fighter, true);
    controller->Update(fighter);
    // Clearing comes after the update, so skills, cooldowns and timers go on while the fighter is
    // locked out; just the output is dropped.
    if (request.lockedOut) controller->ClearOutput();
    const int32_t stick = controller->stick;
    // A stick outside 0 to 9 becomes neutral, and the buttons are cut to their low four bits.
    choice.direction = uint8_t(stick >= 0 && stick <= 9 ? stick : 0);
    choice.buttons = uint32_t(controller->buttons) & 0xFu;
    choice.hold = controller->spSkill;
    return true;
}

int32_t ChosenCommand(const CHARA_DATA& fighter) {
    const CBtlCom* controller = ControllerOf(fighter);
    return controller ? controller->spSkill : -1;
}

void RestoreChosenCommand(CHARA_DATA& fighter, int32_t command) {
    if (CBtlCom* controller = ControllerOf(fighter)) controller->spSkill = command;
}

// The pointer is borrowed from the controller. Without loaded data the answers below fall back to
// no recovery.
CBtlComDat_Reader* ReaderOf(const CHARA_DATA& fighter) {
    CBtlCom* controller = ControllerOf(fighter);
    return controller && controller->loaded ? controller->reader.get() : nullptr;
}

// The recovery answers come from the choices the reader rolled: recover in
// the air once a choice exists and its timer has counted down to 1.
bool RecoverNow(CHARA_DATA& fighter) {
    CBtlComDat_Reader* reader = ReaderOf(fighter);
    return reader && reader->AirRecoverNow();
}
int32_t RecoverDirection(CHARA_DATA& fighter) {
    const CBtlComDat_Reader* reader = ReaderOf(fighter);
    return reader ? reader->airChoice : 0;
}
int32_t GroundRecover(CHARA_DATA& fighter) {
    const CBtlComDat_Reader* reader = ReaderOf(fighter);
    return reader ? reader->groundChoice : 0;
}
// Hands out the reader's own timer, so a write through the pointer changes when AirRecoverNow says
// yes. Do not keep it beyond the reader's life.
int32_t* RecoverTiming(CHARA_DATA& fighter) {
    CBtlComDat_Reader* reader = ReaderOf(fighter);
    return reader && reader->airChoice ? &reader->airTimer : nullptr;
}
int32_t CpuRandom(CHARA_DATA&, int32_t range) { return SyncRand_Next(range); }

}  // namespace

void BtlCom_SetDifficulty(CBtlComDat_Reader& reader) {
    const BtlModeInfo& mode = g_BtlModeInfo;
    reader.level = Hook_Ask(g_comServices.cpuLevel, kDefaultLevel);
    reader.noAdjust = mode.IsLessonKind() ? 1 : 0;
    // The ramp is cleared first because the reader keeps its value between updates; a mode without
    // a ramp must not inherit the last one.
    reader.ramp = -1;
    if (mode.IsLessonKind() || mode.IsTrainingBattle()) return;
    if (mode.playKind == kPlayKindSingle && mode.subMode != kSubModeSurvival)
        reader.ramp = Hook_Ask(g_comServices.rampIndex, -1);
}

void BtlCom_SetServices(const BtlComServices& services) { g_comServices = services; }
const BtlComServices& BtlCom_Services() { return g_comServices; }

void BtlCom_FillInputServices(FighterInputServices& services) {
    services.cpuDecide = Decide;
    services.cpuChosenCommand = ChosenCommand;
    services.cpuRestoreChosenCommand = RestoreChosenCommand;
}

void BtlCom_InstallServices() {
    BtlScriptVm_SetFamily(BtlScriptFamily_CpuUpdateClass, BtlCom_RegisterScriptApi);
    // Both tables are copied, changed and set again, so entries that others installed before stay
    // in place.
    FighterInputServices services = FighterInput_Services();
    BtlCom_FillInputServices(services);
    FighterInput_SetServices(services);
    CharaMotionServices motion = CharaMotion_Services();
    motion.cpuRecoverNow = RecoverNow;
    motion.cpuRecoverDirection = RecoverDirection;
    motion.cpuGroundRecover = GroundRecover;
    motion.cpuRecoverTiming = RecoverTiming;
    motion.cpuRandom = CpuRandom;
    CharaMotion_SetServices(motion);
}
