// The pad setting file "./winsave/_save_padsetting.dat": the game-button
// assignment tables of players 1 and 2 as 64 little-endian int32 with no
// header, player 1's 32 entries first. Entry r is the pad button (0-31) of
// game-button row r, or -1 for none.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int32_t kPadSettingEntries = 32;
constexpr int32_t kPadSettingPlayers = 2;
constexpr int32_t kPadSettingFileEntries = kPadSettingEntries * kPadSettingPlayers;
constexpr const char* kPadSettingPath = "./winsave/_save_padsetting.dat";

// Whole int32 of the image go into out in order, at most 64; the entries the
// image does not hold are 0. Answers the number of entries read.
int32_t PadSettingFile_Parse(const uint8_t* image, size_t size, int32_t out[kPadSettingFileEntries]);
std::vector<uint8_t> PadSettingFile_Encode(const int32_t entries[kPadSettingFileEntries]);

// Reads the file through the file layer; false, with out untouched, when it
// cannot be opened (a missing file, the first run's case, is not logged). A
// file of another size than 256 bytes is read as far as it goes and logged.
bool PadSettingFile_Load(const char* path, int32_t out[kPadSettingFileEntries]);
// Writes the file whole under a temporary name and renames it over the old
// one; false (old file kept) when it cannot be written.
bool PadSettingFile_Save(const char* path, const int32_t entries[kPadSettingFileEntries]);
