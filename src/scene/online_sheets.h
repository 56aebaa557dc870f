// The online menus' sheets that drawers below the online menus draw from:
// the replay list, the talk engine and the player card show platform marks
// and points numbers too, but the sheets live in the online resource record,
// which sits above them. The record hands over a getter at start-up; until it
// does (and for a sheet it has not loaded) the sheet is null and those
// drawers draw nothing.
#pragma once
#include <cstdint>

#include "gfx/dx_texture.h"

enum OnlineSheet : int32_t {
    kOnlineSheetPlatformIcons = 0,  // grpdat/Network/new/network_icon01
    kOnlineSheetPointsFont,         // grpdat/System/sys_font02
    kOnlineSheetCount,
};

using OnlineSheetGetter = DxTexHandle (*)(int32_t sheet);
// Null forgets the getter.
void OnlineSheets_SetGetter(OnlineSheetGetter getter);
// The sheet, or null.
DxTexHandle OnlineSheets_Get(int32_t sheet);
