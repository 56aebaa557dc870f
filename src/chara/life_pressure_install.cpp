/*
 * Copies the move-step table, changes one entry and writes it back, so entries installed earlier
 * survive.
 */
#include "chara/life_pressure_install.h"

#include "chara/moves/move_step_services.h"
#include "chara/state/pressure_meter.h"

void CharaLifePressure_InstallServices() {
    CharaMoveStepServices steps = CharaMoveSteps_Services();
    steps.pressureMeterUpdate = [](CHARA_DATA& fighter, int32_t side) {
        // The side indexes the records.
        if (side == 0 || side == 1) PressureMeter_Update(fighter, g_BtlPressureRecords[side]);
    };
    CharaMoveSteps_SetServices(steps);
}
