/*
 * Reads the music list of both folders into one fixed array at start-up and answers lookups from
 * it. Bgm_LoadTable clears the array, opens both files, then gives each number the section of the
 * first folder that has it. The lookups check the range themselves, so a bad number gets a neutral
 * answer and not a read outside the array.
 */
#include "sound/bgm_table.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "files/ini_file.h"

namespace {
const char* const kDirectories[kBgmDirectoryCount] = {"Bgm/", "BattleRes/talk/st_bgm/"};

BgmTableEntry g_table[kBgmCount];

bool InRange(int n) { return n >= 0 && n < kBgmCount; }

// Relies on an entry Bgm_LoadTable has just cleared: without a "File" key the name stays empty.
// The name's length is measured with IniFile_ValueLength, and a name over 31 characters is cut to
// leave room for the terminator.
void ReadEntry(CIniFile& file, const char* section, int directory, BgmTableEntry& entry) {
    const char* value = file.GetValue(section, "IsLoop");
    entry.IsLoop = value && std::atoi(value) != 0 ? 1 : 0;
    // Loop positions were stored in single precision; keep that rounding.
    value = file.GetValue(section, "LoopPos");
    entry.LoopPos = value ? double(float(std::atof(value))) : 0.0;
    value = file.GetValue(section, "Volume");
    entry.Volume = value ? std::atoi(value) : 10000;
    value = file.GetValue(section, "norecording");
    entry.norecording = value ? std::atoi(value) : 0;
    value = file.GetValue(section, "File");
    if (value) {
        const int length = IniFile_ValueLength(value);
        const int kept = length < kBgmFileChars - 1 ? length : kBgmFileChars - 1;
        std::memcpy(entry.File, value, size_t(kept));
        entry.File[kept] = '\0';
    }
    entry.directory = directory;
    entry.present = 1;
}
}  // namespace

const char* Bgm_GetDirectory(int index) {
    return index >= 0 && index < kBgmDirectoryCount ? kDirectories[index] : "";
}

int Bgm_LoadTable() {
    for (BgmTableEntry& entry : g_table) {
        entry = BgmTableEntry{};
        // A number no file lists keeps volume 0, whereas a listed one without a "Volume" key gets
        // 10000.
        entry.Volume = 0;
    }
    CIniFile files[kBgmDirectoryCount];
    for (int d = 0; d < kBgmDirectoryCount; ++d) {
        const std::string path = std::string(kDirectories[d]) + "bgm.txt";
        // Both files load before any entry is filled, so a failure here cannot leave a half-filled
        // table.
        if (!files[d].Load(path.c_str())) return 0;
    }
    for (int n = 0; n < kBgmCount; ++n) {
        char section[16];
        std::snprintf(section, sizeof(section), "BGM_%03d", n);
        for (int d = 0; d < kBgmDirectoryCount; ++d) {
            if (!files[d].HasSection(section)) continue;
            ReadEntry(files[d], section, d, g_table[n]);
            break;
        }
    }
    return 1;
}

const BgmTableEntry* Bgm_GetEntry(int n) { return InRange(n) ? &g_table[n] : nullptr; }

// Outside the table only path is cleared; loopPos and isLoop keep the caller's values, so set them
// beforehand as Bgm_OpenTrack does.
void Bgm_GetFilePath(int n, std::string& path, double* loopPos, int* isLoop) {
    path.clear();
    const BgmTableEntry* entry = Bgm_GetEntry(n);
    if (!entry) return;
    if (entry->File[0]) path = std::string(Bgm_GetDirectory(entry->directory)) + entry->File;
    if (loopPos) *loopPos = entry->LoopPos;
    if (isLoop) *isLoop = entry->IsLoop;
}

int32_t Bgm_GetTableVolume(int n) { return InRange(n) ? g_table[n].Volume : 0; }

const char* Bgm_GetFileName(int n) { return InRange(n) ? g_table[n].File : ""; }

// A number in range that no file lists also answers true, as its norecording stays 0.
bool Bgm_IsRecordingAllowed(int n) { return InRange(n) && g_table[n].norecording == 0; }

bool Bgm_IsValidNo(int n) {
    if (n >= -2 && n <= 0) return true;
    return InRange(n) && g_table[n].present != 0;
}
