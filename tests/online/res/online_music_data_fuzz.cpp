// Feeds the online menus' music list and battle-activity table arbitrary
// bytes: the first byte picks the file ("grpdat/CSel/bgmselect.txt" or
// "battle_activity.csv") and its code page, and the rest is the file. Every
// name of the list and every text of the table is read afterwards. Nothing
// may read or write out of bounds, a list name stays within 255 bytes and
// every activity text ends inside its field.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "files/code_page.h"
#include "online/res/battle_activity.h"
#include "online/res/music_list.h"
#include "platform/os/folders.h"
#include "shell/settings_file.h"
#include "support/temp_folder.h"

namespace {
const TempFolder& FuzzGameFolder() {
    static const TempFolder folder("talvorin-music-data-fuzz");
    static const bool set = [] {
        Os_SetGameFolder(folder.Path().string());
        return true;
    }();
    (void)set;
    return folder;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const TempFolder& folder = FuzzGameFolder();
    const bool list = (data[0] & 1) == 0;
    const std::string path = list ? std::string(kMusicSelectPath) : std::string(kNetBattleActivityFile);
    const std::filesystem::path file =
        folder.Write(path, std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    size_t bytes = 0;
    if (list) {
        NetBgmList_Invalidate();
        NetBgmList_Build();
        for (const NetBgmListEntry& entry : g_NetBgmList.entries) {
            if (entry.name.size() > kMusicSelectNameMax) std::abort();
            bytes += entry.name.size() + size_t(entry.number & 1);
        }
    } else {
        g_DisplaySettings.Language = data[0] & 0x80 ? CodePage_English : CodePage_Japanese;
        static NetBattleActivityTable table;
        NetBattleActivity_Load(table);
        for (const NetBattleActivityEntry& entry : table)
            for (const char* text : {entry.name, entry.text, entry.altText}) {
                const size_t length = strnlen(text, kNetBattleActivityTextBytes);
                if (length >= kNetBattleActivityTextBytes) std::abort();
                bytes += length;
            }
    }
    // Kept, so the reads are not optimised away.
    volatile size_t kept = bytes;
    (void)kept;
    std::filesystem::remove(file);
    return 0;
}
