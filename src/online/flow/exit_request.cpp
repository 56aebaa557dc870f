#include "online/flow/exit_request.h"

#include <string>

#include "battle/records/net_session_state.h"
#include "boot/mode_start.h"
#include "chara/state/battle_flow_state.h"
#include "chara/state/battle_name_plates.h"
#include "charaselect/colour_rules.h"
#include "charaselect/select_online_setup.h"
#include "charaselect/select_records.h"
#include "flow/app_credit.h"
#include "menu/main_menu.h"
#include "menu/system_setting_record.h"
#include "net/net_online_data.h"
#include "net/net_manager.h"
#include "online/flow/match_handover.h"
#include "online/res/board_view/own_data.h"
#include "online/rooms/ranking_board.h"
#include "online/rooms/room_battle_roles.h"
#include "online/rooms/training_road.h"
#include "platform/os/log.h"
#include "replay/list/replay_list_scene.h"
#include "rollback/online_battle.h"
#include "services/store_sdk.h"
#include "shell/scene_state.h"

namespace {

void ToTitle() {
    // The title's return word makes the title hand over to the main menu
    // at once, as after any online session.
    g_SceneState.titleReturnValue = 1;
    Scene_Change(kSceneTitle, kEnteredJust);
}

void StartMatchBattle() {
    NetManager* manager = NetManager_Current();
    NetMatchBattle battle;
    std::string why = "no network session is open";
    if (!manager || !NetMatchBattle_FromSession(*manager, &battle, &why)) {
        Log_Line("online menus: the match cannot start (%s); back to the title", why.c_str());
        ToTitle();
        return;
    }
    StoreSdk_SetPlayedWith(battle.opponentId);
    NetMatchBattle_Start(battle);
    OnlineMenusMatch match;
    match.side = battle.localSide;
    match.peer = battle.opponentId;
    match.setup = NetMatchBattle_Setup(battle);
    // The room the match was found in asks both players about the next
    // match after it (online/flow/next_match_offer.h), as a player-match
    // room asks its fighters: the battle runs its post-match step.
    match.roomBattle = true;
    match.frameDelay = SystemSetting_Live().Byte(kSetNetLevel);
    OnlineBattle_StartFromMenus(match);
}

// A room battle that has nothing to start goes back into its room as after
// a battle: the online menus open again with the room's return, and the
// room waits for its players once more.
void BackIntoRoom() {
    g_NetSession = NetSessionState();
    g_NetSession.onlineBattle = 1;
    g_NetSession.modeKind = kNetModeRoom;
    Scene_Change(kSceneOnlineMenu, kEnteredJust);
}

// The two players play the battle the host's selection carries, which is
// the room's set-up; a watcher plays the room's set-up as it is, on which
// its greeting agreed with the first player's.
void StartRoomBattle(const NetMenuExitRequest& request) {
    const OnlineRoomBattle& room = request.roomBattle;
    NetMatchBattle battle = NetMatchBattle_FromSetup(request.roomSetup, room.side, room.peer.id);
    if (room.side == 0 || room.side == 1) {
        NetManager* manager = NetManager_Current();
        std::string why = "no network session is open";
        if (!manager || !NetMatchBattle_FromSession(*manager, &battle, &why)) {
            Log_Line("online menus: the room battle cannot start (%s); back into the room", why.c_str());
            BackIntoRoom();
            return;
        }
        // The players report whom they play; a watcher played with no one.
        StoreSdk_SetPlayedWith(battle.opponentId);
    }
    battle.roomBattle = true;
    battle.timeKind = request.roomTimeKind;
    NetMatchBattle_Start(battle);
    OnlineMenusMatch match;
    match.side = room.side;
    match.peer = room.peer.id;
    match.setup = NetMatchBattle_Setup(battle);
    match.watchers = room.watchers;
    for (int32_t side = 0; side < 2; ++side) {
        match.names[side] = room.names[side];
        match.profiles[side] = room.profiles[side];
    }
    match.sidesFromRoom = true;
    match.roomBattle = true;
    OnlineBattle_StartFromMenus(match);
    NetRoomBattle_Started();
}

// Character select for the first player alone, the cursor on the fighter of
// the player's online record; the other side is the CPU's and takes no
// part. The select's decided fighter goes back to the online menus.
void StartOnlineSelect() {
    BtlPlayerName_ClearAll();
    MusicVolumeReset();
    AppCredit().ClearPlayerEntry(0);
    g_BtlModeInfo.playKind = kPlayKindSingle;
    g_BtlModeInfo.ResetWithMode(kSubModeNone);
    g_BtlModeInfo.side = g_BtlModeInfo.humanSide = 0;
    const NetMatchEntry& own = g_NetOnlineLocal.selection;
    for (BtlSelectSlot& slot : g_BtlSelectSlots) slot.control = 0;
    g_BtlSelectSlots[0].chara = own.set && own.character >= 0 ? own.character : kCharaNone;
    g_BtlSelectSlots[0].color = own.set && own.colour >= 0 ? own.colour : 0;
    g_CharaSelOnlinePick = CharaSelOnlinePick{true, kSceneOnlineMenu, false, false};
    Scene_Change(kSceneCharaSelect, kEnteredJust);
}

void StartReplay(int32_t slot) {
    if (ReplayList_StartPlayback(kRepListSourceOnlineMenus, slot)) return;
    Log_Line("online menus: replay slot %d cannot be played; back to the title", slot);
    ToTitle();
}

void StartReplayImage(const uint8_t* image) {
    if (image && ReplayList_StartSlotPlayback(kRepListSourceOnlineMenus, image, "the downloaded replay")) return;
    Log_Line("online menus: the downloaded replay cannot be played; back to the title");
    // Nothing comes back to the board or the data it was chosen on.
    NetRankingBoard::ForgetKeptPlace();
    NetOwnData_KeepPlace(false);
    ToTitle();
}

}  // namespace

void NetMenuExit_Clear(NetMenuExitRequest& request) { request = NetMenuExitRequest{}; }

void NetMenuExit_SetTitle(NetMenuExitRequest& request) {
    NetMenuExit_Clear(request);
    request.kind = kNetExitTitle;
}

void NetMenuExit_SetMatchBattle(NetMenuExitRequest& request) {
    NetMenuExit_Clear(request);
    request.kind = kNetExitMatchBattle;
}

void NetMenuExit_SetSelect(NetMenuExitRequest& request, bool fromPlayerMatch) {
    NetMenuExit_Clear(request);
    request.kind = kNetExitSelect;
    request.flag = fromPlayerMatch ? 1 : 0;
}

void NetMenuExit_SetRoomBattle(NetMenuExitRequest& request, const OnlineRoomBattle& battle,
                               const OnlineMatchSetup& setup, int32_t timeKind) {
    NetMenuExit_Clear(request);
    request.kind = kNetExitRoomBattle;
    request.roomBattle = battle;
    request.roomSetup = setup;
    request.roomTimeKind = timeKind;
}

void NetMenuExit_SetTraining(NetMenuExitRequest& request) {
    NetMenuExit_Clear(request);
    request.kind = kNetExitTraining;
}

void NetMenuExit_SetRematch(NetMenuExitRequest& request) {
    NetMenuExit_Clear(request);
    request.kind = kNetExitRematch;
}

bool NetMenuExit_IsTraining(const NetMenuExitRequest& request) {
    return request.kind == kNetExitTraining || request.kind == kNetExitRematch;
}

void NetMenuExit_SetReplay(NetMenuExitRequest& request, int32_t slot) {
    NetMenuExit_Clear(request);
    request.kind = kNetExitReplay;
    request.entry = slot;
}

void NetMenuExit_SetReplayImage(NetMenuExitRequest& request, const uint8_t* image) {
    NetMenuExit_Clear(request);
    request.kind = kNetExitReplay;
    request.image = image;
}

int32_t NetMenu_ApplyExitRequest(const NetMenuExitRequest& request) {
    switch (request.kind) {
    case kNetExitSelect: StartOnlineSelect(); return request.flag;
    case kNetExitTitle: ToTitle(); return 0;
    case kNetExitTraining:
        // Training's quick start: the default fighters, no character select.
        NetTrainingRoad_Leaving();
        MainMenu_StartTrainingSelect(0, true);
        CharaSel_SetDefaultCharas();
        return 0;
    case kNetExitRematch:
        // The same quick start, the fighters as character select last left
        // them: those the player trained with. A host that trains while its
        // room waits may never have been through a select: its empty sides
        // take the defaults (a side already chosen keeps its fighter).
        NetTrainingRoad_Leaving();
        MainMenu_StartTrainingSelect(0, true);
        CharaSel_SetDefaultCharas();
        return 0;
    case kNetExitMatchBattle: StartMatchBattle(); return 0;
    case kNetExitRoomBattle: StartRoomBattle(request); return 0;
    case kNetExitReplay:
        if (request.entry >= 0) StartReplay(request.entry);
        else StartReplayImage(request.image);
        return 0;
    default: return 0;
    }
}
