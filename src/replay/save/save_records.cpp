/*
 * Keeps one in-memory block per save record and moves its contents between the disk file and the
 * live game, sound and play-time data. A load reads the file the first time, checks the block and
 * publishes it; a block that fails gets defaults, which are published and then written out. A
 * write runs the other way: live values are gathered into the block, then the block goes to disk.
 * Because gathering overwrites block fields, new block contents have to be published before the
 * next write. The group functions at the end run these paths over fixed lists of records.
 */
#include "replay/save/save_records.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "battle/records/game_settings.h"
#include "battle/records/progress_records.h"
#include "files/byte_order.h"
#include "files/disk_path.h"
#include "files/dx_file.h"
#include "platform/os/log.h"
#include "replay/save/save_play_time.h"
#include "replay/save/save_record_rules.h"
#include "sound/sound_settings.h"

namespace {

// Indexed by SaveRecordId, so the rows must stay in the enum's order. The pattern offset is where
// the fields end: 8 + 10 x 24 = 248 for the score ranking, 8 + 64 x 1032 = 66056 for the character
// results. A new entry size or count must move it too.
constexpr SaveRecordFormat kFormats[kSaveRecordCount] = {
    {"./winsave/_save_playtime.dat", 512, 24, false},
    {"./winsave/_save_gamesetting.dat", 512, 68, true},
    {"./winsave/_save_scorerank.dat", 512, 248, true},
    {"./winsave/_save_vswinrank.dat", 512, 208, true},
    {"./winsave/_save_chararesult.dat", 66560, 66056, true},
    {"./winsave/_save_gamesettingEx.dat", 4096, 4088, true},
    {"./winsave/_save_soundsetting.dat", 512, 488, true},
};
constexpr const char* kSaveFolder = "winsave";

struct RecordState {
    std::vector<uint8_t> block;
    bool attached = false;
    // The file failed its check: keep it as "<name>.bak" before writing over it.
    bool keepDamaged = false;
};

// Built at the first call, so another file's static initialiser can already ask for a record. The
// blocks are sized once and not resized afterwards, which keeps pointers from SaveRecord_Block
// usable.
std::array<RecordState, kSaveRecordCount>& Records() {
    static std::array<RecordState, kSaveRecordCount> records = [] {
        std::array<RecordState, kSaveRecordCount> made;
        // The blocks start as zeros, which fail the frame check because pattern byte 0 is 0xFF.
        // SaveDataFiles_Reset gives them a valid frame.
        for (int32_t id = 0; id < kSaveRecordCount; ++id) made[size_t(id)].block.resize(SaveRecord_BlockSize(SaveRecordId(id)));
        return made;
    }();
    return records;
}

RecordState& State(SaveRecordId id) { return Records()[size_t(id)]; }

std::string DiskPathOf(SaveRecordId id, DiskPathUse use) { return DiskPath_Locate(kFormats[id].fileName, use); }

void ReadFile(SaveRecordId id) {
    std::string content;
    if (!DiskFile_ReadWhole(DiskPathOf(id, DiskPathUse::Read), content)) return;
    SaveRecord_TakeBytes(id, reinterpret_cast<const uint8_t*>(content.data()), content.size());
}

void WriteFrame(SaveRecordId id, uint8_t* block) {
    const SaveRecordFormat& format = kFormats[id];
    if (format.hasMarker) Le_WriteU32(block + 4, kSaveRecordMarker);
    for (size_t k = 0; k < kSaveRecordPatternBytes; ++k) block[format.patternOffset + k] = SaveRecord_PatternByte(k);
}

// Needs a zeroed block, as the spare end of each entry is not written. Scores fall by 50000 a
// place, from 1000000 at i = 0 to 550000 at i = 9, so the list starts in best-first order.
void WriteRankDefaults(SaveRecordId id, size_t entryBytes, bool scores) {
    uint8_t* entry = SaveRecord_Block(id) + 8;
    for (int32_t i = 0; i < kRankEntryCount; ++i, entry += entryBytes) {
        size_t at = 0;
        if (scores) {
            const int64_t score = 1000000 - 50000 * int64_t(i);
            Le_WriteU32(entry, uint32_t(uint64_t(score)));
            Le_WriteU32(entry + 4, uint32_t(uint64_t(score) >> 32));
            at = 8;
        } else {
            Le_WriteU32(entry, 2);
            at = 4;
        }
        // Four bytes include the terminating zero. The name field is 8 bytes wide, so the
        // character number lands at entry + 16 for scores and entry + 12 for versus wins.
        std::memcpy(entry + at, "ZEV", 4);
        Le_WriteU32(entry + at + kRankNameBytes, uint32_t(i));
    }
}

void WriteFieldDefaults(SaveRecordId id) {
    uint8_t* block = SaveRecord_Block(id);
    switch (id) {
    case kSaveRecordGameSetting: GameSetting_SetDefaults(block); break;
    case kSaveRecordGameSettingEx:
        Le_WriteU32(block + 8, 1);
        Le_WriteU32(block + 12, 4);
        Le_WriteU32(block + 16, 4);
        break;
    case kSaveRecordSoundSetting:
        Le_WriteU32(block + kSoundSettingLayout, 100);
        Le_WriteU32(block + kSoundSettingMaster, 100);
        Le_WriteU32(block + kSoundSettingMusic, 100);
        for (int32_t g = 0; g < kSoundSettingGroupCount; ++g) Le_WriteU32(block + kSoundSettingGroups + 4 * g, 80);
        break;
    case kSaveRecordScoreRank: WriteRankDefaults(id, 24, true); break;
    case kSaveRecordVsWinRank: WriteRankDefaults(id, 20, false); break;
    case kSaveRecordCharaResult:
        for (int32_t a = 0; a < kCharaResultCount; ++a)
            for (int32_t b = 0; b < kCharaResultCount; ++b) CharaResult_SetMatchup(a, b, MatchupEntry{});
        break;
    case kSaveRecordPlayTime:
    case kSaveRecordCount: break;
    }
}

}  // namespace

const SaveRecordFormat& SaveRecord_Format(SaveRecordId id) { return kFormats[id]; }

size_t SaveRecord_BlockSize(SaveRecordId id) {
    // The game settings' pattern ends at 68 + 512 = 580, past their 512-byte file, so the block
    // takes 580 bytes. Sized by the file alone, it would be overrun by WriteFrame.
    return std::max<size_t>(kFormats[id].fileSize, kFormats[id].patternOffset + kSaveRecordPatternBytes);
}

uint8_t* SaveRecord_Block(SaveRecordId id) { return State(id).block.data(); }

int32_t SaveRecord_Word(SaveRecordId id, uint32_t offset) {
    return offset + 4 <= SaveRecord_BlockSize(id) ? Le_ReadI32(SaveRecord_Block(id) + offset) : 0;
}

void SaveRecord_SetWord(SaveRecordId id, uint32_t offset, int32_t value) {
    if (offset + 4 <= SaveRecord_BlockSize(id)) Le_WriteU32(SaveRecord_Block(id) + offset, uint32_t(value));
}

bool SaveRecord_IsAttached(SaveRecordId id) { return State(id).attached; }

void SaveRecord_TakeBytes(SaveRecordId id, const uint8_t* bytes, size_t size) {
    // An empty file hands over no bytes at all (and may have no block).
    if (!bytes || size == 0) return;
    // Bytes past the file size are dropped. After a short input the rest of the block stays as it
    // was: 40 bytes for the game settings leave the pattern at 68 untouched. Checking and
    // publishing are left to the caller.
    std::memcpy(State(id).block.data(), bytes, std::min(size, size_t(kFormats[id].fileSize)));
}

bool SaveRecord_FrameIntact(SaveRecordId id, const uint8_t* block) {
    const SaveRecordFormat& format = kFormats[id];
    if (format.hasMarker && Le_ReadU32(block + 4) != kSaveRecordMarker) return false;
    return block[format.patternOffset] == SaveRecord_PatternByte(0) &&
           block[format.patternOffset + 1] == SaveRecord_PatternByte(1);
}

bool SaveRecord_Check(SaveRecordId id) {
    const uint8_t* block = SaveRecord_Block(id);
    if (!SaveRecord_FrameIntact(id, block)) return false;
    // Only the game settings can still fail here. The other named cases mend fields in the
    // record's own block and return true, so mended values reach the file with the next write.
    switch (id) {
    case kSaveRecordGameSetting: return GameSetting_FieldsValid(block);
    case kSaveRecordGameSettingEx: GameSettingEx_Repair(); return true;
    case kSaveRecordSoundSetting: SoundSetting_RepairRecord(false); return true;
    case kSaveRecordCharaResult: CharaResult_RepairMatchups(); return true;
    default: return true;
    }
}

// Zeroing comes first because the field defaults leave gaps. The live records do not follow until
// SaveRecord_Publish.
void SaveRecord_SetDefaults(SaveRecordId id) {
    std::vector<uint8_t>& block = State(id).block;
    std::fill(block.begin(), block.end(), 0);
    WriteFrame(id, block.data());
    WriteFieldDefaults(id);
}

int32_t SaveRecord_Load(SaveRecordId id) {
    RecordState& state = State(id);
    if (!state.attached) {
        ReadFile(id);
        // Set even when no file was found, so the disk is read once until SaveDataFiles_Reset;
        // later loads only check and publish the block in memory.
        state.attached = true;
    }
    const bool intact = SaveRecord_Check(id);
    if (!intact) {
        Log_Line("talvorin: %s failed its check; its defaults are written back", kFormats[id].fileName);
        state.keepDamaged = true;
        SaveRecord_SetDefaults(id);
    }
    // Must come before the write below: SaveRecord_Write gathers first and would otherwise put the
    // old live settings over the new defaults.
    SaveRecord_Publish(id);
    if (intact) return 1;
    SaveRecord_Write(id);
    return 0;
}

bool SaveRecord_Write(SaveRecordId id, DiskFileSync sync) {
    SaveRecord_Gather(id);
    RecordState& state = State(id);
    DxFile_MakeDirectories(kSaveFolder);
    const std::string path = DiskPathOf(id, DiskPathUse::Write);
    // With no regular file at the write path there is nothing to copy. When the copy fails the
    // flag stays set, so the next write tries again before it touches the file.
    if (state.keepDamaged && DiskPath_Kind(path) == DiskEntryKind::File) {
        // Nothing the player had is dropped unseen: the damaged file stays
        // beside the new one until the next damaged file replaces it.
        if (!DiskFile_KeepCopy(path, path + ".bak")) {
            Log_Line("talvorin: %s could not be kept as a .bak; it is not written over", kFormats[id].fileName);
            return false;
        }
    }
    state.keepDamaged = false;
    // Writing only the file size cuts the pattern: the game settings store 512 of their 580 bytes,
    // 444 of them pattern.
    const bool written = DiskFile_WriteWhole(path, state.block.data(), kFormats[id].fileSize, sync);
    if (!written) Log_Line("talvorin: %s could not be written; the previous file stays", kFormats[id].fileName);
    return written;
}

void SaveRecord_Publish(SaveRecordId id) {
    switch (id) {
    case kSaveRecordGameSetting: {
        CSaveData_GameSetting& settings = g_GameSetting;
        settings.level = SaveRecord_Word(id, kGameSettingLevel);
        settings.rounds = SaveRecord_Word(id, kGameSettingRounds);
        settings.vsRounds = SaveRecord_Word(id, kGameSettingVsRounds);
        settings.timeKind = SaveRecord_Word(id, kGameSettingTimeKind);
        settings.damageLevel = SaveRecord_Word(id, kGameSettingDamageLevel);
        settings.vsWinLimit = SaveRecord_Word(id, kGameSettingVsWinLimit);
        g_SaveDataUnlocks.unlockMask = uint32_t(SaveRecord_Word(id, kGameSettingUnlockMask));
        break;
    }
    case kSaveRecordPlayTime: SavePlayTime_FromBlock(SaveRecord_Block(id)); break;
    case kSaveRecordSoundSetting: {
        SoundSettingRecord& sound = SoundSetting_Get();
        sound.master = SaveRecord_Word(id, kSoundSettingMaster);
        sound.bgm = SaveRecord_Word(id, kSoundSettingMusic);
        // Groups 0 and 1 sit at offsets 20 and 24. Groups 2 to 7 are not copied either way and
        // keep the block's values.
        sound.se = SaveRecord_Word(id, kSoundSettingGroups);
        sound.voice = SaveRecord_Word(id, kSoundSettingGroups + 4);
        break;
    }
    default: break;
    }
}

// Mirrors SaveRecord_Publish, so a field added to one is needed in the other. Words not named
// here, such as kGameSettingOnOff, keep what the block holds.
void SaveRecord_Gather(SaveRecordId id) {
    switch (id) {
    case kSaveRecordGameSetting: {
        const CSaveData_GameSetting& settings = g_GameSetting;
        SaveRecord_SetWord(id, kGameSettingLevel, settings.level);
        SaveRecord_SetWord(id, kGameSettingRounds, settings.rounds);
        SaveRecord_SetWord(id, kGameSettingVsRounds, settings.vsRounds);
        SaveRecord_SetWord(id, kGameSettingTimeKind, settings.timeKind);
        SaveRecord_SetWord(id, kGameSettingDamageLevel, settings.damageLevel);
        SaveRecord_SetWord(id, kGameSettingVsWinLimit, settings.vsWinLimit);
        SaveRecord_SetWord(id, kGameSettingUnlockMask, int32_t(g_SaveDataUnlocks.unlockMask));
        break;
    }
    case kSaveRecordPlayTime: SavePlayTime_ToBlock(SaveRecord_Block(id)); break;
    case kSaveRecordSoundSetting: {
        const SoundSettingRecord& sound = SoundSetting_Get();
        SaveRecord_SetWord(id, kSoundSettingMaster, sound.master);
        SaveRecord_SetWord(id, kSoundSettingMusic, sound.bgm);
        SaveRecord_SetWord(id, kSoundSettingGroups, sound.se);
        SaveRecord_SetWord(id, kSoundSettingGroups + 4, sound.voice);
        break;
    }
    case kSaveRecordCharaResult:
        // The character table decides availability each time it loads.
        for (int32_t n = 0; n < kCharaResultCount; ++n)
            SaveRecord_SetWord(id, 8 + 1032 * uint32_t(n), g_SaveDataVsWinRank.randomPool[n]);
        break;
    default: break;
    }
}

namespace {
// The & does not end the loop early: one damaged record makes the result 0, yet the later ones are
// still loaded.
int32_t LoadAll(std::initializer_list<SaveRecordId> ids) {
    int32_t intact = 1;
    for (SaveRecordId id : ids) intact &= SaveRecord_Load(id);
    return intact;
}

// Does not test for attached records, so they should be loaded first. A failed write shows only in
// the log.
void WriteAll(std::initializer_list<SaveRecordId> ids) {
    for (SaveRecordId id : ids) SaveRecord_Write(id);
}
}  // namespace

int32_t SaveDataFiles_LoadSettings() { return LoadAll({kSaveRecordGameSetting, kSaveRecordGameSettingEx}); }

int32_t SaveDataFiles_LoadGroup() {
    return LoadAll({kSaveRecordPlayTime, kSaveRecordScoreRank, kSaveRecordVsWinRank, kSaveRecordCharaResult});
}

int32_t SaveDataFiles_LoadSound() { return LoadAll({kSaveRecordSoundSetting}); }

void SaveDataFiles_SaveSettings() { WriteAll({kSaveRecordGameSetting, kSaveRecordGameSettingEx}); }

void SaveDataFiles_SaveResults() { WriteAll({kSaveRecordScoreRank, kSaveRecordVsWinRank, kSaveRecordCharaResult}); }

void SaveDataAccess_SaveAll() {
    WriteAll({kSaveRecordScoreRank, kSaveRecordVsWinRank, kSaveRecordCharaResult, kSaveRecordGameSetting,
              kSaveRecordGameSettingEx, kSaveRecordSoundSetting});
}

void SaveDataFiles_WritePlayTimeGroup() {
    WriteAll({kSaveRecordPlayTime, kSaveRecordScoreRank, kSaveRecordVsWinRank, kSaveRecordCharaResult});
}

void SaveDataFiles_FlushAttached() {
    // Records that were not loaded are skipped, so their files are not replaced by contents that
    // never came from them.
    for (int32_t id = 0; id < kSaveRecordCount; ++id)
        if (State(SaveRecordId(id)).attached) SaveRecord_Write(SaveRecordId(id));
}

void SaveDataFiles_Reset() {
    for (int32_t id = 0; id < kSaveRecordCount; ++id) {
        RecordState& state = State(SaveRecordId(id));
        state.attached = false;
        state.keepDamaged = false;
        SaveRecord_SetDefaults(SaveRecordId(id));
    }
    // Only the play-time statistics follow at once; the live game and sound settings keep their
    // values until their records are published.
    SavePlayTime_FromBlock(SaveRecord_Block(kSaveRecordPlayTime));
}
