// Game buttons and their assignment to pad buttons. The characters know four
// attack buttons (A 1, B 2, C 4, D 8) and their combinations; a pad has 32
// button bytes. Each pad record says which pad button each game-button row
// sits on, and turns a pad's buttons into game bits.
//
// An assignment is a pad button 0-31; anything else (-1, and whatever a
// damaged pad setting file or settings record holds) counts as unassigned.
#pragma once
#include <cstdint>

#include "input/pad_input.h"

struct PadState;

constexpr int32_t kGameButtonRows = 32;
// Rows a pad record takes from the defaults and the pad setting file.
constexpr int32_t kAssignedRows = 10;
// Rows 0-8 give game bits; 9-11 (restart, FN1, FN2) are buttons of their own.
constexpr int32_t kGameBitRows = 9;
// Entries a settings record row sets.
constexpr int32_t kSettingsRowButtons = 12;
constexpr int32_t kUnassigned = -1;

struct GameButtonRow {
    int32_t hidden;
    int32_t defaultButton;  // -1 none
    int32_t gameBits;
    const char* name;       // UTF-8
};
extern const GameButtonRow g_GameButtonTable[kGameButtonRows];

struct PadButtonConfig {
    int32_t lead = 0;
    int32_t assignment[kGameButtonRows] = {};
};

// Exclusions of GameButtons_Pressed.
enum GameButtonExclude : int32_t {
    kExcludeDecide = 1,
    kExcludeCancel = 2,
};

class CPadConfigSys {
public:
    virtual ~CPadConfigSys() = default;

    // Every pad record and the default record get the defaults; then pads 0
    // and 1 take rows 0-9 of players 1 and 2 from the pad setting file.
    void Init();
    // The game bits of rows 0-9 that are not hidden and whose assigned
    // button is held in `buttons` (32 button bytes, bit 1 held).
    static int32_t MapKeysToButtons(const PadButtonConfig& config, const uint8_t buttons[kPadButtonCount]);

    PadButtonConfig defaults;
};

CPadConfigSys& PadConfigSys_Get();
// Pad 0-3's record; null for other pads.
PadButtonConfig* PadConfig_GetRecord(int32_t pad);
// The button of rows 0-9, or -1 for other rows and unassigned ones.
int32_t PadConfig_GetAssignment(const PadButtonConfig& config, int32_t row);
// The default buttons of all 32 rows into dst; 32.
int32_t PadConfig_CopyDefaults(int32_t dst[kGameButtonRows]);
// Rows 0-9 their default, the rest -1.
void PadConfig_FillDefaults(PadButtonConfig& config);

// Game bits of rows 0-8 whose button was pressed this frame on the view;
// exclude bits skip buttons of the decide and of the cancel set (after the
// swap flag).
int32_t GameButtons_Pressed(const PadButtonConfig& config, const PadState& view, int32_t exclude);
int32_t GameButtons_Held(const PadButtonConfig& config, const PadState& view);
// The pressed game bits of pad 0-3's record (0 for other pads): the answer
// the player-level input queries ask of the pad assignment.
int32_t PadConfig_PadGameButtonsPressed(int32_t pad, const PadState& view);
// The pad buttons (bit n for button n) that rows 0-3 (A-D) of a record sit
// on, for each of those game bits set in `gameBits`: how the keyboard's
// battle keys, which name game buttons, press a side's pad buttons. A row
// without a button presses nothing.
uint32_t PadConfig_ButtonsOfGameBits(const PadButtonConfig& config, int32_t gameBits);
// True while none of rows 0-3 (A-D) of the pad's record is assigned.
bool PadConfig_AttackButtonsUnassigned(int32_t pad);

// The settings record's pad rows: 12 signed bytes per pad 0-3, null when the
// record is not there. Its owner hands the reader over.
struct PadConfigServices {
    const int8_t* (*settingsPadRow)(int32_t pad) = nullptr;
};
void PadConfig_SetServices(const PadConfigServices& services);
// Pads 0-3: rows 0-11 from the settings record, rows 12-31 unassigned. Pads
// without a settings row keep their record.
void PadConfig_ApplySettings();
