// Training mode inside the battle: the training object owns the damage and
// frame-data displays (the input history is the battle's own, see
// battle_input_display.h), switches their cockpit panels, acts on the
// training menu's results, restarts the round with the training settings
// applied and runs the dummy's recordings. The battle reaches it through
// its service tables, installed at start-up (TrainingMode_InstallServices).
#pragma once
#include <cstddef>
#include <cstdint>

#include "training/damage_display.h"
#include "training/frame_data_display.h"

struct TrainingObject {
    int32_t initialised = 0;
    int32_t hideDisplays = 0;  // the menu is open without a result: nothing drawn
    int32_t padNotice = 0;     // the dummy waits for a controller of its own
    BtlDamageDisp damage;
    BtlFrameDataDispHolder frameData;
    // The combo record's serial as the damage display reads it: it goes up
    // when a new combo starts.
    int32_t comboSerial = 0;
    int32_t comboWasActive = 0;
    int32_t comboImpacts = 0;
    BtlDamageComboView lastCombo;  // the reading of the last frame with a combo
};
extern TrainingObject g_Training;

// With the dummy driven by a second controller (ENEMYSTATUS 4) and no pad
// on the dummy's side: the notice is up until the first pad that neither
// side uses has a button pressed, which then becomes the dummy's.
void TrainingMode_CheckDummyPad();
// The notice asking for the dummy's controller, beside the dummy's side.
void TrainingMode_DrawPadNotice();

// Battle set-up in the training kinds; releasing is safe to repeat.
void TrainingMode_Init();
void TrainingMode_Release();
// When a battle is released: a dummy recording still running is closed (what
// it recorded stays in its slot) and the record button's standby and hold
// count start over, so the next battle never begins half-way through one.
void TrainingMode_ReleaseBattleWords();
// The training round arrangement: recovery settings, the dummy's control,
// automatic playback. keep lets a playback of the same slot go on.
void TrainingMode_RoundReset(int32_t side, int32_t keep);

// The recovery settings as the dummy takes them: ALLBOUNDRECOVERY 0 or more
// gives air = down = it and quick = it (3 gives quick 1); negative takes the
// three separate settings.
struct TrainingRecovery {
    int32_t air = 0;
    int32_t down = 0;
    int32_t quick = 0;
};
TrainingRecovery TrainingMode_RecoveryOf(int32_t all, int32_t air, int32_t down, int32_t quick);

// The damage display's reading of a side's combo record (the serial words
// of the training object follow it).
BtlDamageComboView TrainingMode_ComboView(int32_t side);
// The frame-data probe of the player's side in the running battle.
FrameDataProbe TrainingMode_Probe(int32_t side);
// The training pre-step of an update pass: the hide flag of the displays
// and the dummy's buttons, playback and triggers (a full recording opens
// the menu).
void TrainingMode_PreStep();
// One pass of the overlays: with update the displays' values, then the
// draws (the input history, the damage and frame-data rows, the status
// line) and the cockpit panels.
void TrainingMode_Overlay(bool update);

// The training block of the battle state, present only while a training
// state save or load runs: a word saying whether the frame-data holder
// follows, the holder, then the dummy-hit word.
size_t TrainingMode_SaveBlock(uint8_t* out, size_t room);
size_t TrainingMode_LoadBlock(const uint8_t* in, size_t size);

// Acts on a result of the training menu (recordingCut: opening the menu
// ended a recording); answers the pause result the battle then acts on.
int32_t TrainingMode_ActOnMenuResult(int32_t result, bool recordingCut);
// The battle's training entries: the round set-up of a training battle and
// the restart after a state load.
void TrainingMode_RoundSetup();
void TrainingMode_RestartAfterLoad(int32_t side);

// Start-up: the battle's training entries, the menu, the dummy hooks.
void TrainingMode_InstallServices();
