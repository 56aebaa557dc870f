// The save flows' file operations and the status record they read: the
// existence result (6 exists, 7 missing), the I/O status (0 done, 1 busy,
// 2 writing, 3 reading, 7 open failed, 8 failed) and the write-failure
// override. The operations run at once on the calling thread.
//
// Writes go through files/disk_file.h: the previous file stays whole until
// the new one is complete. A write that fails counts as done only when the
// override was set (the player chose to play on); the previous file is then
// still the one on disk. A read gives status 0 only when it got the whole
// size asked for.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum SaveFileStatusCode : int32_t {
    kSaveIoDone = 0,
    kSaveIoBusy = 1,
    kSaveIoWriting = 2,
    kSaveIoReading = 3,
    kSaveFileExists = 6,
    kSaveFileMissing = 7,
    kSaveIoOpenFailed = 7,
    kSaveIoFailed = 8,
};

struct SaveFileStatus {
    int32_t exists = 0;
    int32_t io = kSaveIoDone;
    int32_t writeFailureOverride = 0;
};
extern SaveFileStatus g_SaveFileStatus;

// Records 6 or 7 in the existence result; true when the game path exists.
bool SaveIo_CheckExists(const std::string& gamePath);
// Reads the whole file into buffer (resized to size, zeroed first).
void SaveIo_ReadFile(const std::string& gamePath, std::vector<uint8_t>& buffer, size_t size);
// Writes size bytes as the file's new content (its folders made first).
// Clears the override.
void SaveIo_WriteFile(size_t size, const std::string& gamePath, const uint8_t* buffer);
// Keeps a file that could not be read as "<file>.bak" (one generation: an
// older .bak is replaced), so that nothing the player had is written over
// unseen. True when the copy was made or there is no file to keep; a copy
// that fails is logged.
bool SaveIo_KeepBackup(const std::string& gamePath);
// Removes the temporary files that writes killed half-way left beside the
// saves ("<file>.tmp.XXXXXX"), once they are older than a write could take,
// in the given game folders; the number removed.
int32_t SaveIo_RemoveStaleTemporaries(const std::vector<std::string>& gameFolders);
