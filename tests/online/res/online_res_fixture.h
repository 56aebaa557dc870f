// The online resource record's tests: a fixture pack built at test time
// (every CSV table with cells "T<row>_<column>", 1 x 1 pictures for every
// texture, a one-frame pattern file per pattern slot) on a recording device,
// and fakes of the online screens' entries that write down what they are
// asked, in order.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "battle/records/chara_table.h"
#include "files/file_test_support.h"
#include "gfx/dx_device.h"
#include "online/res/menu_info_tables.h"
#include "online/res/online_csv.h"
#include "online/res/online_res_services.h"
#include "online/res/resource_record.h"
#include "online_cells.h"
#include "platform/gpu/gpu_objects.h"
#include "platform/gpu/recording_backend.h"
#include "sprite/pat_writer.h"
#include "sprite/sprite_fixture.h"
#include "support/gl_picture.h"

// What the fakes of the online screens saw.
struct OnlineResFakes {
    std::vector<std::string> calls;
    // The pattern data each binding was handed, as the record it held then.
    std::map<std::string, const PAniDataRecord*> bound;
    std::vector<std::string> rankTagNames;
    std::string furtherName;
    int32_t rankTagGap = -1;
    int32_t headerState = 0;
    int32_t backgroundState = 0;
};
inline OnlineResFakes g_onlineResFakes;

inline NetMenuResServices OnlineResFakeServices() {
    NetMenuResServices s;
    s.resetHeaderAnimation = [] { g_onlineResFakes.headerState = 0; };
    s.resetBackgroundAnimation = [] { g_onlineResFakes.backgroundState = 0; };
    s.rearmPatternUsers = [] { g_onlineResFakes.calls.push_back("rearm users"); };
    s.releasePatternUsers = [] { g_onlineResFakes.calls.push_back("release users"); };
    s.resetRoomEffects = [] { g_onlineResFakes.calls.push_back("reset room effects"); };
    s.releaseRoomEffects = [] { g_onlineResFakes.calls.push_back("release room effects"); };
#define ONLINE_RES_FAKE_BIND(entry, name)                                                  \
    s.entry = [](CPaniData* pattern) {                                                     \
        g_onlineResFakes.calls.push_back(pattern ? "bind " name : "forget " name);         \
        g_onlineResFakes.bound[name] = pattern ? pattern->record.get() : nullptr;          \
    }
#define ONLINE_RES_FAKE_RELEASE(entry, name)                  \
    s.entry = [] {                                            \
        g_onlineResFakes.calls.push_back("release " name);    \
        g_onlineResFakes.bound.erase(name);                   \
    }
    ONLINE_RES_FAKE_BIND(publishMenuPattern, "menu pattern");
    ONLINE_RES_FAKE_BIND(buildMenuComponents, "menu components");
    ONLINE_RES_FAKE_RELEASE(releaseMenuComponents, "menu components");
    ONLINE_RES_FAKE_BIND(bindReplayHeader, "replay header");
    ONLINE_RES_FAKE_RELEASE(releaseReplayHeader, "replay header");
    ONLINE_RES_FAKE_BIND(bindReplayCursors, "replay cursors");
    ONLINE_RES_FAKE_RELEASE(releaseReplayCursors, "replay cursors");
    ONLINE_RES_FAKE_BIND(bindCursorList, "cursor list");
    ONLINE_RES_FAKE_RELEASE(releaseCursorList, "cursor list");
    ONLINE_RES_FAKE_BIND(bindSearchWindow, "search window");
    ONLINE_RES_FAKE_RELEASE(releaseSearchWindow, "search window");
#undef ONLINE_RES_FAKE_BIND
#undef ONLINE_RES_FAKE_RELEASE
    s.setRankTagNames = [](const NetRankTagTexts& texts) {
        auto& fakes = g_onlineResFakes;
        fakes.rankTagNames.clear();
        for (const char* name : texts.names) fakes.rankTagNames.push_back(name ? name : "(null)");
        fakes.furtherName = texts.further ? texts.further : "(null)";
        fakes.rankTagGap = texts.gap;
    };
    return s;
}

// Rows of cells "T<row>_<column>", each row ended by CR LF.
inline std::string MarkedTable(int32_t rows, int32_t cells) {
    std::string text;
    for (int32_t row = 0; row < rows; ++row) {
        for (int32_t cell = 0; cell < cells; ++cell) {
            if (cell) text += ',';
            text.append("T").append(std::to_string(row)).append("_").append(std::to_string(cell));
        }
        text += "\r\n";
    }
    return text;
}

// A pattern file with one 1 x 1 page and one part, and a pattern of that
// part under each name.
inline std::string OneQuadPatterns(const std::vector<std::string>& names) {
    PatFileDesc desc;
    PatPageDesc page;
    page.name = "page";
    page.width = page.height = 1;
    page.bgra = {0x99, 0x66, 0x33, 0xFF};
    desc.pages.push_back(page);
    PatPartDesc part;
    part.number = 0;
    part.part.width = part.part.height = 1;
    desc.parts.push_back(part);
    for (const std::string& name : names) {
        PatPatternDesc pattern;
        pattern.number = int32_t(desc.patterns.size());
        pattern.name = name;
        PAniPartRef ref;
        ref.partNumber = 0;
        pattern.refs.push_back({0, ref});
        desc.patterns.push_back(pattern);
    }
    const std::vector<uint8_t> bytes = PatFile_Write(desc);
    return {bytes.begin(), bytes.end()};
}

// A pattern file with one 1 x 1 page, one part and one pattern named after
// the file.
inline std::string OneFramePattern(const char* name) { return OneQuadPatterns({name}); }

// The whole fixture pack; the caller may drop or replace files before it is built.
inline std::map<std::string, std::string> OnlineResFixtureFiles() {
    std::map<std::string, std::string> files;
    for (const NetCsvTableLayout& layout : kNetCsvTableLayouts) {
        // Four rows more than are read, so a test sees where reading stops.
        const int32_t rows = std::string(layout.name) == "ranking" ? 117 : layout.rows + 4;
        files[NetCsv_Path(layout.name)] = MarkedTable(rows, 16);
    }
    // A quoted cell holding a comma and a line break, then an empty cell.
    std::string& setting = files[NetCsv_Path("rank_match_setting_menu")];
    const std::string row5 = "T5_0,T5_1";
    setting.replace(setting.find(row5), row5.size(), "T5_0,\"a,b\r\nc\",,T5_3");
    for (const char* name : {"battle", "rank_match_setting_menu_info", "rank_match_search_mode_info",
                             "player_match_root_menu_info", "player_match_search_menu_info",
                             "player_match_create_menu_info"})
        files[NetCsv_Path(name)] = MarkedTable(32, 32);
    files["grpdat/Network/csv/ver.csv"] = "7\r\n";
    const std::vector<uint8_t> pixel = SolidPng(1, 1);
    const std::string png(pixel.begin(), pixel.end());
    for (const char* name : {"grpdat/Network/network_icon00", "grpdat/Network/new/network_icon00",
                             "grpdat/Network/new/network_icon01", "grpdat/Network/new/network_icon02",
                             "grpdat/Network/new/network_icon03", "grpdat/Network/new/network_list00",
                             "grpdat/Network/network_stage_sam00", "grpdat/Network/room_chip/room00",
                             "grpdat/Network/room_chip/room01", "grpdat/Network/room_chip/room02",
                             "grpdat/Network/network_table00", "grpdat/Network/new/room_icon00",
                             "grpdat/System/sys_font02", "grpdat/Network/new/network_icon_fpslevel_steam"})
        files[std::string(name) + ".png"] = png;
    // Id 70 has a picture but no slot.
    for (const char* id : {"000", "001", "003", "070"}) files["grpdat/Network/chr_illust/network_chr" + std::string(id) + ".png"] = png;
    for (int32_t n = 0; n < kNetProfileCharas; ++n) {
        char name[64];
        std::snprintf(name, sizeof name, "grpdat/Network/new/prof_chr/prof_chr%03d.png", n);
        files[name] = png;
    }
    for (const char* name : {"grpdat/Network/new/network00", "grpdat/Network/new/replay00", "grpdat/System/cursor_ef00",
                             "grpdat/Network/new/network_win00"})
        files[std::string(name) + ".pat"] = OneFramePattern(name);
    return files;
}

class OnlineResTest : public FileLayerTest {
protected:
    void SetUp() override {
        Gpu_SetBackend(&gpu);
        StartTestDevice(1280, 720);
        FileLayerTest::SetUp();
        g_onlineResFakes = OnlineResFakes{};
        NetMenuRes_SetServices(OnlineResFakeServices());
        savedOrder = g_BtlCharaTable.order;
        g_BtlCharaTable.order = {0, 1, 3};
    }
    void TearDown() override {
        record.Init();
        NetMenuInfo_ClearAll();
        g_BtlCharaTable.order = savedOrder;
        NetMenuRes_SetServices(NetMenuResServices{});
        FileLayerTest::TearDown();
        StopTestDevice();
        Gpu_SetBackend(nullptr);
    }

    void BuildFixture(const std::map<std::string, std::string>& files) {
        BuildAndRegisterPack({files.begin(), files.end()});
    }
    // The steps run on this thread and handed over, as a worker's caller
    // would after its join.
    void LoadNow(std::vector<int32_t> steps, bool releaseFirst = true) {
        record.loadSteps = std::move(steps);
        record.LoadNow(true, releaseFirst);
        record.PollLoaded();
    }
    std::string Cell(NetCsvTableId table, int32_t row, int32_t column = 0) const {
        const char* text = record.Text(table, row, column);
        return text ? text : "(null)";
    }
    size_t ReadEveryCell() const { return ReadEveryOnlineCell(record); }
    static int32_t LiveTextures() { return GpuTexture_LiveCount(); }

    GpuRecordingBackend gpu;
    CNetworkMenuResourceData record;
    std::vector<int32_t> savedOrder;
};
