#include "training/training_menu_install.h"

#include <cstdint>
#include <memory>

#include "battle/loop/pause_pre_step.h"
#include "charaselect/select_services.h"
#include "chara/input/fighter_input_services.h"
#include "script/battle_script_vm.h"
#include "training/training_cmd_list.h"
#include "training/dummy_recorder.h"
#include "training/training_menu.h"
#include "training/training_menu_values.h"
#include "training/training_mode.h"

namespace {

bool g_trainingMenuCutRecording = false;

// Opening the menu ends a recording in progress (what was recorded is
// kept); the menu then opens on the settings record's values.
void OpenTrainingMenu(int32_t side) {
    g_trainingMenuCutRecording = DummyRec_FinishRecording() == 1;
    TrainingMenu_Open(side, 0, std::make_unique<CTrainingMenuCS>());
    g_DummyButtons.quick = kQuickIdle;
    if (DummyRec_State() == 0) DummyRec_SetDummyControl(side, side);
}

void StepTrainingMenu() {
    TrainingMenu_Step();
    TrainingMenu_Draw();
    if (const int32_t result = TrainingMenu_TakeResult()) BtlPause_SetMenuResult(TrainingMode_ActOnMenuResult(result, g_trainingMenuCutRecording));
}

void LoadDummyCommands(int32_t, int32_t chara) { TrainingCmdList_LoadForCharacter(g_BtlScriptVm.vm, chara); }

// A move code's list, group and entry are the command, stick and flags of a
// command list entry.
bool FindCommand(int32_t command, int32_t stick, int32_t flags, TrainingCmdEntry& out) {
    const TrainingCmdListEntry* entry = TrainingCmdList_Find(command, stick, flags);
    if (!entry) return false;
    out = TrainingCmdEntry{entry->command, entry->stick, entry->flags};
    return true;
}

}  // namespace

// What the battle does after a menu result once training mode has acted on
// it: leave, restart the round or resume.
int32_t TrainingMenu_PauseResultOf(int32_t result) {
    switch (result) {
    case kTrainingResultExit: return kPauseResultTitle;
    case kTrainingResultCharaSelect: return kPauseResultCharaSelect;
    case kTrainingResultRestart:
    case kTrainingResultSettingsRestart:
    case kTrainingResultQuickRestart: return kPauseResultRestartRound;
    default: return kPauseResultResume;
    }
}

void TrainingMenu_InstallServices() {
    BtlPauseMenuServices pause = BtlPauseMenu_Services();
    pause.openTraining = OpenTrainingMenu;
    pause.stepTraining = StepTrainingMenu;
    pause.closeTraining = TrainingMenu_Destroy;
    BtlPauseMenu_SetServices(pause);
    CharaSelServices select = CharaSel_Services();
    select.loadTrainingDummyCommands = LoadDummyCommands;
    CharaSel_SetServices(select);
    FighterInputServices input = FighterInput_Services();
    input.trainingCmdFind = FindCommand;
    FighterInput_SetServices(input);
}
