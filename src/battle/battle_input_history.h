// The battle's per-side input history: each frame the two sides' pad states
// become a short history that the fighters read. The history doubles as an
// input delay: the newest input is written `delay` entries deep and reaches
// the front (entry 0, the input the battle uses) that many frames later.
// While an online match or a replay supplies the inputs, entry 0 takes them
// directly.
#pragma once
#include <cstdint>

constexpr int32_t kBtlInputSides = 2;
constexpr int32_t kBtlInputEntries = 9;
constexpr int32_t kBtlInputEntrySize = 56;
constexpr int32_t kBtlInputButtons = 12;
constexpr int32_t kBtlInputMaxDelay = 8;
constexpr uint8_t kBtlInputNeutral = 5;

// An entry: byte 0 the numpad direction (5 neutral), bytes 1 and 2 0xFF,
// byte 3 zero, bytes 4-15 one flag per button (1 on), the rest zero.
struct BtlInputEntry {
    uint8_t bytes[kBtlInputEntrySize] = {};
    uint8_t Direction() const { return bytes[0]; }
    // Button bits, bit n for button n.
    uint32_t Buttons() const;
};

struct BtlInputHistory {
    BtlInputEntry entries[kBtlInputSides][kBtlInputEntries];
    int32_t delay = 0;
};
extern BtlInputHistory g_BtlInputHistory;

// A side's input of this frame: numpad direction (5 neutral) and button bits.
struct BtlPadInput {
    uint8_t direction = kBtlInputNeutral;
    uint32_t buttons = 0;
};

// Clears both sides' histories (every entry neutral) and the delay.
void BtlInput_Reset();
// The frame's step: stores the delay (9 and more count as 0) and advances
// both sides, or with external inputs puts them into entry 0.
void BtlInput_SetDelay(int32_t delay);
// Shifts the side's history one entry forward and writes the side's input
// of this frame at entry `delay`.
void BtlInput_Advance(int32_t side, int32_t delay);
// The side's pad (its plain direction, no key repeat) and the first 12
// buttons it holds; nothing while a dialog holds an input lock.
BtlPadInput BtlInput_ReadPad(int32_t side);
// Entry 0 of the side's history.
const BtlInputEntry& BtlInput_GetEntry(int32_t side);

// The key word a fighter facing `facing` (0 right, 1 left) takes from the
// side's entry 0: the direction turned so that 6 is forward (0 for
// neutral) in the top byte, button bits below.
uint32_t BtlInput_ReadTurned(int32_t side, uint8_t facing);

// Puts the history into the battle: the loop's pad step advances it, and
// the fighters' human input reads from it.
void BtlInput_InstallServices();
