#include "online/res/online_res_shell_hooks.h"

#include "battle/loop/battle_frame_services.h"
#include "battle/records/net_session_state.h"
#include "boot/boot_services.h"
#include "flow/flow_online_services.h"
#include "net/net_room_state.h"
#include "net/net_service.h"
#include "net/online_link.h"
#include "online/res/board_loader.h"
#include "online/res/chat_sounds.h"
#include "online/res/menu_bg_slot.h"
#include "online/res/message_table.h"
#include "online/res/online_res_services.h"
#include "online/res/resource_record.h"
#include "online/res/room_list_setting.h"
#include "online/screens/network_banner.h"
#include "online/ui/caption_slide.h"
#include "online/ui/net_float_cursors.h"
#include "online/ui/net_font.h"
#include "online/ui/net_header_anim.h"
#include "online/ui/net_menu_bg.h"
#include "online/ui/net_menu_bg_switcher.h"
#include "online/ui/net_network_bg.h"
#include "online/ui/net_select_cursor.h"
#include "playercard/customize/customize_scene.h"
#include "replay/list/replay_list_scene.h"
#include "scene/online_sheets.h"
#include "shell/hook_call.h"

namespace {

// The rooms' step of a room battle's leave notice (none: nothing runs).
void (*g_battleLeaveStep)() = nullptr;
// The record's sheets that the drawers below the online menus draw from.
DxTexHandle RecordSheet(int32_t sheet) {
    switch (sheet) {
    case kOnlineSheetPlatformIcons: return g_NetMenuRes.texIconSheet[1];
    case kOnlineSheetPointsFont: return g_NetMenuRes.texSystemFont;
    default: return nullptr;
    }
}

// The banner reads whether the battle is online and whether this machine
// still belongs to a room (the room's state word says it joined). No road
// of the game trains while waiting yet, so the training kinds stay off.
NetModeBannerInputs BannerInputs() {
    NetModeBannerInputs in;
    in.networkBattle = g_NetSession.onlineBattle != 0;
    if (NetService* service = NetLink_Service()) {
        NetRoomState& room = service->Room();
        std::lock_guard lock(room.lock);
        in.roomFlag = room.state >= kNetRoomJoined;
    }
    return in;
}

// The replay list loads and releases the online resources it shows.
ReplayListServices ReplayListEntries() {
    ReplayListServices list;
    list.loadOnlineResources = NetMenuRes_LoadForReplayList;
    list.finishOnlineResources = [] { g_NetMenuRes.PollLoaded(); };
    list.releaseOnlineResources = [](int32_t level) { g_NetMenuRes.Release(level); };
    list.beginItemReset = NetMenu_BeginItemReset;
    list.pollItemReset = [] {
        NetMenu_PollItemReset();
        return int32_t(g_NetItemBoards.Phase() == 1);
    };
    list.finishItemReset = [] { g_NetBoardLoader.Finish(); };
    return list;
}

// The background slots the stage background switcher fills and swaps.
NetMenuBgSlotOps BackgroundSlots() {
    NetMenuBgSlotOps ops;
    ops.updateAll = NetMenuBgSlot_UpdateAll;
    ops.drawAll = NetMenuBgSlot_DrawAll;
    ops.firstReady = NetMenuBgSlot_FirstReady;
    ops.firstFree = NetMenuBgSlot_FirstFree;
    ops.reset = NetMenuBgSlot_Reset;
    ops.show = [](int32_t slot) {
        if (NetMenuBgSlot* s = NetMenuBgSlot_Get(slot)) s->visible = true;
    };
    ops.readFile = NetMenuBgSlot_ReadFile;
    ops.install = NetMenuBgSlot_Install;
    return ops;
}

// What the record's load steps hand the online screens' toolkit.
NetMenuResServices RecordEntries() {
    NetMenuResServices entries;
    entries.resetHeaderAnimation = [] { NetHeaderAnim::Instance().Reset(); };
    entries.resetBackgroundAnimation = [] { NetMenuBg_Reset(); };
    // The shared animation lists the loader arms empty: the caption slide's
    // and the select cursor's, whose activation lets them move.
    entries.rearmPatternUsers = [] {
        NetCaptionSlide_ActivateSet();
        NetSelectCursor_ActivateSets();
    };
    entries.releasePatternUsers = [] {
        NetCaptionSlide_ReleaseSet();
        NetSelectCursor_ReleaseSets();
    };
    // The header bands, the network and the room background and the
    // banner's icons are built over the menu pattern (grpdat/Network/new/network00.pat).
    entries.buildMenuComponents = [](CPaniData* pattern) {
        NetHeaderAnim::Instance().BuildSets(pattern);
        NetNetworkBg_Build(pattern);
        NetMenuBg_Load(pattern);
        NetModeBanner_BuildIcons(pattern);
    };
    entries.releaseMenuComponents = [] {
        NetHeaderAnim::Instance().ReleaseSets();
        NetNetworkBg_Release();
        NetMenuBg_Release();
        NetModeBanner_ReleaseIcons();
    };
    // The floating cursors' shared sets over the cursor-effect pattern.
    entries.bindReplayCursors = [](CPaniData* pattern) {
        NetRankingCursor::BuildSet(pattern);
        NetReplayCursor::BuildSet(pattern);
    };
    entries.releaseReplayCursors = [] {
        NetRankingCursor::ReleaseSet();
        NetReplayCursor::ReleaseSet();
    };
    entries.bindCursorList = NetMemberCursor::ActivateSet;
    entries.releaseCursorList = NetMemberCursor::ReleaseSet;
    entries.loadMenuBackground = [] { NetRandomMenuBg_Build(); };
    entries.releaseMenuBackground = NetRandomMenuBg_Release;
    entries.setRankTagNames = [](const NetRankTagTexts& texts) {
        NetFont_SetRankTagNames(texts.names, texts.further, texts.gap);
    };
    entries.loadRoomListSettings = [] { g_NetRoomListSettings.Load(); };
    entries.releaseRoomListSettings = [] { g_NetRoomListSettings.Clear(); };
    return entries;
}
}  // namespace

void OnlineRes_SetBattleLeaveStep(void (*step)()) { g_battleLeaveStep = step; }

ShellHooks OnlineRes_ShellHooks() {
    ShellHooks hooks;
    hooks.name = "online_res";
    hooks.loadGlobalResources = [] {
        ReplayList_SetServices(ReplayListEntries());
        NetMenuRes_SetServices(RecordEntries());
        OnlineSheets_SetGetter(RecordSheet);
        NetMenuBgSwitcher_SetSlots(BackgroundSlots());
        NetCaptionSlide_SetMaker(NetCaptionSlide_New);
        // Customize loads the system font on its loader and leaves the
        // step-list resources when it goes.
        CustomizeSceneServices customize;
        customize.loadOnlineResources = NetMenuRes_LoadForCustomize;
        customize.finishOnlineResources = [] { g_NetMenuRes.PollLoaded(); };
        customize.leaveOnlineResources = [] { g_NetMenuRes.Release(kNetReleaseSteps); };
        CustomizeScene_SetServices(customize);
        // The rooms' ready-made messages, at the wake-up and in each new
        // language.
        BootServices boot = g_BootServices;
        boot.data.loadNetMenuCsv = NetMessageTable_Reload;
        boot.data.releaseNetMenuCsv = [] { g_NetMessageTable.Reset(); };
        Boot_SetServices(boot);
        // The network-mode banner over the VS screen and the winner demo;
        // the battle's network tail runs a room battle's leave notice over
        // the battle, draws the banner, then carries the card items' reset
        // on.
        NetModeBanner_SetInputSource(BannerInputs);
        FlowOnlineServices flow = FlowOnline_Services();
        flow.bannerFrame = NetModeBanner_Frame;
        FlowOnline_SetServices(flow);
        BtlFrameServices frame = BtlFrame_Services();
        frame.tailDraw = [] {
            Hook_Call(g_battleLeaveStep);
            NetModeBanner_Frame();
            NetMenu_PollItemReset();
        };
        BtlFrame_SetServices(frame);
    };
    hooks.releaseGlobalResources = [] {
        SceneResourceThread_Join(&g_NetMenuRes.loadThread);
        g_NetMenuRes.Release(kNetReleaseAll);
        g_NetBoardLoader.Shutdown();
        // The cards' own pictures go while the device does.
        g_NetItemBoards.ReleaseAll();
        SceneResourceThread_Join(&NetChatSe_Loader());
    };
    return hooks;
}
