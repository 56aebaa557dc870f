/*
 * Moves the local player's record between memory and its file. Loading reads the file whole,
 * passes the bytes to NetOnlineData_LoadLocal and ends with a cleared record when they can't be
 * used. A failed read is remembered in g_keepDamaged, which makes the next write copy the old file
 * aside first, so the load has to run before the first write.
 */
#include "net/net_online_save.h"

#include <string>
#include <vector>

#include "files/disk_file.h"
#include "files/disk_path.h"
#include "files/dx_file.h"
#include "net/net_record_codec.h"
#include "platform/os/log.h"

namespace {

// The file on disk failed its read: it is not written over unseen.
bool g_keepDamaged = false;

void ClearLocal() {
    NetOnlineData& local = g_NetOnlineLocal;
    // The profile, colour choices, histories and battle log are not touched, so they keep what
    // they held before.
    local.stats = NetStatsArea();
    local.sourceId = 0;
    local.selection.ResetAll();
}

}  // namespace

bool NetOnlineData_LoadLocal(const uint8_t* data, size_t size, uint64_t sourceId) {
    NetOnlineData& local = g_NetOnlineLocal;
    if (!data) {
        ClearLocal();
        return true;
    }
    std::string problem;
    if (!NetOnlineData_SaveRead(local, data, size, &problem)) {
        Log_Line("online data: the saved record is refused (%s); starting from a cleared one", problem.c_str());
        ClearLocal();
        return false;
    }
    local.sourceId = sourceId;
    NetMatchEntry_Validate(local.selection);
    NetColourChoice_Validate(local);
    // The hook is optional. The loop includes slot 27, the best points of all, and leaves out the
    // random slot 28.
    if (const auto unlock = NetRecord_Services().unlockRewards)
        for (int32_t slot = 0; slot <= kNetSlotAll; ++slot) unlock(slot, local.stats.chara[slot].points);
    return true;
}

bool NetOnlineSave_Load() {
    const std::string disk = DiskPath_Locate(kNetOnlineSavePath, DiskPathUse::Read);
    std::string content;
    if (DiskPath_Kind(disk) != DiskEntryKind::File) {
        NetOnlineData_LoadLocal(nullptr, 0, 0);
        return false;
    }
    if (!DiskFile_ReadWhole(disk, content)) {
        Log_Line("online data: %s could not be read; starting from a cleared record", kNetOnlineSavePath);
        NetOnlineData_LoadLocal(nullptr, 0, 0);
        // Set by hand, because clearing without data reports success.
        g_keepDamaged = true;
        return false;
    }
    const std::vector<uint8_t> image(content.begin(), content.end());
    g_keepDamaged = !NetOnlineData_LoadLocal(image.data(), image.size(), 0);
    if (g_keepDamaged) return false;
    // A file of this game has no store entry date: its own save time names it.
    g_NetOnlineLocal.sourceId = g_NetOnlineLocal.stats.lastSaveTime;
    return true;
}

bool NetOnlineSave_Write() {
    std::vector<uint8_t> image(kNetSaveImageBytes);
    NetOnlineData_SaveWrite(g_NetOnlineLocal, image.data());
    DxFile_MakeDirectories("winsave");
    const std::string disk = DiskPath_Locate(kNetOnlineSavePath, DiskPathUse::Write);
    // If the copy fails, the flag stays set and the next write tries again.
    if (g_keepDamaged && DiskPath_Kind(disk) == DiskEntryKind::File && !DiskFile_KeepCopy(disk, disk + ".bak")) {
        Log_Line("online data: %s could not be kept as a .bak; it is not written over", kNetOnlineSavePath);
        return false;
    }
    if (!DiskFile_WriteWhole(disk, image.data(), image.size())) {
        Log_Line("online data: %s could not be written; the previous file stays", kNetOnlineSavePath);
        return false;
    }
    // Dropped after the new file is in place, so a failed write leaves the protection on.
    g_keepDamaged = false;
    return true;
}
