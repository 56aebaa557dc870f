/*
 * Forwards sheet requests to one registered getter, checking the number first.
 */
#include "scene/online_sheets.h"

namespace {
OnlineSheetGetter g_getter = nullptr;
}

void OnlineSheets_SetGetter(OnlineSheetGetter getter) { g_getter = getter; }

DxTexHandle OnlineSheets_Get(int32_t sheet) {
    return g_getter && sheet >= 0 && sheet < kOnlineSheetCount ? g_getter(sheet) : nullptr;
}
