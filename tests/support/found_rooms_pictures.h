// The stage of the found rooms' picture tests: eight rooms a player-match
// search found, as their owners' settings make them (room 1 with nine
// members and six rules changed, room 5 full), their owners' names, and the
// online resources, fonts, faces and background of a language over the
// staged sample game. Start after StagedScreens_Start, Stop before
// StagedScreens_Stop.
#pragma once
#include <cstdio>
#include <string>

#include "files/lang_path.h"
#include "gfx/bm_font.h"
#include "net/rooms/room_setting.h"
#include "online/res/dot_face.h"
#include "online/res/resource_record.h"
#include "online/res/room_list_setting.h"
#include "online/screens/search/room_search_row.h"
#include "online/ui/net_font.h"
#include "online/ui/net_network_bg.h"
#include "online/ui/net_player_text.h"
#include "scene/online_sheets.h"
#include "shell/settings_file.h"
#include "support/sample_fighters.h"

constexpr int32_t kFoundRooms = 8;
// The room with nine members and six rules changed.
constexpr int32_t kFoundRoomBusy = 1;
constexpr int32_t kFoundRoomFull = 5;
inline const char* const kFoundRoomNames[kFoundRooms] = {"Dusk Court", "Lantern Hall", "%RED%<kg_return>",
                                                         "Night Owls", "Harbour",      "Full House",
                                                         "Iron Gate",  "Seventh"};
inline const char* const kFoundRoomOwners[kFoundRooms] = {"Aster", "Briar",  "Caden",  "Dalia",
                                                          "Emrys", "Fenna", "Garrow", "Hollis"};

// Room n: its owner n + 1, n + 1 members (nine in room 1; room 5 full), a
// few of its rules changed.
inline NetRoomSearchRow FoundRoom(int32_t n) {
    NetRoomSetting setting;
    std::snprintf(setting.name, sizeof setting.name, "%s", kFoundRoomNames[n]);
    setting.owner = NpAccountIdRecord_FromId(uint64_t(n + 1), uint32_t(n % 3));
    const bool busy = n == kFoundRoomBusy;
    const int32_t members = busy ? 9 : n == kFoundRoomFull ? 4 : n % 3 + 1;
    // Room 5 takes four (two seats beside the fighters), the others nine.
    setting.rule0 = n == kFoundRoomFull ? 2 : 7;
    for (int32_t slot = 0; slot < members; ++slot) {
        setting.slotIds[size_t(slot)] = int16_t((n + slot) % 2);
        setting.slots[size_t(slot)].set = 1;
        setting.slots[size_t(slot)].kind = slot % 3;
    }
    setting.rule1 = busy ? 1 : 0;    // private
    setting.rule3 = busy ? 1 : 0;    // rank from: mark 1
    setting.rule7 = busy ? 3 : 0;    // 3 rounds
    setting.rule10 = busy ? 7 : 4;   // input delay: 7 frames
    setting.rule14 = busy ? 1 : 2;   // stage music
    setting.rule13 = busy ? 1 : 2;   // stage: random
    setting.roomId = 1767225600 + uint64_t(n) * 3600;
    NetRoomSearchRow row;
    NetRoomSearchRow_FromSetting(row, n, setting);
    row.status = {1, 0, n % 5 + 1, false};
    row.pingMs = 40 + 12 * n;
    return row;
}

inline std::string FoundRoomOwnerOf(uint64_t id) { return id >= 1 && id <= kFoundRooms ? kFoundRoomOwners[id - 1] : ""; }

inline DxTexHandle FoundRoomsSheet(int32_t sheet) {
    switch (sheet) {
    case kOnlineSheetPlatformIcons: return g_NetMenuRes.texIconSheet[1];
    case kOnlineSheetPointsFont: return g_NetMenuRes.texSystemFont;
    default: return nullptr;
    }
}

// The sample fighters, the icon sheets and the owners' names for the rows.
inline void FoundRoomsPictures_Start() {
    SampleFighters_UseTable();
    OnlineSheets_SetGetter(FoundRoomsSheet);
    NetMenu_SetPersonaLookup(FoundRoomOwnerOf);
}

// The language's folder, fonts, online tables and pictures, as the online
// menus have them after a language change; false when a table or the
// background could not be had.
inline bool FoundRoomsPictures_UseLanguage(int32_t language) {
    g_DisplaySettings.Language = language;
    LangPath_SelectLanguage(language);
    BMFont_LoadLanguageSet(language);
    NetFont_ResetState();
    NetNetworkBg_Release();
    NetDotFace_ReleaseAll(g_NetMenuRes);
    g_NetMenuRes.Release(kNetReleaseAll);
    g_NetMenuRes.loadSteps = {kNetStepNetworkIcon,    kNetStepIconSheet0,     kNetStepIconSheet0 + 1,
                              kNetStepIconSheet0 + 2, kNetStepIconSheet0 + 3, kNetStepFpsLevel,
                              kNetStepSystemFont,     kNetStepMenuPattern,    kNetStepCursorPattern,
                              kNetStepCsvTables};
    g_NetMenuRes.LoadNow(true, true);
    g_NetMenuRes.PollLoaded();
    if (!g_NetRoomListSettings.Load()) return false;
    NetDotFace_LoadAll(g_NetMenuRes);
    return NetNetworkBg_Build(&g_NetMenuRes.patMenu.data);
}

// Everything Start and UseLanguage set, released; the language back to
// `language`.
inline void FoundRoomsPictures_Stop(int32_t language) {
    g_DisplaySettings.Language = language;
    LangPath_SelectLanguage(language);
    NetMenu_SetPersonaLookup(nullptr);
    OnlineSheets_SetGetter(nullptr);
    NetNetworkBg_Release();
    NetDotFace_ReleaseAll(g_NetMenuRes);
    g_NetRoomListSettings.Clear();
    g_NetMenuRes.Release(kNetReleaseAll);
    NetFont_ResetState();
}
