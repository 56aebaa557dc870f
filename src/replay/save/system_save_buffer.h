// The packed system save block: the game's scattered persistent state in one
// block of 162052 bytes with a 4-byte check at its end, carried inside
// "SYS-DATA". Sections (raw copies of the in-memory blocks, little-endian):
//      0 16384  player-result profile block (colour-edit table at 7168-11263)
//  16384   512  game settings       16896  4096  extra game settings
//  20992   512  score ranking       21504   512  versus-win ranking
//  22016 66560  character results   88576   512  sound settings
//  89088   512  play time           89600   512  training settings, saved part
//  90112 65536  tutorial progress  155648  6400  winner-demo flag table
// 162048     4  check: n & 0xFF, n >> 8 & 0xFF, s & 0xFF, s >> 8, where s
//               is the byte sum of the first n - 4 bytes modulo 65536.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr size_t kPackedSaveBytes = 162052;
constexpr size_t kPackedCheckOffset = 162048;

// The 4-byte check of an n-byte block over its first n - 4 bytes.
void PackedSave_Check(const uint8_t* block, size_t n, uint8_t out[4]);

// Builds a fresh block from the live records.
std::vector<uint8_t> SaveDataBuffer_Pack();

// Applies a packed block. 0 when the source is null or shorter than 162052
// bytes (nothing changed) and 0 when it was applied; -1 when its check does
// not match, and then nothing of it is applied: the profile, the tutorial
// progress and the flag table have no checks of their own, so a damaged
// block would hand them damaged bytes. A longer source is accepted; its
// check is computed with n = size and read at offset 162048.
int32_t SaveDataBuffer_Unpack(const uint8_t* source, size_t size);

// The colour editor's working copy of the colour-edit table, one word per
// byte, and the migration the unpack runs on it: while the table's stage
// byte (4032) is 0 row 20 is reset and the stage becomes 1, while it is 1
// row 25 is reset and the stage becomes 2; a reset packs the copy back.
constexpr size_t kColorEditTableBytes = 4096;
constexpr size_t kColorEditTableOffset = 7168;
constexpr size_t kColorEditRowBytes = 64;
constexpr size_t kColorEditStageByte = 4032;
extern uint32_t g_ColorEditWork[kColorEditTableBytes];
void ColorEdit_ResetRow(int32_t row);
void ColorEdit_PackTable(uint8_t* table);
void ColorEdit_Migrate(uint8_t* table);
