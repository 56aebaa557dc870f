/*
 * Answers the battle's two questions to training through functions that TrainingFacts_Install puts
 * into the service tables. Nothing is cached: a call reads the settings record or the recorder
 * afresh.
 */
#include "training/training_battle_facts.h"

#include "chara/input/fighter_input_services.h"
#include "chara/state/battle_flow_state.h"
#include "training/dummy_recorder.h"
#include "training/training_mode.h"
#include "training/training_settings.h"

BtlTrainingFacts TrainingFacts_Get() {
    BtlTrainingFacts facts;
    const BtlModeInfo& mode = g_BtlModeInfo;
    if (!mode.IsTrainingBattle()) return facts;
    facts.active = 1;
    facts.playerSide = mode.side;
    facts.surgeMode = TrainingSettings_Get(kTrainingSurgeModeOffset);
    // The quick recovery the dummy takes: the all-bound setting may give it.
    const TrainingRecovery recovery = TrainingMode_RecoveryOf(
        TrainingSettings_Get(kTrainingAllRecoveryOffset), TrainingSettings_Get(kTrainingAirRecoveryOffset),
        TrainingSettings_Get(kTrainingDownRecoveryOffset), TrainingSettings_Get(kTrainingQuickRecoveryOffset));
    facts.quickRecover = recovery.quick;
    facts.shieldOn = TrainingSettings_Get(kTrainingGuardShieldOffset);
    facts.shieldAll = TrainingSettings_Get(kTrainingShieldEveryHitOffset);
    // The gauge settings are consecutive 4-byte words, so i = 2 reads the base offset plus 8.
    for (int32_t i = 0; i < kTrainingGaugeSettings; ++i)
        facts.gauges[i] = TrainingSettings_Get(kTrainingGaugeRowsOffset + 4 * i);
    return facts;
}

int32_t TrainingFacts_DummyControl() {
    if (!g_BtlModeInfo.IsTrainingBattle()) return 0;
    // A negative pad side stands for no redirection, and the player's own side is the answer.
    const int32_t padSide = DummyRec_PadSide();
    return padSide < 0 ? g_BtlModeInfo.side : padSide;
}

void TrainingFacts_Install() {
    // The current table is copied, changed in one entry and set back, which keeps the entries
    // installed by others.
    BtlGaugeNativeServices gauges = BtlGaugeNatives_Services();
    gauges.training = TrainingFacts_Get;
    BtlGaugeNatives_SetServices(gauges);
    FighterInputServices input = FighterInput_Services();
    input.dummyControl = TrainingFacts_DummyControl;
    FighterInput_SetServices(input);
}
