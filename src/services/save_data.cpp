/*
 * Each call works on one process-wide record and holds its lock from beginning to end, so a poll
 * from another thread waits for a running operation and then reads what it left. Check, load and
 * save begin by marking the status busy and noting the path, then leave their outcome in the
 * record. Their return value is 0 on success and failure alike, so callers must read the check
 * result or the status.
 */
#include "services/save_data.h"

#include <mutex>

#include "files/dx_file.h"

namespace {

constexpr size_t kSavePathChars = 259;

struct SaveDataWords {
    std::mutex lock;
    int32_t check = kSaveCheckNone;
    int32_t status = kSaveDone;
    bool ignore_short_write = false;
    std::string path;
};

SaveDataWords& Words() {
    static SaveDataWords words;
    return words;
}

// The caller must hold the lock. A null path is noted as empty text here, and each operation then
// tests the pointer itself before using it.
void Begin(SaveDataWords& words, const char* path) {
    words.status = kSaveBusy;
    words.path = std::string(path ? path : "").substr(0, kSavePathChars);
}

}  // namespace

int32_t SaveData_Check(const char* path) {
    SaveDataWords& words = Words();
    std::lock_guard guard(words.lock);
    Begin(words, path);
    words.check = kSaveCheckBusy;
    words.check = path && DxFile_Exists(path) ? kSaveCheckExists : kSaveCheckMissing;
    return 0;
}

int32_t SaveData_Load(const char* path, void* buffer, uint32_t size) {
    SaveDataWords& words = Words();
    std::lock_guard guard(words.lock);
    Begin(words, path);
    CDxFile file;
    if (!path || !file.Open(path)) {
        words.status = kSaveCannotOpen;
        return 0;
    }
    words.status = kSaveReading;
    // A successful read is not enough: if 100 bytes arrive of 120 asked for, the status is failed.
    // A null buffer fails even for size 0.
    const bool read = buffer && file.Read(buffer, size, size) && file.GetTransferred() == size;
    words.status = read ? kSaveDone : kSaveFailed;
    return 0;
}

int32_t SaveData_Save(uint32_t size, const char* path, const void* data) {
    SaveDataWords& words = Words();
    std::lock_guard guard(words.lock);
    Begin(words, path);
    bool written = false;
    {
        CDxFile file;
        if (path && data && file.OpenWrite(path)) {
            words.status = kSaveWriting;
            // Size 0 skips the write but still commits, which counts as a full save; data must be
            // non-null even then.
            written = size == 0 || file.Write(data, size) == 1;
            // The commit stands left of && so that it also runs after a failed write.
            written = file.CommitWrite() && written;
        }
    }
    if (!written && !words.ignore_short_write) {
        words.status = kSaveFailed;
        return 0;
    }
    words.status = kSaveDone;
    // Cleared by a save that was complete too, so the permission covers one save only.
    words.ignore_short_write = false;
    return 0;
}

void SaveData_IgnoreShortWrite() {
    std::lock_guard guard(Words().lock);
    Words().ignore_short_write = true;
}

int32_t SaveData_CheckResult() {
    std::lock_guard guard(Words().lock);
    return Words().check;
}

int32_t SaveData_Status() {
    std::lock_guard guard(Words().lock);
    return Words().status;
}

void SaveData_ClearCheckResult() {
    std::lock_guard guard(Words().lock);
    Words().check = kSaveCheckNone;
}

void SaveData_SetStatus(int32_t status) {
    std::lock_guard guard(Words().lock);
    Words().status = status;
}

std::string SaveData_Path() {
    std::lock_guard guard(Words().lock);
    return Words().path;
}
