/*
 * Keeps the training settings as an array of words reached by byte offset, fills in their defaults
 * and moves the saved part to and from little-endian bytes. The signature and size words tell
 * whether the settings were ever filled: a zeroed record fails that test, and reading a save
 * checks it both before and after the copy. A second copy of the whole record is brought level
 * with the live one on reset or on request.
 */
#include "training/training_settings.h"

#include "files/byte_order.h"

TrainingSettingsRecord g_TrainingSettings;
TrainingSettingsRecord g_TrainingSettingsRestore;

namespace {
struct DefaultWord {
    int32_t offset;
    int32_t value;
};

// The fields the defaults set; those marked "not reset" in the menu's design
// (the dummy recording type, the surge mode, the gauge rows) keep theirs.
constexpr DefaultWord kDefaults[] = {
    {0x000, kTrainingSignature}, {0x004, int32_t(kTrainingSavedBytes)},
    {0x008, 0}, {0x00C, 0}, {0x010, 0}, {0x014, 0}, {0x018, 0}, {0x01C, 0},
    {0x020, 0}, {0x024, 0}, {0x028, 0}, {0x02C, 1}, {0x030, 3}, {0x034, 0}, {0x038, 0}, {0x03C, 0},
    {0x040, -1}, {0x044, 0}, {0x048, 1}, {0x04C, 1}, {0x050, 1}, {0x054, 2}, {0x058, 1}, {0x05C, 1},
    {0x060, 0}, {0x064, 0}, {0x068, 1}, {0x06C, 0}, {0x070, 0}, {0x078, 0},
    {0x080, 0}, {0x084, 0}, {0x088, 0}, {0x08C, 0}, {0x090, 0}, {0x094, 0}, {0x0E8, 1},
    {0x360, 0}, {0x380, 0}, {0x384, 0}, {0x388, 1}, {0x38C, 0},
};

// Byte offsets with the end exclusive: 0x36C to 0x380 clears the words at 0x36C through 0x37C.
struct ClearedRange {
    int32_t first;
    int32_t end;
};
// The 512 bytes after the displays, the bound-recovery moves and the five
// words that also reset with the defaults.
constexpr ClearedRange kCleared[] = {{0x0EC, 0x2EC}, {0x2FC, 0x310}, {0x36C, 0x380}};

// The last offset accepted is 0x3A4, index 233; 0x3A8 is already past the array.
bool IsWordOffset(int32_t offset) { return offset >= 0 && offset < kTrainingSettingsBytes && offset % 4 == 0; }
}  // namespace

int32_t TrainingSettings_Get(int32_t offset) {
    return IsWordOffset(offset) ? g_TrainingSettings.words[offset / 4] : 0;
}

void TrainingSettings_Set(int32_t offset, int32_t value) {
    if (IsWordOffset(offset)) g_TrainingSettings.words[offset / 4] = value;
}

void TrainingSettings_SetDefaults() {
    for (const ClearedRange& range : kCleared)
        for (int32_t offset = range.first; offset < range.end; offset += 4) TrainingSettings_Set(offset, 0);
    for (const DefaultWord& word : kDefaults) TrainingSettings_Set(word.offset, word.value);
}

bool TrainingSettings_IsValid() {
    return TrainingSettings_Get(kTrainingSignatureOffset) == kTrainingSignature &&
           TrainingSettings_Get(kTrainingSizeOffset) == int32_t(kTrainingSavedBytes);
}

void TrainingSettings_SetModeKey(int32_t key) {
    TrainingSettingsHead& head = g_TrainingSettings.head;
    // Without this return, setting the same key again would lose the menu's remembered place.
    if (head.modeKey == key) return;
    head.menuPage = head.menuTopRow = head.menuCursorRow = 0;
    head.modeKey = key;
}

void TrainingSettings_WriteSaved(uint8_t* out) {
    for (size_t i = 0; i < kTrainingSavedBytes / 4; ++i) Le_WriteU32(out + 4 * i, uint32_t(g_TrainingSettings.words[i]));
}

void TrainingSettings_ReadSaved(const uint8_t* in) {
    // The bytes read below reach only offset 0x1FF, so in a never-filled record the later words,
    // such as 0x388 with its default of 1, would stay 0 without this pass.
    if (!TrainingSettings_IsValid()) TrainingSettings_SetDefaults();
    for (size_t i = 0; i < kTrainingSavedBytes / 4; ++i) g_TrainingSettings.words[i] = Le_ReadI32(in + 4 * i);
    if (!TrainingSettings_IsValid()) TrainingSettings_SetDefaults();
}

void TrainingSettings_RefreshRestoreCopy() { g_TrainingSettingsRestore = g_TrainingSettings; }

void TrainingSettings_Reset() {
    // Clearing the whole record first also zeroes what the defaults skip, such as 0x07C, the head
    // and the move names.
    g_TrainingSettings = TrainingSettingsRecord{};
    TrainingSettings_SetDefaults();
    g_TrainingSettingsRestore = g_TrainingSettings;
}
