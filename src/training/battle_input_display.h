// The input history the battle shows of its two fighters: switched on in
// training while the INPUTDISP setting is on, and while a replay plays back.
// It follows each side's active fighter and draws with the monitor picture.
// Online battles carry it in their snapshot, so every rollback shows the
// same history.
#pragma once
#include <cstddef>
#include <cstdint>

#include "training/input_history_display.h"

// The training setting that switches the display on.
constexpr int32_t kTrainingInputDispOffset = 0x05C;

extern BtlInputDisp g_BtlInputHistoryDisp;

// Set up once the monitor picture's holder exists (the wake-up load): the
// display cleared, enabled, both sides drawing from *icons.
void BattleInputDisp_Setup(const DxTexHandle* icons);
// One pass of the battle's training and replay overlays: with update each
// side's fighter and mode and the update, then the draw.
void BattleInputDisp_Overlay(bool update);
// The snapshot block of online battles.
size_t BattleInputDisp_Save(uint8_t* out, size_t room);
size_t BattleInputDisp_Load(const uint8_t* in, size_t size);
