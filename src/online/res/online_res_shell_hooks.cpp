#include "online/res/online_res_shell_hooks.h"

#include "online/res/online_res_services.h"
#include "online/res/resource_record.h"
#include "online/ui/net_font.h"
#include "playercard/customize/customize_scene.h"
#include "replay/list/replay_list_scene.h"
#include "scene/online_sheets.h"

namespace {
// The record's sheets that the drawers below the online menus draw from.
DxTexHandle RecordSheet(int32_t sheet) {
    switch (sheet) {
    case kOnlineSheetPlatformIcons: return g_NetMenuRes.texIconSheet[1];
    case kOnlineSheetPointsFont: return g_NetMenuRes.texSystemFont;
    default: return nullptr;
    }
}

// The replay list loads and releases the online resources it shows.
ReplayListServices ReplayListEntries() {
    ReplayListServices list;
    list.loadOnlineResources = NetMenuRes_LoadForReplayList;
    list.finishOnlineResources = [] { g_NetMenuRes.PollLoaded(); };
    list.releaseOnlineResources = [](int32_t level) { g_NetMenuRes.Release(level); };
    return list;
}

// What the record's load steps hand the online screens' toolkit.
NetMenuResServices RecordEntries() {
    NetMenuResServices entries;
    entries.setRankTagNames = [](const NetRankTagTexts& texts) {
        NetFont_SetRankTagNames(texts.names, texts.further, texts.gap);
    };
    return entries;
}
}  // namespace

ShellHooks OnlineRes_ShellHooks() {
    ShellHooks hooks;
    hooks.name = "online_res";
    hooks.loadGlobalResources = [] {
        ReplayList_SetServices(ReplayListEntries());
        NetMenuRes_SetServices(RecordEntries());
        OnlineSheets_SetGetter(RecordSheet);
        // Customize loads the system font on its loader and leaves the
        // step-list resources when it goes.
        CustomizeSceneServices customize;
        customize.loadOnlineResources = NetMenuRes_LoadForCustomize;
        customize.finishOnlineResources = [] { g_NetMenuRes.PollLoaded(); };
        customize.leaveOnlineResources = [] { g_NetMenuRes.Release(kNetReleaseSteps); };
        CustomizeScene_SetServices(customize);
    };
    hooks.releaseGlobalResources = [] {
        SceneResourceThread_Join(&g_NetMenuRes.loadThread);
        g_NetMenuRes.Release(kNetReleaseAll);
    };
    return hooks;
}
