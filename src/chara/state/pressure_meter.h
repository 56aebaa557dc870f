// The forward-pressure meter: while a round is fought, a side that keeps
// pushing the fight towards the opponent gains bar meter, and a side that
// keeps backing off loses some. Each side keeps a smoothed centre between the
// fighters and a counter of how long it has pressed forward (positive) or
// backed off (negative); sustained movement turns into small meter changes.
#pragma once
#include <cstddef>
#include <cstdint>

#include "chara/objects/battle_object.h"

struct BtlPressureRecord {
    int32_t centre = 0;      // smoothed x of the point between the fighters
    int32_t heightMark = 0;  // -32000 once reset outside a fight
    int32_t stepX = 0;       // added to the centre after each run
    int32_t stepY = 0;       // always 0
    int32_t pressCounter = 0;
    int32_t lastDelta = 0;   // the meter delta of the last run, -100..100
};
extern BtlPressureRecord g_BtlPressureRecords[2];

// The round phase word the battle flow keeps: 0 while a round is fought,
// another value in every other phase.
extern int32_t g_BtlRoundPhase;

constexpr size_t kPressureSnapshotBytes = 48;

// One run of the meter for a fighter on the record of its side; returns 1
// when the meter step ran, else 0 (not the fighter's first animation step of
// the frame, no fight going on, or no opponent).
int32_t PressureMeter_Update(CHARA_DATA& fighter, BtlPressureRecord& record);

// Both records zeroed (round start).
void PressureMeter_Reset();

// Battle-state snapshot: both records, side 0 first, each word big-endian.
// Save returns 48, or 0 when `room` is smaller; Load returns 48, or 0 (with
// nothing changed) for fewer bytes.
size_t PressureMeter_Save(uint8_t* out, size_t room);
size_t PressureMeter_Load(const uint8_t* in, size_t size);
