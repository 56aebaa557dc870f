// Feeds the card's table readers whatever a broken data file could hold: the
// first byte picks the table (the four picture tables, the plate list, the
// title plates' two files, the info items), the rest is the file. Whatever
// is read, a table stays sorted within its 256 rows and finds every id it
// holds; every value format the info items keep fits its kind, and every
// row text formats and ends within its buffer.
#include <stdlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "files/disk_path.h"
#include "files/dx_file.h"
#include "platform/os/folders.h"
#include "playercard/card/board_tables.h"
#include "playercard/card/info_rows.h"
#include "playercard/card/player_board.h"

namespace {
std::filesystem::path g_folder;

void Check(bool ok) {
    if (!ok) std::abort();
}

void WriteFile(const std::string& path, const uint8_t* bytes, size_t size) {
    const std::filesystem::path file = g_folder / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(bytes), std::streamsize(size));
    DiskPath_ForgetListings();
}

void CheckTable(int32_t kind) {
    const PlayerBoardTable& table = *PlayerBoardTable_Get(kind);
    Check(table.count >= 0 && table.count <= kBoardTableRows);
    for (int32_t i = 0; i < table.count; ++i) {
        if (i > 0) Check(table.rows[size_t(i - 1)].id <= table.rows[size_t(i)].id);
        const int32_t found = PlayerBoardTable_FindIndex(table, table.rows[size_t(i)].id);
        Check(found >= 0 && table.rows[size_t(found)].id == table.rows[size_t(i)].id);
    }
}

void CheckInfoItems(const uint8_t* data, size_t size) {
    for (int32_t kind = 0; kind < PlayerInfoItems_Count(); ++kind)
        if (const char* format = PlayerInfoItem_Format(kind)) Check(PlayerInfoFormat_Fits(kind, format));
    int32_t values[2] = {};
    std::memcpy(values, data, std::min(size, sizeof values));
    for (int32_t kind = -1; kind <= kPlayerInfoKinds; ++kind)
        for (bool valueMode : {false, true}) {
            char text[kBoardRowTextBytes];
            std::memset(text, 'x', sizeof text);
            text[sizeof text - 1] = '\0';
            PlayerBoard_FormatInfoRow(kind, valueMode, values[0], values[1], "title", text, sizeof text);
            Check(std::memchr(text, 0, sizeof text) != nullptr);
        }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string folder = (std::filesystem::temp_directory_path() / "talvorin-card-tables-fuzz-XXXXXX").string();
    if (!mkdtemp(folder.data())) std::abort();
    g_folder = folder;
    Os_SetGameFolder(folder);
    for (int slot = 0; slot < kDxFileSearchSlots; ++slot) DxFile_SetSearchPath(slot, "");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (g_folder.empty()) LLVMFuzzerInitialize(nullptr, nullptr);
    if (size < 1) return 0;
    const uint8_t pick = data[0] % 8;
    const uint8_t* body = data + 1;
    const size_t bodySize = size - 1;
    if (pick < kBoardTableTitlePlate) {
        WriteFile(PlayerBoardTable_Path(pick), body, bodySize);
        PlayerBoardTable_Load(pick);
        CheckTable(pick);
    } else if (pick < 7) {
        // The same bytes as the first file or as the title list beside a
        // small first file.
        static const uint8_t kPlates[] = {'1', '\r', '\n', '2', '\r', '\n'};
        WriteFile(PlayerBoardTable_Path(kBoardTableTitlePlate), pick == 5 ? body : kPlates, pick == 5 ? bodySize : sizeof kPlates);
        WriteFile("System/str_jp/TitleList.csv", body, bodySize);
        PlayerBoardTable_LoadTitlePlates();
        CheckTable(kBoardTableTitlePlate);
    } else {
        WriteFile(kPlayerInfoItemsPath, body, bodySize);
        PlayerInfoItems_Load();
        CheckInfoItems(body, bodySize);
    }
    PlayerBoardTables_ReleaseAll();
    PlayerInfoItems_Release();
    return 0;
}
