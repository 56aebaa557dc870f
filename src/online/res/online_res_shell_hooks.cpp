#include "online/res/online_res_shell_hooks.h"

#include "online/res/resource_record.h"
#include "replay/list/replay_list_scene.h"

ShellHooks OnlineRes_ShellHooks() {
    ShellHooks hooks;
    hooks.name = "online_res";
    hooks.loadGlobalResources = [] {
        ReplayListServices list;
        list.loadOnlineResources = NetMenuRes_LoadForReplayList;
        list.finishOnlineResources = [] { g_NetMenuRes.PollLoaded(); };
        list.releaseOnlineResources = [](int32_t level) { g_NetMenuRes.Release(level); };
        ReplayList_SetServices(list);
    };
    hooks.releaseGlobalResources = [] {
        SceneResourceThread_Join(&g_NetMenuRes.loadThread);
        g_NetMenuRes.Release(kNetReleaseAll);
    };
    return hooks;
}
