/*
 * Packs the live records into one checked block and spreads such a block back over them. Packing
 * gathers each record before copying it and computes the check last; unpacking verifies the check
 * before it writes anything, then lets the loaders judge their own sections. The colour-edit table
 * travels inside the profile block, so its migration works on the profile copy in place, through
 * g_ColorEditWork.
 */
#include "replay/save/system_save_buffer.h"

#include <cstring>

#include "flow/play_records.h"
#include "platform/os/log.h"
#include "playercard/record/player_result.h"
#include "replay/save/save_data_services.h"
#include "replay/save/save_records.h"
#include "sprite/color_edit_data.h"
#include "training/training_settings.h"

uint32_t g_ColorEditWork[kColorEditTableBytes];

namespace {
constexpr size_t kTrainingSection = 89600;
constexpr size_t kTutorialSection = 90112;
constexpr size_t kWinDemoSection = 155648;

struct RecordSection {
    SaveRecordId id;
    size_t offset;
};
// These offsets are part of the saved format and are shared by pack and unpack. The check is a
// plain byte sum, so it would not notice a section that had moved.
constexpr RecordSection kRecordSections[] = {
    {kSaveRecordGameSetting, 16384}, {kSaveRecordGameSettingEx, 16896}, {kSaveRecordScoreRank, 20992},
    {kSaveRecordVsWinRank, 21504},   {kSaveRecordCharaResult, 22016},   {kSaveRecordSoundSetting, 88576},
    {kSaveRecordPlayTime, 89088},
};

size_t SectionBytes(SaveRecordId id) { return SaveRecord_Format(id).fileSize; }
}  // namespace

void PackedSave_Check(const uint8_t* block, size_t n, uint8_t out[4]) {
    uint32_t sum = 0;
    // Written as i + 4 < n so that a block shorter than four bytes sums nothing instead of
    // wrapping below zero. For n = 162052 (0x27904) the first two check bytes are 04 and 79.
    for (size_t i = 0; i + 4 < n; ++i) sum += block[i];
    out[0] = uint8_t(n);
    out[1] = uint8_t(n >> 8);
    out[2] = uint8_t(sum);
    out[3] = uint8_t(sum >> 8);
}

std::vector<uint8_t> SaveDataBuffer_Pack() {
    std::vector<uint8_t> block(kPackedSaveBytes, 0);
    std::memcpy(block.data(), g_PlayerProfileBlock.data(), kProfileBlockBytes);
    for (const RecordSection& section : kRecordSections) {
        SaveRecord_Gather(section.id);
        std::memcpy(block.data() + section.offset, SaveRecord_Block(section.id), SectionBytes(section.id));
    }
    // Packing can change live state: invalid training settings become the defaults here, before
    // they are written out.
    if (!TrainingSettings_IsValid()) TrainingSettings_SetDefaults();
    TrainingSettings_WriteSaved(block.data() + kTrainingSection);
    TrainingSettings_RefreshRestoreCopy();
    std::memcpy(block.data() + kTutorialSection, g_TutorialProgressBlock.data(), kTutorialProgressBytes);
    std::memcpy(block.data() + kWinDemoSection, WinDemoFlagTable.data(), kWinDemoFlagBytes);
    // Has to come after every section is in place, since the sum covers all bytes up to the check.
    PackedSave_Check(block.data(), kPackedSaveBytes, block.data() + kPackedCheckOffset);
    return block;
}

int32_t SaveDataBuffer_Unpack(const uint8_t* source, size_t size) {
    if (!source || size < kPackedSaveBytes) return 0;
    uint8_t check[4];
    PackedSave_Check(source, size, check);
    if (std::memcmp(check, source + kPackedCheckOffset, sizeof(check)) != 0) {
        Log_Line("talvorin: the packed system save fails its check; none of it is applied");
        return -1;
    }
    std::memcpy(g_PlayerProfileBlock.data(), source, kProfileBlockBytes);
    // Taken before the migration, which may rewrite the colour-edit table inside this same block;
    // the verdict is about the bytes as they were saved.
    const bool profileValid = PlayerResult_IsValidBlock(g_PlayerProfileBlock.data());
    ColorEdit_Migrate(g_PlayerProfileBlock.data() + kColorEditTableOffset);
    CustomColorStore_Load(g_PlayerProfileBlock.data() + kColorEditTableOffset);
    PlayerResult_TakeSavedBlock(profileValid);
    for (const RecordSection& section : kRecordSections)
        std::memcpy(SaveRecord_Block(section.id), source + section.offset, SectionBytes(section.id));
    // The records are attached by now, so these only check what came in: a
    // damaged section takes its defaults and its own file is rewritten.
    SaveDataFiles_LoadSettings();
    SaveDataFiles_LoadGroup();
    SaveDataFiles_LoadSound();
    TrainingSettings_ReadSaved(source + kTrainingSection);
    TrainingSettings_RefreshRestoreCopy();
    std::memcpy(g_TutorialProgressBlock.data(), source + kTutorialSection, kTutorialProgressBytes);
    std::memcpy(WinDemoFlagTable.data(), source + kWinDemoSection, kWinDemoFlagBytes);
    return 0;
}

// Changes only the working copy; the table sees it after ColorEdit_PackTable. Row 63 begins with
// the stage byte (63 x 64 = 4032), so resetting that row would overwrite the stage too.
void ColorEdit_ResetRow(int32_t row) {
    if (row < 0 || size_t(row) >= kColorEditTableBytes / kColorEditRowBytes) return;
    uint8_t defaults[kColorEditRowBytes] = {};
    // With no hook set, the row becomes all zeros.
    if (auto fill = SaveData_Services().colorEditRowDefaults) fill(row, defaults);
    for (size_t i = 0; i < kColorEditRowBytes; ++i) g_ColorEditWork[size_t(row) * kColorEditRowBytes + i] = defaults[i];
}

void ColorEdit_PackTable(uint8_t* table) {
    // Only the low 8 bits of each word are kept.
    for (size_t i = 0; i < kColorEditTableBytes; ++i) table[i] = uint8_t(g_ColorEditWork[i]);
}

void ColorEdit_Migrate(uint8_t* table) {
    for (size_t i = 0; i < kColorEditTableBytes; ++i) g_ColorEditWork[i] = table[i];
    uint32_t& stage = g_ColorEditWork[kColorEditStageByte];
    bool reset = false;
    if (stage == 0) {
        ColorEdit_ResetRow(20);
        stage = 1;
        reset = true;
    }
    // A separate test rather than an else, so a table at stage 0 runs both steps in one call: rows
    // 20 and 25 are reset and the stage ends at 2. At stage 2 or above the saved table is left
    // untouched, though the working copy has still been filled from it.
    if (stage == 1) {
        ColorEdit_ResetRow(25);
        stage = 2;
        reset = true;
    }
    if (reset) ColorEdit_PackTable(table);
}
