#include "battle/pause_menu/pause_menu_install.h"

#include "battle/loop/pause_pre_step.h"
#include "battle/pause_menu/pause_menu.h"
#include "battle/records/chara_table.h"
#include "chara/state/battle_side_record.h"

namespace {

void OpenPauseMenu(int32_t page, int32_t side) {
    BtlPauseOpenParams params;
    params.kind = page;
    BtlPauseMenu_Open(side, params);
}

// One held frame: the menu steps and draws; a finished menu goes, and its
// outcome is what the battle acts on.
void StepOpenPauseMenu() {
    BtlPauseMenu_Step();
    BtlPauseMenu_Draw();
    BtlPauseMenu_DestroyIfDone();
    if (BtlPauseMenu_IsOutcomeReady()) BtlPause_SetMenuResult(BtlPauseMenu_GetOutcome());
}

bool SideCharaPlayable(int32_t side) {
    return side >= 0 && side < kBtlSideCount && BtlCharaTbl_IsPlayable(g_BtlPlayerRecords[side].chara);
}

}  // namespace

void BtlPauseMenu_InstallServices() {
    BtlPauseMenuServices services = BtlPauseMenu_Services();
    services.open = OpenPauseMenu;
    services.step = StepOpenPauseMenu;
    services.close = BtlPauseMenu_Destroy;
    BtlPauseMenu_SetServices(services);
    BtlPauseMenuValues values = BtlPauseMenu_Values();
    values.sideCharaPlayable = SideCharaPlayable;
    BtlPauseMenu_SetValues(values);
}
