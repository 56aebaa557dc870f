// Feeds a found room's setting, as its owner's machine sends it (the wire
// form of net/rooms/room_setting.h), through the room's list row and the
// room info window: the row and the window's record are filled from it, the
// window opens and draws every page, and the row panel draws the row. Then
// the row goes through the list of found rooms as the room list hands it
// over (the room row table), and the pad turns the info window's pages
// round once while the list draws each. Every
// rule value, member character and name byte is the sender's word. Nothing
// may read or write out of bounds, the counts must stay in their ranges and
// every text must end inside its buffer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "gfx/draw_list.h"
#include "net/rooms/room_setting.h"
#include "online/res/room_list_setting.h"
#include "online/dialogs/search_result_relay.h"
#include "online/screens/player_match/search_result_list.h"
#include "online/screens/search/room_info_window.h"
#include "online/screens/search/room_row_panel.h"
#include "online/screens/search/room_search_row.h"
#include "platform/os/folders.h"
#include "support/menu_pads.h"
#include "support/temp_folder.h"

namespace {
// The room-list setting texts the window labels its lines with, a few
// values each, and the default draw list the drawers queue into.
void SetUpOnce() {
    static const TempFolder folder("talvorin-room-info-fuzz");
    static const bool done = [] {
        Os_SetGameFolder(folder.Path().string());
        std::string texts;
        for (int32_t group = 0; group < kNetRoomListSettingRows; ++group) texts += "Label,a,b,c,d\r\n";
        folder.Write(kNetRoomListSettingFile, texts);
        g_NetRoomListSettings.Load();
        DrawList_InitDefault();
        return true;
    }();
    (void)done;
}

void Check(bool holds) {
    if (!holds) std::abort();
}

bool Ends(const char* text, size_t room) { return std::memchr(text, '\0', room) != nullptr; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetUpOnce();
    NetRoomSetting setting;
    if (!setting.Decode(data, size)) return 0;
    NetRoomSearchRow row;
    NetRoomSearchRow_FromSetting(row, 0, setting);
    Check(Ends(row.name, sizeof row.name));
    Check(row.members >= 0 && row.members <= kRoomSlots);
    NetRoomInfoRecord record;
    NetRoomSearchRow_FillInfo(row, record);
    Check(record.Complete() && Ends(record.name, sizeof record.name));
    const int32_t listed = NetRoomInfo_ListedLines(record);
    const int32_t pages = NetRoomInfoWindow::PageCount(record);
    Check(listed >= 1 && listed <= kNetRoomInfoLines);
    Check(pages >= 1 && pages * kNetRoomInfoLinesPerPage >= listed && (pages - 1) * kNetRoomInfoLinesPerPage < listed);
    size_t bytes = 0;
    for (int32_t line = -1; line <= kNetRoomInfoLines; ++line)
        bytes += std::strlen(NetRoomInfo_LineLabel(line)) +
                 std::strlen(NetRoomInfo_LineValueText(line, NetRoomInfo_LineValue(record, line)));

    NetRoomInfoWindow window;
    window.Open();
    window.RequestOpen();
    for (int32_t frame = 0; frame < 12; ++frame) window.Update(record);
    for (int32_t page = 0; page < pages; ++page) {
        window.pageCursor.SetRow(page);
        window.Draw(record);
        char text[kNetRoomTextBytes];
        window.PageText(record, text, sizeof text);
        bytes += std::strlen(text);
        DrawList_Reset(nullptr);
    }
    NetRoomRowPanel panel;
    panel.Draw(375, 142, 0, 0, NetRoomSearchRow_Values(row), true);
    DrawList_Reset(nullptr);

    g_NetRoomRowTable.Clear();
    g_NetRoomRowTable.Append(row);
    {
        MenuPads pads;
        CPlayerMatchSearchResultProcess list;
        list.Open(nullptr, nullptr);
        for (int32_t frame = 0; frame < 60 && list.visual.info.state != kNetRoomInfoOpen; ++frame) list.Update();
        Check(list.state == kPmResultInput && list.rowCount == 1 && list.visual.info.state == kNetRoomInfoOpen);
        for (int32_t turn = 0; turn <= pages; ++turn) {
            Check(list.visual.info.Page() == turn % pages);
            list.Draw();
            DrawList_Reset(nullptr);
            constexpr int32_t kRight = 6;
            pads.Set({}, kRight);
            list.Update();
            pads.Set({});
            list.Update();
        }
    }
    g_PlayerMatchSearchResultSwitch.Close();
    g_NetRoomRowTable.Clear();
    volatile size_t sink = bytes;
    (void)sink;
    return 0;
}
