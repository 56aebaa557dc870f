#include "training/training_menu_install.h"

#include <cstdint>
#include <memory>

#include "battle/loop/pause_pre_step.h"
#include "charaselect/select_services.h"
#include "chara/input/fighter_input_services.h"
#include "script/battle_script_vm.h"
#include "training/training_cmd_list.h"
#include "training/training_menu.h"

namespace {

// Until training mode takes the menu's values to and from the training
// settings, the menu opens on each item's default and on the battle's own
// characters, stage and music, so that closing it changes nothing.
class CTrainingMenuDefaults : public CBtlTrainingMenu {
public:
    int32_t LoadValues() override {
        CBtlTrainingMenu::LoadValues();
        for (const SceneDlgItemList& items : pageItems)
            for (int32_t i = 0; i < items.Count(); ++i)
                if (items.At(i)->kind != kDlgItemHeading) SetItemValue(items.At(i)->id, GetDefaultValue(items.At(i)->id));
        ResetSceneRows(-1);
        return 1;
    }
    void ResetSceneRows(int32_t) override {
        SetItemValue(kTrItemChara1P, TrainingMenu_BattleValue(0));
        SetItemValue(kTrItemChara2P, TrainingMenu_BattleValue(1));
        SetItemValue(kTrItemStage, TrainingMenu_BattleValue(2));
    }
};

void OpenTrainingMenu(int32_t side) { TrainingMenu_Open(side, 0, std::make_unique<CTrainingMenuDefaults>()); }

void StepTrainingMenu() {
    TrainingMenu_Step();
    TrainingMenu_Draw();
    if (const int32_t result = TrainingMenu_TakeResult()) BtlPause_SetMenuResult(TrainingMenu_PauseResultOf(result));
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

// Training mode's own reactions (the dummy slot, the character change, the
// mission mode, the state save) are not built yet: those results resume.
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
