// The training settings record: every setting the training menu edits (the
// dummy's behaviour, life and gauge options, recording and playback, the
// displays, the bound-recovery moves, the quick restart choice), with the
// menu's remembered page and rows before it and the dummy's run state and
// move names after it. The first 512 bytes of the settings proper travel in
// the packed system save and so survive between sessions.
//
// The settings proper are little-endian 32-bit words addressed by their byte
// offset (0x000-0x3A4); offsets 0x000-0x1FF are the saved part, which starts
// with the signature 2 and the size 512.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int32_t kTrainingSettingsBytes = 0x3A8;
constexpr int32_t kTrainingSettingsWords = kTrainingSettingsBytes / 4;
constexpr size_t kTrainingSavedBytes = 512;
constexpr int32_t kTrainingSignature = 2;
constexpr int32_t kTrainingBoundRows = 5;
constexpr size_t kTrainingMoveNameBytes = 64;

// Offsets the save code and the menu test by name.
enum TrainingSettingOffset : int32_t {
    kTrainingSignatureOffset = 0x000,
    kTrainingSizeOffset = 0x004,
    kTrainingRestartOffset = 0x008,
    kTrainingTugModeOffset = 0x030,
    kTrainingAllRecoveryOffset = 0x040,
    kTrainingAirRecoveryOffset = 0x048,
    kTrainingDownRecoveryOffset = 0x04C,
    kTrainingQuickRecoveryOffset = 0x050,
    kTrainingSurgeModeOffset = 0x07C,
    kTrainingTugStart1POffset = 0x080,
    kTrainingTugStart2POffset = 0x084,
    kTrainingGuardShieldOffset = 0x090,
    kTrainingShieldEveryHitOffset = 0x094,
    kTrainingGaugeRowsOffset = 0x098,  // 20 words, the character page's gauge rows
    kTrainingBoundDelayOffset = 0x324,
    kTrainingSlotSelectedOffset = 0x338,
    kTrainingClearedWordsOffset = 0x36C,
    kTrainingQuickRestartOffset = 0x388,
};

struct TrainingSettingsHead {
    int32_t modeKey = 0;  // 0 ordinary, 1 network waiting, 2 player-match room training
    int32_t menuPage = 0;
    int32_t menuTopRow = 0;
    int32_t menuCursorRow = 0;
};

struct TrainingSettingsRecord {
    TrainingSettingsHead head;
    int32_t words[kTrainingSettingsWords] = {};
    // The dummy's run state (0 nothing, 1 armed, 2 playing back), the
    // trigger-armed word and the dummy-hit word.
    int32_t dummyRunState = 0;
    int32_t triggerArmed = 0;
    int32_t dummyHit = 0;
    // The chosen move's text of each bound-recovery row.
    char moveNames[kTrainingBoundRows][kTrainingMoveNameBytes] = {};
};

extern TrainingSettingsRecord g_TrainingSettings;
// The copy the system save's pack and unpack steps keep of the whole record.
extern TrainingSettingsRecord g_TrainingSettingsRestore;

// The word at a byte offset of the settings proper; 0 (and nothing stored)
// for an offset outside them or not on a word.
int32_t TrainingSettings_Get(int32_t offset);
void TrainingSettings_Set(int32_t offset, int32_t value);

// Writes the defaults of the settings proper (signature 2, size 512); the
// fields the defaults leave alone keep their values.
void TrainingSettings_SetDefaults();
// Signature 2 and size 512.
bool TrainingSettings_IsValid();
// A changed mode key resets the remembered menu page and rows.
void TrainingSettings_SetModeKey(int32_t key);

// The saved part as its 512 little-endian bytes.
void TrainingSettings_WriteSaved(uint8_t* out);
// Takes a saved part in: defaults first when the live record is not valid,
// the 512 bytes, and defaults again when the part read was not valid.
void TrainingSettings_ReadSaved(const uint8_t* in);
void TrainingSettings_RefreshRestoreCopy();

// Start values (process start; tests): everything 0, then the defaults.
void TrainingSettings_Reset();
