// The set-up record that takes a fighter into a battle. The battle flow fills
// one per fighter from the per-side records and applies it at battle start.
#pragma once
#include <cstdint>

#include "chara/objects/battle_object.h"

struct BtlCharaInitParam {
    const CCharaDataSet* dataSet = nullptr;
    uint8_t playerNo = 0;
    uint8_t setupByte = 0;
    uint8_t side = 0;
    int32_t humanPlayer = 0;  // 0 when the CPU opponent drives the fighter
    uint8_t charaNo = 0;
    uint8_t colorNo = 0;
    int32_t controlType = 0;
    int32_t life = 0;
    int32_t gaugeStart = 0;
    int32_t seType = -1;

    // Resets the fighter and gives it this record's identity, life, gauge,
    // data set and sound type; the fighter owns itself, is in use after and
    // holds a fresh fighter number (object_numbers.h).
    void ApplyTo(PLAYER_DATA& fighter) const;
    // The record of a fighter as it stands: identity, data set, sound type,
    // its maximum life (never below 0) and its current meter.
    void CaptureFrom(PLAYER_DATA& fighter);
};
