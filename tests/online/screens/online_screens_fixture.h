// The online screens' tests: the online text tests' device and fonts
// (../ui/net_text_fixture.h), the default draw list, and the online resource
// record loaded from small files written to the game folder: the menu-info
// tables, a list sheet and a menu pattern whose frames are one 8 x 8 square
// each ("network_info_3line", "network_playerinfo000").
#pragma once
#include "../ui/net_text_fixture.h"

#include <map>
#include <string>
#include <vector>

#include "online/res/menu_info_tables.h"
#include "online/res/online_csv.h"
#include "online/res/resource_record.h"
#include "sprite/pat_writer.h"
#include "support/queued_pieces.h"

// Cells "T<row>_0" to "T<row>_31" of one row.
inline std::string ScreensMarkedRow(int32_t row) {
    std::string text;
    for (int32_t cell = 0; cell < 32; ++cell)
        text.append(cell ? "," : "").append("T").append(std::to_string(row)).append("_").append(std::to_string(cell));
    return text;
}

// 32 marked rows, each ended by CR LF, but for the rows given, which hold
// the text given instead.
inline std::string ScreensTable(const std::map<int32_t, std::string>& replaced = {}) {
    std::string text;
    for (int32_t row = 0; row < 32; ++row) {
        const auto found = replaced.find(row);
        text += (found != replaced.end() ? found->second : ScreensMarkedRow(row)) + "\r\n";
    }
    return text;
}

// A pattern file whose named patterns each show one 8 x 8 part at the
// pattern's origin.
inline std::vector<uint8_t> ScreensPatternFile(const std::vector<std::string>& names) {
    PatFileDesc desc;
    PatPageDesc page;
    page.name = "page";
    page.width = page.height = 8;
    page.bgra.assign(8 * 8 * 4, 0xFF);
    desc.pages.push_back(page);
    PatPartDesc part;
    part.part.width = part.part.height = 8;
    desc.parts.push_back(part);
    for (size_t n = 0; n < names.size(); ++n) {
        PatPatternDesc pattern;
        pattern.number = int32_t(n);
        pattern.name = names[n];
        PAniPartRef ref;
        ref.partNumber = 0;
        pattern.refs.push_back({0, ref});
        desc.patterns.push_back(pattern);
    }
    return PatFile_Write(desc);
}

class OnlineScreensTest : public NetTextTest {
protected:
    void SetUp() override {
        NetTextTest::SetUp();
        DrawList_InitDefault();
    }
    void TearDown() override {
        g_NetMenuRes.Release(kNetReleaseAll);
        NetMenuInfo_ClearAll();
        DrawList_FreeDefault();
        NetTextTest::TearDown();
    }

    // Writes the six menu-info tables (every one marked unless given), the
    // list sheet and the menu pattern, and loads them into the record.
    void LoadRecord(const std::map<std::string, std::string>& tables = {}) {
        std::map<std::string, std::string> files;
        files["root_menu_info"] = "R0\r\nR1\r\nR2\r\nR3\r\nR4\r\nR5\r\nR6\r\nR7\r\nR8\r\n";
        for (const char* name : {"battle", "rank_match_setting_menu_info", "rank_match_search_mode_info",
                                 "player_match_root_menu_info", "player_match_search_menu_info",
                                 "player_match_create_menu_info"})
            files[name] = ScreensTable();
        for (const auto& [name, text] : tables) files[name] = text;
        for (const auto& [name, text] : files)
            folder.Write(NetCsv_Path(name.c_str()), std::vector<uint8_t>(text.begin(), text.end()));
        folder.WritePng("grpdat/Network/new/network_list00.png", 256, 256);
        folder.Write("grpdat/Network/new/network00.pat", ScreensPatternFile({"network_info_3line", "network_playerinfo000"}));
        g_NetMenuRes.loadSteps = {kNetStepListSheet, kNetStepMenuPattern, kNetStepCsvTables};
        g_NetMenuRes.LoadNow(false, true);
        g_NetMenuRes.PollLoaded();
    }

    // What the default list holds on a layer, and forgets the list.
    static std::vector<QueuedPiece> TakeLayer(int32_t layer) {
        std::vector<QueuedPiece> on;
        for (const QueuedPiece& piece : QueuedPieces())
            if (piece.layer == layer) on.push_back(piece);
        return on;
    }
    static void ForgetDefault() { DrawList_Reset(nullptr); }
};
