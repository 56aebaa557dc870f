// The battle's per-side input history: each frame the two sides' pad states
// become a short history that the fighters read. The history doubles as an
// input delay: the newest input is written `delay` entries deep and reaches
// the front (entry 0, the input the battle uses) that many frames later.
// While an online match or a replay supplies the inputs, entry 0 takes them
// directly.
#pragma once
#include <cstddef>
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

// Clears both sides' histories (every entry neutral), the delay and the
// shortcut suppression.
void BtlInput_Reset();
// The frame's step: stores the delay (9 and more count as 0), runs the
// dummy's second buffer while it is on, and advances both sides, or with
// external inputs puts them into entry 0.
void BtlInput_SetDelay(int32_t delay);
// Shifts the side's history one entry forward and writes the side's input
// of this frame at entry `delay`.
void BtlInput_Advance(int32_t side, int32_t delay);
// The side's input of this frame: the dummy recordings' word when one
// replaces the side's pad, else the pad's (BtlInput_ReadSidePad).
BtlPadInput BtlInput_ReadPad(int32_t side);
// The side's pad of the battle's pad object (its plain direction, no key
// repeat) and the first 12 buttons it holds, with the battle keys of the
// side's keyboard player: their direction where the pad gives none, their
// game buttons on the pad buttons the side's configuration gives them.
// Nothing while a dialog holds an input lock.
BtlPadInput BtlInput_ReadSidePad(int32_t side);
// Entry 0 of the side's history.
const BtlInputEntry& BtlInput_GetEntry(int32_t side);

// The game buttons of an entry's pad buttons through a pad configuration
// (-1 the system one, else pad 0-3's; none: 0). A game-button row that
// presses several buttons at once (A+B and the like) held on its own button
// gives its buttons this call and then suppresses the mapping of that
// configuration for the next 18 calls, so a held shortcut repeats every 19
// frames instead of every frame.
uint32_t BtlInput_MapButtons(int32_t config, const BtlInputEntry& data);

// The key word a fighter facing `facing` (0 right, 1 left) takes from the
// side's entry 0: the direction turned so that 6 is forward (0 for
// neutral) in the top byte, below it the game buttons through the side's
// pad configuration (inputs from a replay or an online match are game
// buttons already).
uint32_t BtlInput_ReadTurned(int32_t side, uint8_t facing);

// Puts the history into the battle: the loop's pad step advances it, the
// fighters' human input reads from it and records into the dummy's
// recordings.
void BtlInput_InstallServices();

// The snapshot block of the input: both sides' histories, the delay and the
// shortcut hold of the button mapping.
size_t BtlInputHistory_Save(uint8_t* out, size_t room);
size_t BtlInputHistory_Load(const uint8_t* in, size_t size);
