#include "online/rooms/rooms_shell_hooks.h"

#include "online/rooms/training_road.h"
#include "training/training_menu.h"

#include "battle/records/net_session_state.h"
#include "gfx/draw_list.h"
#include "input/input_services.h"
#include "input/pad_state.h"
#include "net/dialog/net_common_dialog.h"
#include "net/matchmaking/online_room.h"
#include "online/dialogs/menu_input.h"
#include "online/rooms/chara_select_sync.h"
#include "online/rooms/command_line_room.h"
#include "online/rooms/lobby_session.h"
#include "online/rooms/overlay_menu.h"
#include "online/rooms/player_match_root_process.h"
#include "online/rooms/room_wait_caption.h"
#include "sound/sound_effect_manager.h"

namespace {

// The menu's open buttons on the pad.
constexpr int32_t kOverlayButtons[2] = {8, 9};

// The online menus' pad at input level 0.
NetOverlayPad OverlayPad() {
    PadState view;
    PadState_GetPad(view, NetMenuInput_OwnerPad(), 0);
    NetOverlayPad pad;
    if (!view.source) return pad;
    for (int32_t b = 0; b < 2; ++b) {
        pad.pressed[b] = (view.buttons[kOverlayButtons[b]] & kPadPressed) != 0;
        pad.held[b] = (view.buttons[kOverlayButtons[b]] & kPadHeld) != 0;
    }
    pad.direction = view.dir.dir;
    return pad;
}

// A ring of `edge` pixels round a w x h box, so that the gauge's rectangles
// never overlap (one layer's rectangles need not draw in the order queued).
void Ring(DxDrawList* list, int32_t x, int32_t y, int32_t w, int32_t h, int32_t edge, uint32_t colour) {
    DrawList_AddSolidRect(list, x, y, w, edge, colour, kOverlayGaugeLayer, 1);
    DrawList_AddSolidRect(list, x, y + h - edge, w, edge, colour, kOverlayGaugeLayer, 1);
    DrawList_AddSolidRect(list, x, y + edge, edge, h - 2 * edge, colour, kOverlayGaugeLayer, 1);
    DrawList_AddSolidRect(list, x + w - edge, y + edge, edge, h - 2 * edge, colour, kOverlayGaugeLayer, 1);
}

// The hold gauge: a white frame of 108 x 14 at (586, 154), the black band
// inside it and the white bar of the hold's share of 100.
void DrawGauge(int32_t held, int32_t total, uint32_t alpha) {
    DxDrawList* list = DrawList_Default();
    const uint32_t white = alpha << 24 | 0xFFFFFFu, black = alpha << 24;
    const int32_t bar = held * 100 / total;
    Ring(list, 586, 154, 108, 14, 2, white);
    Ring(list, 588, 156, 104, 10, 2, black);
    DrawList_AddSolidRect(list, 590, 158, bar, 6, white, kOverlayGaugeLayer, 1);
    DrawList_AddSolidRect(list, 590 + bar, 158, 100 - bar, 6, black, kOverlayGaugeLayer, 1);
}

// The room's menu over the battle, as the room's lobby session has it.
void InstallOverlayMenu() {
    NetOverlayMenuServices services;
    services.pad = OverlayPad;
    services.inputBlocked = [] {
        const NetLobbyState* lobby = NetLobby_Default();
        return lobby && lobby->MatchSubState() != kLobbySubNone;
    };
    services.windowsOpen = NetCommonDlg_IsOpen;
    services.isHost = [] {
        const NetLobbyState* lobby = NetLobby_Default();
        return lobby && lobby->IsHost();
    };
    services.inQueue = [](uint64_t account) {
        const NetLobbyState* lobby = NetLobby_Default();
        if (!lobby) return false;
        const NetRoomBattleRecord order = lobby->PlayOrder();
        for (int32_t at = 0; at < order.queueLength && at < kRoomQueuePositions; ++at)
            if (order.queue[at] >= 0 && lobby->Profile(order.queue[at]).accountId == account) return true;
        return false;
    };
    services.linkLoss = [] {
        const NetLobbyState* lobby = NetLobby_Default();
        return lobby ? lobby->LinkLossReason() : 0;
    };
    services.setLinkLoss = [](int32_t reason) {
        if (NetLobbyState* lobby = NetLobby_Default()) lobby->LeaveByMenu(reason);
    };
    // A member training while it waits shares START with training's own
    // menu: the room's menu then wants a side held with it, never opens
    // over training's menu, and its leave goes back into the room.
    services.trainingWait = [] { return NetTrainingRoad_Kind() == kTrainingRoadRoom; };
    services.pauseMenuOpen = [] { return TrainingMenu_Get() != nullptr; };
    services.setLeaveFlag = NetTrainingRoad_LeaveTraining;
    services.cue = [](int32_t cue) { SoundEffect_GetManager().PlayNormalSe(cue); };
    services.drawGauge = DrawGauge;
    NetOverlayMenu_SetServices(services);
    OnlineRoom_SetOverlayStep(NetOverlayMenu_BattleStep);
    InputServices input = Input_Services();
    input.roomOverlayOpen = [] { return g_NetSession.roomOverlayOpen; };
    Input_SetServices(input);
}

void InstallRooms() {
    CommandLineRoom_Install();
    CharaSelOnline_SetSender(NetCharaSync_SendEntry);
    InstallOverlayMenu();
}

}  // namespace

ShellHooks OnlineRooms_ShellHooks() {
    ShellHooks hooks;
    hooks.name = "online rooms";
    hooks.loadGlobalResources = InstallRooms;
    hooks.frame.lobbyUpdate = [] {
        NetLobby_FrameUpdate();
        NetPlayerMatchRootProcess_Get().StepPeersAwayAtBattle();
        NetRoomWaitCaption_Update();
    };
    hooks.flushScreen = NetRoomWaitCaption_Draw;
    hooks.releaseGlobalResources = NetRoomWaitCaption_Release;
    return hooks;
}
