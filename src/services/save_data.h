// The save-data file operations of the network-service layer, with the
// status words the game's save flows poll: one set per process. They run to
// the end at once; the status words keep the shape of an operation that a
// caller waits for.
#pragma once
#include <cstdint>
#include <string>

enum SaveDataCheck : int32_t { kSaveCheckNone = 0, kSaveCheckBusy = 1, kSaveCheckExists = 6, kSaveCheckMissing = 7 };
enum SaveDataStatus : int32_t {
    kSaveDone = 0,
    kSaveBusy = 1,
    kSaveWriting = 2,
    kSaveReading = 3,
    kSaveCannotOpen = 7,
    kSaveFailed = 8,
};

// Whether the file exists (check result 6 or 7); the operation status is
// left busy. 0.
int32_t SaveData_Check(const char* path);
// Reads size bytes of the file into buffer: status 0, 7 when it cannot be
// opened, 8 when fewer bytes could be read. 0.
int32_t SaveData_Load(const char* path, void* buffer, uint32_t size);
// Writes the file whole (a failed write keeps the old file): status 0, or 8
// when not every byte was written, unless the short write was to be
// ignored once. 0.
int32_t SaveData_Save(uint32_t size, const char* path, const void* data);
// The next save that falls short still reports 0.
void SaveData_IgnoreShortWrite();

int32_t SaveData_CheckResult();
int32_t SaveData_Status();
void SaveData_ClearCheckResult();
void SaveData_SetStatus(int32_t status);
// The path of the last operation, at most 259 characters of it.
std::string SaveData_Path();
