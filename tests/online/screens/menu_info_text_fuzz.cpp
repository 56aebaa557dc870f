// Feeds the menu-info text source a table of arbitrary bytes and an
// arbitrary kind, row and entry: the first byte picks which of the seven
// tables it reads (the top menu's and the six menu-info tables; the others
// are missing), the next twelve are the kind, row and entry (little-endian),
// the rest is the table. After the record's load, the text, the description
// and the has-text test are read for that kind, row and entry and for every
// kind and row around the tables' ends with entries at both ends of a block.
// Nothing may read out of bounds, and every text must end inside its table.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "online/res/menu_info_tables.h"
#include "online/res/online_csv.h"
#include "online/res/resource_record.h"
#include "online/screens/menu_info_text.h"
#include "platform/os/folders.h"
#include "support/temp_folder.h"

namespace {
constexpr const char* kTables[] = {"root_menu_info",
                                   "battle",
                                   "rank_match_setting_menu_info",
                                   "rank_match_search_mode_info",
                                   "player_match_root_menu_info",
                                   "player_match_search_menu_info",
                                   "player_match_create_menu_info"};
constexpr size_t kTableCount = sizeof kTables / sizeof kTables[0];

const TempFolder& FuzzGameFolder() {
    static const TempFolder folder("talvorin-menu-info-fuzz");
    static const bool set = [] {
        Os_SetGameFolder(folder.Path().string());
        return true;
    }();
    (void)set;
    return folder;
}

int32_t ReadInt(const uint8_t* bytes) {
    return int32_t(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24);
}

size_t Lengths(int32_t kind, int32_t row, int32_t entry) {
    NetMenuInfoText source;
    source.SetKind(kind);
    size_t bytes = source.HasText(row);
    if (const char* text = source.Get(row, entry)) bytes += std::strlen(text);
    if (const char* line = source.GetLine(row, entry)) bytes += std::strlen(line);
    return bytes;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 13) return 0;
    const TempFolder& folder = FuzzGameFolder();
    const char* name = kTables[data[0] % kTableCount];
    const int32_t kind = ReadInt(data + 1), row = ReadInt(data + 5), entry = ReadInt(data + 9);
    const std::filesystem::path file =
        folder.Write(NetCsv_Path(name), std::string_view(reinterpret_cast<const char*>(data + 13), size - 13));
    g_NetMenuRes.loadSteps = {kNetStepCsvTables};
    g_NetMenuRes.LoadNow(false, true);
    g_NetMenuRes.PollLoaded();
    size_t bytes = Lengths(kind, row, entry);
    const int32_t entries[] = {INT32_MIN, -2, -1, 0, 1, 30, 31, 32, INT32_MAX};
    for (int32_t k = -1; k <= kNetInfoKindCount; ++k)
        for (int32_t r = -1; r <= kNetMenuInfoRows; ++r)
            for (int32_t e : entries) bytes += Lengths(k, r, e);
    volatile size_t sink = bytes;
    (void)sink;
    g_NetMenuRes.Release(kNetReleaseAll);
    NetMenuInfo_ClearAll();
    std::filesystem::remove(file);
    return 0;
}
