// The BGM table: numbers 0-199, each with a file, a loop flag, a loop
// position and a track volume, read at start-up from "bgm.txt" in the two
// BGM folders (sections "BGM_%03d"; the first folder that has a section
// gives it).
#pragma once
#include <cstdint>
#include <string>

constexpr int kBgmCount = 200;
constexpr int kBgmDirectoryCount = 2;
constexpr int kBgmFileChars = 32;

struct BgmTableEntry {
    int32_t directory = 0;
    int32_t present = 0;
    uint8_t IsLoop = 0;
    double LoopPos = 0.0;
    int32_t Volume = 10000;
    int32_t norecording = 0;
    char File[kBgmFileChars] = {};
};

// "Bgm/" and "BattleRes/talk/st_bgm/".
const char* Bgm_GetDirectory(int index);
// Zeroes the table and fills it from both files. When either file cannot be
// read the table stays zeroed and the answer is 0; else 1.
int Bgm_LoadTable();
// The entry of n, or null outside 0-199.
const BgmTableEntry* Bgm_GetEntry(int n);
// Directory and file name (nothing when File is empty), the loop position
// and the loop flag of n.
void Bgm_GetFilePath(int n, std::string& path, double* loopPos, int* isLoop);
int32_t Bgm_GetTableVolume(int n);
const char* Bgm_GetFileName(int n);
bool Bgm_IsRecordingAllowed(int n);
// True for -2, -1 and 0, and for 1-199 when the table has the number.
bool Bgm_IsValidNo(int n);
