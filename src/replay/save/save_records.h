// The seven save records under "./winsave/": game settings, extra game
// settings, sound settings, play time, the score ranking, the versus-win
// ranking and the per-character results. Each is a fixed block of
// little-endian 32-bit words (word 1 the marker 0xFFF00000, except play
// time) followed by a 512-byte end pattern, byte k = NOT(7 x k); the file
// holds the block up to the record's file size, so the pattern is cut there.
// A block is intact when its marker is right and its first two pattern bytes
// are 0xFF and 0xF8.
//
// The block in memory is what the save code reads and writes; the battle's
// records (battle/records/game_settings.h, progress_records.h) and the
// play-time statistics (shell/play_time.h) are filled from it whenever it
// takes new bytes and read back into it before it is written or packed.
//
// Every write goes through files/disk_file.h: the old file stays whole until
// the new one is complete, and a write reports success only when complete.
// A record whose file fails its check is reset to its defaults and written
// back at once, and the damaged file is first kept as "<name>.bak".
#pragma once
#include <cstddef>
#include <cstdint>

#include "files/disk_file.h"

// In the order of the global set of records.
enum SaveRecordId : int32_t {
    kSaveRecordPlayTime = 0,
    kSaveRecordGameSetting = 1,
    kSaveRecordScoreRank = 2,
    kSaveRecordVsWinRank = 3,
    kSaveRecordCharaResult = 4,
    kSaveRecordGameSettingEx = 5,
    kSaveRecordSoundSetting = 6,
    kSaveRecordCount = 7,
};

constexpr uint32_t kSaveRecordMarker = 0xFFF00000u;
constexpr size_t kSaveRecordPatternBytes = 512;

struct SaveRecordFormat {
    const char* fileName;
    uint32_t fileSize;
    uint32_t patternOffset;
    bool hasMarker;
};
const SaveRecordFormat& SaveRecord_Format(SaveRecordId id);
// Bytes of the block in memory: the file size, or more when the whole end
// pattern reaches past it.
size_t SaveRecord_BlockSize(SaveRecordId id);

// The record's block (SaveRecord_BlockSize bytes).
uint8_t* SaveRecord_Block(SaveRecordId id);
int32_t SaveRecord_Word(SaveRecordId id, uint32_t offset);
void SaveRecord_SetWord(SaveRecordId id, uint32_t offset, int32_t value);
bool SaveRecord_IsAttached(SaveRecordId id);
// A file's bytes as read: they replace the start of the block, at most the
// record's file size.
void SaveRecord_TakeBytes(SaveRecordId id, const uint8_t* bytes, size_t size);

// The end pattern's byte k.
constexpr uint8_t SaveRecord_PatternByte(size_t k) { return uint8_t(~(7 * k)); }
// Marker and first two pattern bytes right.
bool SaveRecord_FrameIntact(SaveRecordId id, const uint8_t* block);
// Frame plus the record's own checks (and its repairs that need no rewrite).
bool SaveRecord_Check(SaveRecordId id);
// The whole block to its defaults (marker and pattern included).
void SaveRecord_SetDefaults(SaveRecordId id);

// The record load: the first call attaches the record and reads its file
// (a missing file keeps the block, a short one replaces its start); every
// call checks the block. 1 when intact; otherwise the defaults go in, the
// file is rewritten at once, and 0.
int32_t SaveRecord_Load(SaveRecordId id);
// Writes the file (the save folder "winsave" is made when missing); true
// when the whole file was written.
bool SaveRecord_Write(SaveRecordId id, DiskFileSync sync = DiskFileSync::Full);
// The block just took new bytes (a load, the defaults, the packed save):
// the battle's records and the play-time statistics follow it.
void SaveRecord_Publish(SaveRecordId id);
// The battle's records and the statistics back into the block.
void SaveRecord_Gather(SaveRecordId id);

// The set's loads: game settings then extra settings (1 when both intact);
// play time, score ranking, versus-win ranking, character results (1 when
// all intact); sound settings.
int32_t SaveDataFiles_LoadSettings();
int32_t SaveDataFiles_LoadGroup();
int32_t SaveDataFiles_LoadSound();
// Game and extra settings; score, versus-win ranking and character results.
void SaveDataFiles_SaveSettings();
void SaveDataFiles_SaveResults();
// Score, versus-win ranking, character results, game, extra and sound
// settings, in that order (play time is not among them).
void SaveDataAccess_SaveAll();
// Every attached record written once more: the shell's shutdown calls it
// before the file layer goes.
void SaveDataFiles_FlushAttached();

// Every record back to its defaults, not attached (process start; tests).
void SaveDataFiles_Reset();

// Play time, score ranking, versus-win ranking and character results, as
// the play-time bookkeeping writes them; the play-time file alone is also
// written by the frame step about once a second, without a flush to disk.
void SaveDataFiles_WritePlayTimeGroup();
