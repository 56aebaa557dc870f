// Feeds step 20 a table of arbitrary bytes: the first byte picks which of the
// eighteen tables and six menu-info tables the rest is, the record reads
// every table (the others are missing), and then every cell it holds and
// every text of the three accessors (kinds and indexes past both ends) is
// read. Nothing may read or write out of bounds, and no cell may point
// outside its text.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "online/res/menu_info_tables.h"
#include "online/res/online_csv.h"
#include "online/res/resource_record.h"
#include "platform/os/folders.h"
#include "support/temp_folder.h"

namespace {
constexpr const char* kMenuInfoNames[kNetMenuInfoTableCount] = {
    "battle", "rank_match_setting_menu_info", "rank_match_search_mode_info", "player_match_root_menu_info",
    "player_match_search_menu_info", "player_match_create_menu_info"};

const TempFolder& FuzzGameFolder() {
    static const TempFolder folder("talvorin-online-csv-fuzz");
    static const bool set = [] {
        Os_SetGameFolder(folder.Path().string());
        return true;
    }();
    (void)set;
    return folder;
}

size_t ReadAllTexts(const CNetworkMenuResourceData& record) {
    size_t bytes = 0;
    for (int32_t table = 0; table < kNetCsvTableCount; ++table) {
        const NetCsvTableLayout& layout = kNetCsvTableLayouts[size_t(table)];
        for (int32_t row = -1; row <= layout.rows; ++row)
            for (int32_t column = -1; column <= layout.columns; ++column)
                if (const char* text = record.Text(NetCsvTableId(table), row, column)) bytes += std::strlen(text);
    }
    for (int32_t kind = -2; kind < 18; ++kind)
        for (int32_t index = -2; index < 40; ++index)
            bytes += std::strlen(PlayerMatchCreateMenuInfo_GetText(kind, index)) +
                     std::strlen(PlayerMatchSearchMenuInfo_GetText(kind, index)) +
                     std::strlen(RankMatchSettingMenuInfo_GetText(kind, index)) + std::strlen(BattleTable_GetText(kind));
    for (int32_t table = 0; table < kNetMenuInfoTableCount; ++table)
        for (int32_t row = 0; row < kNetMenuInfoRows; ++row)
            for (const char* text : NetMenuInfo_Row(NetMenuInfoId(table), row).cells)
                if (text) bytes += std::strlen(text);
    return bytes;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const TempFolder& folder = FuzzGameFolder();
    const int32_t which = data[0] % (int32_t(kNetCsvTableCount) + int32_t(kNetMenuInfoTableCount));
    const char* name = which < kNetCsvTableCount ? kNetCsvTableLayouts[size_t(which)].name
                                                 : kMenuInfoNames[which - kNetCsvTableCount];
    const std::filesystem::path file =
        folder.Write(NetCsv_Path(name), std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    static CNetworkMenuResourceData record;
    record.loadSteps = {kNetStepCsvTables};
    record.LoadNow(false, true);
    record.PollLoaded();
    volatile size_t bytes = ReadAllTexts(record);
    (void)bytes;
    std::filesystem::remove(file);
    return 0;
}
