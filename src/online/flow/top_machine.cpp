#include "online/flow/top_machine.h"

#include <algorithm>
#include <iterator>

#include "battle/records/net_session_state.h"
#include "boot/global_resources.h"
#include "flow/scene_fade.h"
#include "gfx/draw_list.h"
#include "input/pad_state.h"
#include "net/dialog/net_common_dialog.h"
#include "net/lobby/lobby_client.h"
#include "net/net_manager.h"
#include "net/net_online_data.h"
#include "net/net_profile.h"
#include "net/net_service.h"
#include "net/online_link.h"
#include "net/operation/net_operation.h"
#include "net/postmatch/match_report.h"
#include "net/screens/match_overlays.h"
#include "online/dialogs/menu_input.h"
#include "online/matching/chara_pair_panel.h"
#include "online/flow/battle_release.h"
#include "online/flow/boot_loader.h"
#include "online/flow/menu_bgm_loader.h"
#include "online/flow/next_match_offer.h"
#include "online/res/chara_picture.h"
#include "online/res/board_view/own_data.h"
#include "online/res/board_view/player_data_view.h"
#include "online/res/chara_picture_entries.h"
#include "online/res/music_choice.h"
#include "online/res/music_list.h"
#include "online/res/subscreen/subscreen_host.h"
#include "online/dialogs/menu_results.h"
#include "online/res/subscreen/room_view_feed.h"
#include "online/rooms/lobby_session.h"
#include "online/rooms/lobby_steps.h"
#include "online/rooms/player_match_root_process.h"
#include "online/rooms/postmatch/owner_grant_room.h"
#include "online/rooms/postmatch/post_match_hook.h"
#include "online/rooms/overlay_menu.h"
#include "online/rooms/ranking_board.h"
#include "online/rooms/room_battle_roles.h"
#include "online/rooms/room_peer_link.h"
#include "online/rooms/room_entry_process.h"
#include "online/rooms/training_road.h"
#include "online/rooms/root_menu_process.h"
#include "online/rows/chara_pair_pictures.h"
#include "online/screens/boards/four_slot_anim.h"
#include "online/ui/net_header_anim.h"
#include "online/ui/net_menu_bg_switcher.h"
#include "online/ui/net_network_bg.h"
#include "platform/os/log.h"
#include "platform/store/store_user.h"
#include "replay/list/replay_list_scene.h"
#include "replay/replay_slots.h"
#include "rollback/online_battle.h"
#include "scene/scene_resource_thread.h"
#include "services/game_session_requests.h"
#include "services/online_status.h"
#include "services/store_sdk.h"
#include "services/webapi_request.h"

NetMenuTop g_NetMenuTop;

namespace {

constexpr int32_t kScreenWidth = 1280;
constexpr int32_t kScreenHeight = 720;
constexpr int32_t kMenuPads = 4;
// Bit 1 of padChoiceFlags: the pad dialog was asked to close.
constexpr int32_t kPadDialogClosing = 2;
// The results of the top menu's process: left (or an end it has no use
// for), and the network trouble that ended it.
constexpr int32_t kRootResultUnavailable = 15;
constexpr int32_t kRootResultLinkLost = 16;
constexpr int32_t kRootResultSignedOut = 17;
constexpr int32_t kRootResultRanking = 10, kRootResultReplays = 11, kRootResultReplayBoard = 12;
// The top menu's first rows, casual match and rank match.
constexpr int32_t kRootResultCasualMatch = 3;
constexpr int32_t kRootResultRankMatch = 4;
// The entries of Player Match's sub-list: search for rooms (its second) and
// create a room (its first).
constexpr int32_t kRootResultPlayerMatchSearch = 5, kRootResultPlayerMatchCreate = 6;
// The online settings: the online character select.
constexpr int32_t kRootResultOnlineSelect = 8;
// The room visit's kind: the player looks for a room first (the room list
// hosts one on request).
constexpr int32_t kRoomEntryLooks = 1;

// Where the player's fighter stands beside the top menu's list: its feet
// just above the player's card (which rests at 755, 415), right of the list
// and of the dialogs in the middle of the screen; the panel slides it 70 to
// 102 pixels further right as it fades in.
constexpr int32_t kPairPanelX = 880;
constexpr int32_t kPairPanelY = 405;
constexpr int32_t kPairPanelLayer = 100;

// The top menu, and the caption and the fighter's pair panel its screens
// share.
NetCaption g_RootCaption;
NetCharaPanelPictures g_RootPairPictures;
NetCharaPairPanel g_RootPairPanel(&g_RootPairPictures);
NetRootMenuProcess g_RootMenu;
NetRoomEntryProcess g_RoomEntry;

NetMenuTop& T() { return g_NetMenuTop; }

// The player as the fighter's held picture names them: this store's mark and
// the signed-in account.
NetPlayerRef LocalPlayer() {
    NetPlayerRef player;
    player.present = true;
    player.platformKind = 0;
    player.platformType = 0;
    player.idRef.present = true;
    const LobbyClient* lobby = StoreSdk_Lobby();
    player.idRef.accountId = lobby ? lobby->UserId() : StoreUser_Id();
    return player;
}

// The menus are being left while they wind down (13) and then fade out
// (15): a room still waiting is left with them, unless the player keeps it.
// A fade-out for a battle keeps the room.
void Enter(int32_t state) {
    const bool leaving = state == kNetTopLeaving || (state == kNetTopFadeOut && T().state == kNetTopLeaving);
    T().state = state;
    NetLobby_SetMenusLeaving(leaving);
}

void StartFade(uint8_t from, uint8_t to) {
    g_SceneFade.red = g_SceneFade.green = g_SceneFade.blue = 0;
    SceneFade_Start(from, to, kNetTopFadeFrames);
}

void BeginSignIn() {
    Enter(kNetTopSigningIn);
    NetCommonDlg_EnsureLoaded();
    NetOperation_SetServices(NetOperation_GameServices());
    NetOperation_Init(kNetTopDialogPriority, true, 0);
    NetOperation_StartSignIn();
    Log_Line("online menus: signing in to the lobby service");
}

void BeginPadChoice() {
    Enter(kNetTopPadChoice);
    T().padChoiceFlags = 0;
    NetCommonDlg_EnsureLoaded();
    NetCommonDlg_Open(kNetRowChoosePad, kNetTopDialogPriority, 0);
    Log_Line("online menus: a lobby join is asked; choosing the playing pad");
}

void BeginLeave() {
    Enter(kNetTopLeaving);
    NetOperation_StartDisconnect();
}

// The screen the host runs ends and is let go of (a replay list as if the
// player went back); the host stays begun.
void CloseSubScreen() {
    NetSubScreen_ResetAll();
    NetSubScreen_Begin();
}

void BeginErrorExit(int32_t code) {
    NetCommonDlg_Close();
    g_RootPairPanel.RequestClose();
    T().errorCode = code;
    g_NowLoading.Restart();
    Enter(kNetTopErrorUnwind);
}

// The top menu, or (onBoard) the top menu under the player's own data.
void BeginRootMenu(bool onBoard = false) {
    g_RootMenu.networkState = NetMenuTop_NetworkState;
    if (onBoard) g_RootMenu.StartOnBoard(&g_RootCaption, &g_RootPairPanel);
    else g_RootMenu.Start(&g_RootCaption, &g_RootPairPanel);
    // The fighter's large picture loaded with the menus comes in with them.
    NetCharaPicture_RequestEnter(NetCharaPicture_FirstReady());
    Enter(kNetTopRootMenu);
}

// The player-match root menu: two choices, search and create; the store
// overlay's join of the third choice is not in this game. The visit's own
// create and search menus then take the settings.
void BeginPlayerMatchMenu() {
    CPlayerMatchRootMenuConfig_Get().flags[kPmRootTwoChoiceMode] = 1;
    NetSubScreen_OpenPlayerMatchMenu(&g_RootCaption, &g_RootPairPanel);
    Enter(kNetTopPlayerMatchMenu);
}

// Which of the visit's screens the host was asked for since the visit's
// room list or room began.
struct PlayerMatchScreens {
    bool results = false;
    bool room = false;
};
PlayerMatchScreens g_PmScreens;

// The visit's menus, found rooms and room do not show the player's fighter:
// the panel the top menu or the player-match root menu showed slides out as
// the visit begins, stepped by the visit's frames (StepPlayerMatch). The
// header band takes the title of the road chosen: the creation's, the
// search's, or the plain player-match band for a join.
void BeginPlayerMatch(int32_t rootChoice, int32_t request = kPmRequestNone) {
    g_PmScreens = PlayerMatchScreens();
    g_RootPairPanel.RequestClose();
    NetHeaderAnim::Instance().Open(rootChoice == kPmRootCreate   ? NetHeader::PlayerMatchCreate
                                   : rootChoice == kPmRootSearch ? NetHeader::PlayerMatchSearch
                                                                 : NetHeader::PlayerMatchBg);
    NetPlayerMatchRootProcess_Get().Start(request, rootChoice);
    Enter(kNetTopPlayerMatch);
}

// A lobby asked for from outside (at launch, or while the top menu shows) is
// joined by the player-match visit's join by lobby id, on the player-match
// band. A join that fails says why; the message leads back to the
// player-match menu, or to the top menu after the faults that end the
// visit.
// Takes the lobby join asked for from outside that waits.
bool JoinAsked() { return NetPm_JoinWaiting() && NetMenuTop_TakeJoinRequest(); }

void BeginLobbyJoin() {
    T().directRequest = 0;
    Log_Line("online menus: joining lobby %s", LaunchLobby_FormatId().c_str());
    BeginPlayerMatch(kPmRootOverlayJoin, kPmRequestJoinLobby);
}

// The player-match menu's end: the lobby asked for from outside meanwhile
// is joined, else the road the player chose is taken.
void EndPlayerMatchMenu() {
    if (JoinAsked()) return BeginLobbyJoin();
    switch (g_NetSubScreenHost.playerMatch.rootMenu.outcome) {
    case kPmRootSearchDone: return BeginPlayerMatch(kPmRootSearch);
    case kPmRootCreateDone: return BeginPlayerMatch(kPmRootCreate);
    case kPmRootThirdChoice: return BeginPlayerMatch(kPmRootOverlayJoin);
    default: return BeginRootMenu();
    }
}

// One frame of the player-match menu. A lobby asked for from outside (an
// accepted invitation) closes the menu, as the top menu winds down for one;
// the menu's screen, which a menu closed so leaves open, closes behind it.
void StepPlayerMatchMenu() {
    NetSubScreen_Update();
    NetPlayerMatchRootMenu& menu = g_NetSubScreenHost.playerMatch.rootMenu;
    if (NetPm_JoinWaiting()) menu.RequestClose();
    if (menu.state == kPmRootFinished && menu.outcome == kPmRootClosedByOwner)
        NetSubScreen_Request(false, nullptr, nullptr, kNetSubRequestClose);
    if (NetSubScreen_IsInState(kNetSubQueryClosed)) EndPlayerMatchMenu();
}

// The host follows the visit: the search results while its room list shows
// rooms (the list window closes by itself once a room is taken, and is
// closed when the visit goes elsewhere), the room screen once it is in a
// room, a guest's or the owner's.
void FollowPlayerMatch(NetPlayerMatchController& visit) {
    const int32_t state = visit.State();
    const bool listing = state == kPmRoomList || state == kPmRoomChosen;
    if (!listing) g_PmScreens.results = false;
    if (listing && !g_PmScreens.results && visit.RoomList().State() == kPmListRows) {
        g_PmScreens.results = true;
        // The fighter's picture held beside the visit's menus stays off the
        // found rooms and the room, which have their own layouts.
        NetCharaPicture_RequestLeaveAll();
        NetSubScreen_Request(false, &g_RootCaption, nullptr, kNetSubRequestSearchResults);
    } else if (!listing && state != kPmJoining && NetSubScreen_IsInState(kNetSubQuerySearchResults)) {
        NetSubScreen_Request(false, nullptr, nullptr, kNetSubRequestClose);
    }
    if (state != kPmInRoom) {
        if (g_PmScreens.room && NetSubScreen_IsInState(kNetSubQueryRoom))
            NetSubScreen_Request(false, nullptr, nullptr, kNetSubRequestClose);
        g_PmScreens.room = false;
        // Only the way back into the room (its entering) opens under the
        // cover: a room that was gone by then leaves it down.
        if (state != kPmEntering) g_NetSubScreenHost.playerMatch.roomFlag = 0;
        return;
    }
    if (g_PmScreens.room) return;
    g_PmScreens.room = true;
    const NetLobbyState* lobby = NetLobby_Default();
    NetCharaPicture_RequestLeaveAll();
    NetPlayerMatchMenuScreen& screen = g_NetSubScreenHost.playerMatch;
    screen.room.SetServices(NetRoomViewFeed_Services());
    NetSubScreen_Request(false, &g_RootCaption, nullptr,
                         lobby && lobby->IsHost() ? kNetSubRequestOwnRoom : kNetSubRequestRoom);
    Log_Line("online menus: in the player-match room (%s%s)", lobby && lobby->IsHost() ? "its owner" : "a guest",
             screen.roomFlag ? ", under the cover of the way back" : "");
    // The room screen took the flag when it opened: the next room it opens
    // (another visit's) fades in as usual.
    screen.roomFlag = 0;
}

void BeginRoomBattle();
void BeginTrainingLeave(bool rematch = false);

// One frame of the player-match visit: back to the player-match root menu
// when it ends (or into the lobby an invitation asked for meanwhile), or
// after its message to the top menu; a room battle's start begins its
// link.
void StepPlayerMatch() {
    g_RootPairPanel.Update();
    NetPlayerMatchRootProcess& visit = NetPlayerMatchRootProcess_Get();
    const bool running = visit.Update();
    if (running) FollowPlayerMatch(visit.Controller());
    // The answer given in the last battle's winner demo goes to the room's
    // owner; an owner's offer of its role takes the pad unless the room
    // menu is up.
    NetPostMatchHook_InRoomStep();
    NetOwnerGrant_RoomStep(!NetOverlayMenu_Shown());
    NetSubScreen_Update();
    // While the offer shows it has the pad, as the room screen's own
    // windows do: the room reads no keys and its menu does not open on the
    // offer's keys (up or down held with START).
    if (NetOwnerGrant_Window().state != kOwnerGrantIdle) NetOverlayMenu_SetScreenWindow(true);
    if (NetTrainingRoad_LeaveAsked()) return BeginTrainingLeave();
    if (running) return;
    CloseSubScreen();
    // A visit the service or the network cut short leaves by the error exit
    // its loss names.
    switch (visit.Result()) {
    case kPmRootBack:
        // A lobby asked for from outside during the visit ended it: that
        // lobby is joined as the top menu joins one.
        if (JoinAsked()) return BeginLobbyJoin();
        return BeginPlayerMatchMenu();
    case kPmRootLeft: return BeginRootMenu();
    case kPmRootRoomBattle: return BeginRoomBattle();
    case kPmRootServiceFault: return BeginErrorExit(2);
    case kPmRootLinkLost: return BeginErrorExit(1);
    case kPmRootSignedOut: return BeginErrorExit(0);
    default: return BeginPlayerMatchMenu();
    }
}

// A room battle that cannot be played leaves its room: the player-match
// root menu, as after any room left.
void LeaveRoomForMenu(const char* why) {
    Log_Line("online menus: the room battle cannot start (%s); the room is left", why);
    if (NetManager* manager = NetManager_Current()) manager->Reset();
    NetMenuExit_Clear(T().exitRequest);
    NetLobby_BeginLeave();
    BeginPlayerMatchMenu();
}

// The room's battle starts: who plays and who watches as the room's
// session names them, and the battle every member starts; its link begins
// on the process's link and the menus wait for it to meet.
void BeginRoomBattle() {
    const NetLobbyState* lobby = NetLobby_Default();
    const LobbyClient* client = StoreSdk_Lobby();
    if (!lobby || !client) return LeaveRoomForMenu("the room's session is gone");
    const NetRoomLinkStart start = lobby->LinkStart();
    OnlineRoomBattle battle;
    std::string why;
    if (!NetRoomBattle_FromLinkStart(start, NetRoomBattle_LobbyLookup(GameSession_CurrentLobby()), &battle, &why))
        return LeaveRoomForMenu(why.c_str());
    // Every member plays by the room's rules, which the battle start made
    // sure each holds alike.
    const NetRoomBattleRule rule = NetRoomBattle_RuleOf(NetRoomBattle_RoomSetting(lobby));
    const OnlineMatchSetup setup = NetRoomBattle_Setup(start, rule);
    if (!NetRoomPeer_BeginRoomBattle(battle, client->UserId(), setup, &why)) return LeaveRoomForMenu(why.c_str());
    NetMenuExit_SetRoomBattle(T().exitRequest, battle, setup, rule.timeKind);
    T().frames = 0;
    Enter(kNetTopRoomBattleLink);
}

// The battle's link meets the other machines: the menus fade out for the
// battle; refused, or not met in time, the room is left.
void StepRoomBattleLink() {
    const OnlineHandshake handshake = NetLink_Process().Handshake();
    if (handshake == OnlineHandshake::Ready) {
        Log_Line("online menus: the room battle's machines have met; leaving for the battle");
        // The player still belongs to the room while away at its battle;
        // the way back opens the room screen under the cover already up.
        g_NetSubScreenHost.playerMatch.roomFlag = 1;
        // The menus are left for the battle with the room kept: its wait
        // does not leave the room with them.
        if (NetLobbyState* lobby = NetLobby_Default()) lobby->SetRoomReturnMark(true);
        StartFade(0, 255);
        return Enter(kNetTopFadeOut);
    }
    if (handshake == OnlineHandshake::Waiting && ++T().frames < kNetTopRoomBattleLinkFrames) return;
    const std::string why = handshake == OnlineHandshake::Refused
                                ? "its link was refused: " + NetLink_Process().PeerText()
                                : std::string("its link did not meet the other machines in time");
    LeaveRoomForMenu(why.c_str());
}

// Back from the room's battle, or from training while the room waited: the
// room waits again, and the visit goes on in it under the player-match band.
// Training played no battle of the room's: its lobby never left the room's
// wait, so it takes no battle's return (a barrier the host does not join).
void ResumeRoom(bool afterBattle) {
    if (afterBattle) NetRoomBattle_Over();
    // The menus that kept the room are back: a later leave of theirs takes
    // the room with them.
    if (NetLobbyState* lobby = NetLobby_Default()) lobby->SetRoomReturnMark(false);
    Log_Line("online menus: back from the room's %s; into the room again", afterBattle ? "battle" : "training");
    g_PmScreens = PlayerMatchScreens();
    NetHeaderAnim::Instance().Open(NetHeader::PlayerMatchBg);
    NetPlayerMatchRootProcess_Get().ResumeInRoom(nullptr, nullptr, afterBattle);
    Enter(kNetTopPlayerMatch);
}

// Training while waiting: the menus fade out and leave for training; a
// rematch with the fighters the player last trained with.
void BeginTrainingLeave(bool rematch) {
    if (rematch) NetMenuExit_SetRematch(T().exitRequest);
    else NetMenuExit_SetTraining(T().exitRequest);
    StartFade(0, 255);
    Enter(kNetTopFadeOut);
}

void BeginRoomVisit(int32_t matchKind);

// Back from training: a room's member into its room; a visit's guest
// connected meanwhile into the visit's matching dialog, else to its panel.
void ResumeFromTraining(const NetTrainingReturn& back) {
    if (back.kind == kTrainingRoadRoom) return ResumeRoom(false);
    BeginRoomVisit(back.matchKind);
    if (back.matched) g_RoomEntry.ResumeFromTraining();
}

// A casual or rank match: the room visit, its panel first, under the
// match's header band; the fighter's panel the top menu showed slides out.
void BeginRoomVisit(int32_t matchKind) {
    const bool ranked = matchKind == kNetRoomMatchRank;
    NetHeaderAnim::Instance().Open(ranked ? NetHeader::RankMatch : NetHeader::CasualMatch);
    g_RootPairPanel.RequestClose();
    g_RoomEntry.networkState = NetMenuTop_NetworkState;
    g_RoomEntry.room.SetServices(NetRoomProcess_GameServices());
    g_RoomEntry.StartForKind(kRoomEntryLooks, &g_RootCaption, &g_RootPairPanel, matchKind);
    Log_Line("online menus: the %s match's room panel opens", ranked ? "rank" : "casual");
    Enter(kNetTopCasualRoom);
}

// The room a visit ended in (a battle, or network trouble) is left.
void LeaveCasualRoom() {
    if (NetManager* manager = NetManager_Current()) manager->Reset();
    NetLobby_BeginLeave();
}

// One frame of the room visit; its end leads to the top menu, network
// trouble to the error exit, and a match both players accepted to its
// battle: the menus fade out with the exit request of the match's battle,
// played on the match session the two machines met on. The room's lobby is
// left only once the battle is over: a member gone from it counts as lost
// to a player whose matching dialog still closes.
//
// The menus leave for the battle through the rank-match screen's leave step
// on the host: it opens as the two players are paired and waits; a pairing
// declined or lost leaves it waiting for the next one (a new pairing opens
// it afresh). A match accepted asks it to fade the screen to black over 12
// frames, and the menus leave once it has faded (StepMatchLeave).
void StepCasualRoom() {
    NetMenuTop& t = T();
    g_RootPairPanel.Update();
    const bool running = g_RoomEntry.Update();
    const bool pairing = g_RoomEntry.room.PairingOpen();
    if (pairing && !t.leaveStepOpen) NetSubScreen_Request(false, nullptr, nullptr, kNetSubRequestRankLeave);
    t.leaveStepOpen = pairing;
    NetSubScreen_Update();
    if (running) return;
    const int32_t result = g_RoomEntry.result;
    Log_Line("online menus: the room visit ended with result %d", result);
    if (result == kNetEntryResultBattle) {
        // The step opened with the pairing; a host taken elsewhere since
        // opens it again.
        if (!NetSubScreen_IsInState(kNetSubQueryRankLeaveDone))
            NetSubScreen_Request(false, nullptr, nullptr, kNetSubRequestRankLeave);
        g_NetSubScreenHost.rankMatch.leave.RequestFade();
        return Enter(kNetTopMatchLeave);
    }
    if (!NetSubScreen_IsInState(kNetSubQueryNotRankMatch))
        NetSubScreen_Request(false, nullptr, nullptr, kNetSubRequestClose);
    switch (result) {
    case 3:
    case kNetEntryResultRematch:
    case 5:
        NetTrainingRoad_BeginVisit(g_RoomEntry.IsRanked() ? kNetRoomMatchRank : kNetRoomMatchCasual);
        // Result 4 is also a host's room that waits while it trains.
        if (result == kNetEntryResultRematch && !NetTrainingRoad_Seek().host)
            Log_Line("online menus: the pairing from training did not go ahead; training again, same fighters");
        return BeginTrainingLeave(result == kNetEntryResultRematch);
    case 8: LeaveCasualRoom(); return BeginErrorExit(2);
    case 9: LeaveCasualRoom(); return BeginErrorExit(1);
    case 10: LeaveCasualRoom(); return BeginErrorExit(0);
    default: return BeginRootMenu();
    }
}

// The leave step fades the screen to black; once black, the menus hand
// over to the match's battle, played on the match session the two machines
// met on.
int32_t StepMatchLeave() {
    NetSubScreen_Update();
    if (g_NetSubScreenHost.rankMatch.leave.state != kNetRankStepFaded) return 0;
    Log_Line("online menus: the leave step has faded out; leaving for the match's battle");
    NetMenuExit_SetMatchBattle(T().exitRequest);
    return kNetTopResultBattle;
}

// The session of a match that ended for network trouble is let go before
// the error exit tells of it.
void ResetSessionAndExit(int32_t code) {
    if (NetManager* manager = NetManager_Current()) manager->Reset();
    NetSession_ResetOffline();
    BeginErrorExit(code);
}

// The error code of a network state (1 link lost, 2 signed out, 3 the
// service gone); -1 for any other value.
int32_t ErrorCodeOf(int32_t networkState) {
    switch (networkState) {
    case kNetStateLinkLost: return 1;
    case kNetStateSignedOut: return 0;
    case kNetStateUnavailable: return 2;
    default: return -1;
    }
}

// After the fade-in, by why the machine was started.
void RouteEntry() {
    NetMenuTop& t = T();
    if (t.entryKind == kNetTopEntrySelectReturn) {
        // Still signed in: the network trouble met meanwhile takes the error
        // exit, else the top menu opens where the player left it.
        if (const int32_t code = NetMenuTop_ConnectionError(); code >= 0) return BeginErrorExit(code);
        Log_Line("online menus: back from the online character select; the top menu again");
        return BeginRootMenu();
    }
    if (t.entryKind != kNetTopEntryFresh) {
        if (const int32_t code = ErrorCodeOf(t.entryValue); code >= 0) return ResetSessionAndExit(code);
        // The match's session is let go (the link stays, signed in); a
        // casual or rank match comes back to the top menu, a room's battle
        // into its room.
        if (NetManager* manager = NetManager_Current()) manager->Reset();
        if (t.entryKind == kNetTopEntryRoomReturn) return ResumeRoom(true);
        Log_Line("online menus: back from the match; the top menu again");
        return BeginRootMenu();
    }
    if (const NetTrainingReturn back = NetTrainingRoad_TakeReturn(); back.kind != kTrainingRoadOff)
        return ResumeFromTraining(back);
    if (t.directRequest == 0) return BeginSignIn();
    t.directRequest = NetMenuTop_TakeJoinRequest() ? 1 : 0;
    BeginPadChoice();
}

// Back from a casual or rank match the message shows while its report
// finishes and its room's lobby is left; after a room's battle only when it
// ended for network trouble.
void EndFadeIn() {
    NetMenuTop& t = T();
    if (t.entryKind == kNetTopEntryMatchReturn) NetLobby_BeginLeave();
    else if (t.entryValue == 0 || NetMenuTop_CheckSessionReady()) return RouteEntry();
    NetCommonDlg_EnsureLoaded();
    NetCommonDlg_Open(kNetRowWaitingMembers, kNetTopDialogPriority, 0);
    t.frames = 0;
    t.closeRequested = false;
    Enter(kNetTopWaitMembers);
}

// The message shows at least 60 frames, and as long as the member data is
// incomplete (there is no limit); then it closes and the entry is routed.
void StepWaitMembers() {
    NetMenuTop& t = T();
    if (t.frames < kNetTopMemberWaitFrames) ++t.frames;
    const bool open = NetCommonDlg_Update();
    if (!NetMenuTop_CheckSessionReady()) return;
    if (!open) {
        NetCommonDlg_Close();
        return RouteEntry();
    }
    if (t.frames >= kNetTopMemberWaitFrames && !t.closeRequested) {
        NetCommonDlg_RequestClose();
        t.closeRequested = true;
    }
}

void StepBooting() {
    g_NowLoading.Update();
    // The running test comes first: a run with a pinned seed waits there for
    // the load, so the menus open on the same frame each time.
    if (SceneResourceThread_IsRunning(&g_NetMenuBoot)) return;
    switch (g_NetMenuBoot.state.load(std::memory_order_acquire)) {
    case kNetBootRunning: return;
    case kNetBootDone:
        NetMenuBoot_Finish();
        T().musicStarted = true;
        // The visit's music: the player's choice, opened on the music loader
        // while the menus fade in.
        NetMusic_BeginSelection();
        g_NetMenuBgmLoader.Start(nullptr, nullptr);
        StartFade(255, 0);
        Enter(kNetTopFadeIn);
        return;
    default:
        Log_Line("online menus: the boot loader is in state %d; the online mode ends",
                 g_NetMenuBoot.state.load(std::memory_order_acquire));
        Enter(kNetTopFailed);
        return;
    }
}

// The first of pads 0-3 whose decide is pressed (while no input lock is
// held) plays: it owns the online menus from now on. The dialog is closed
// once it has shown; without a choice, a dialog that closed signs in anyway.
void StepPadChoice() {
    NetMenuTop& t = T();
    const bool open = NetCommonDlg_Update();
    for (int32_t pad = 0; pad < kMenuPads && !(t.padChoiceFlags & kNetTopPadChosen); ++pad) {
        PadState view;
        PadState_GetPad(view, pad, 0);
        if (!PadState_CheckDecide(view, kPadTestPressed)) continue;
        t.padChoiceFlags |= kNetTopPadChosen;
        NetMenuInput_SetOwnerPad(pad);
        NetOverlays_SetOperatingPad(pad);
        Log_Line("online menus: pad %d plays", pad);
    }
    if (open) {
        if ((t.padChoiceFlags & kNetTopPadChosen) && !(t.padChoiceFlags & kPadDialogClosing) &&
            NetCommonDlg_IsShown()) {
            NetCommonDlg_RequestClose();
            t.padChoiceFlags |= kPadDialogClosing;
        }
        return;
    }
    NetCommonDlg_Close();
    BeginSignIn();
}

// Signed in: the top menu opens and first sends the player's online data
// to the service.
void AfterSignIn() {
    g_NetRootMenuUploadPending = true;
    // A lobby asked for at launch is joined first; the upload waits for the
    // top menu's first opening.
    if (T().directRequest) return BeginLobbyJoin();
    // Back from a replay board's playback: the board again where it was;
    // the top menu sends the data once the board is left.
    if (NetRankingBoard::HasKeptPlace(kNetBoardReplay)) {
        NetSubScreen_Request(false, nullptr, nullptr, kNetSubRequestReplayBoard);
        Log_Line("online menus: back from the replay board's playback; the replay board opens");
        return Enter(kNetTopReplayBoard);
    }
    // Back from the playback of the own data's replay: the top menu with
    // the data over it; the data goes up with the menu's next start.
    if (NetOwnData_PlaceKept()) {
        NetOwnData_KeepPlace(false);
        Log_Line("online menus: back from the own data's replay; the own data opens");
        return BeginRootMenu(true);
    }
    BeginRootMenu();
}

void StepSigningIn() {
    if (const int32_t code = NetMenuTop_ConnectionError(); code >= 0) return BeginErrorExit(code);
    if (NetOperation_Update()) return;
    NetCommonDlg_Close();
    switch (NetOperation_GetPhase()) {
    case 0:
        Log_Line("online menus: signed in to the lobby service");
        return AfterSignIn();
    case 4: return BeginErrorExit(0);
    default:
        Log_Line("online menus: the sign-in ended in state %d", NetOperation_Get().state);
        return BeginLeave();
    }
}

// The menu background follows the stage of the player's choice: a choice
// that names a stage of its own (not a random one) asks the switcher for
// it when it changes. A stage already shown asks for nothing.
void FollowStageChoice() {
    const NetMatchEntry& own = g_NetOnlineLocal.selection;
    if (own.flagB || own.flagA || own.stage == 0 || own.stage == T().followedStage) return;
    T().followedStage = own.stage;
    NetStageBg_Request(own.stage);
}

}  // namespace

// What the top menu's end leads to: leaving goes back to the main menu,
// network trouble takes the error exit, and an item whose screen is not in
// this game yet (the online settings) says so and opens the top menu again.
void NetMenuTop_EndRootMenu(int32_t result) {
    // The fighter's large picture stands beside the top menu only: every
    // screen the menu leads to has its own layout under it. It comes in
    // again with the top menu.
    NetCharaPicture_RequestLeaveAll();
    switch (result) {
    case kNetRootResultLeft:
    case kNetRootResultOther: return BeginLeave();
    case kRootResultUnavailable: return BeginErrorExit(2);
    case kRootResultLinkLost: return BeginErrorExit(1);
    case kRootResultSignedOut: return BeginErrorExit(0);
    case kNetRootResultJoin:
        // The request may have been dropped while the menu wound down.
        if (NetMenuTop_TakeJoinRequest()) return BeginLobbyJoin();
        return BeginRootMenu();
    case kRootResultCasualMatch: return BeginRoomVisit(kNetRoomMatchCasual);
    case kRootResultRankMatch: return BeginRoomVisit(kNetRoomMatchRank);
    case kRootResultPlayerMatchSearch: return BeginPlayerMatch(kPmRootSearch);
    case kRootResultPlayerMatchCreate: return BeginPlayerMatch(kPmRootCreate);
    case kRootResultRanking:
        NetSubScreen_Request(false, nullptr, nullptr, kNetSubRequestRanking);
        return Enter(kNetTopRankingBoard);
    case kRootResultReplayBoard:
        NetSubScreen_Request(false, nullptr, nullptr, kNetSubRequestReplayBoard);
        return Enter(kNetTopReplayBoard);
    case kNetRootResultOwnReplay: {
        // The replay taken on the player's own data plays once the menus
        // are left; the data opens again on the way back.
        const uint8_t* image = NetOwnData_View().ReplayImage();
        if (image) T().replayImage.assign(image, image + kReplaySlotBytes);
        NetOwnData_Close();
        NetOwnData_KeepPlace(image != nullptr);
        Log_Line("online menus: the own data's replay chosen; leaving for its playback");
        return BeginLeave();
    }
    case kRootResultOnlineSelect:
        Log_Line("online menus: the online character select opens");
        return NetMenuExit_SetSelect(T().exitRequest, false);
    case kRootResultReplays:
        // The list object first: the host's request runs what it finds.
        ReplayList_OpenEmbedded();
        NetSubScreen_Request(false, nullptr, nullptr, kNetSubRequestReplayList);
        Log_Line("online menus: the replay list opens");
        return Enter(kNetTopReplayList);
    default:
        Log_Line("online menus: the top menu's choice (result %d) has no screen in this game yet", result);
        NetCommonDlg_Open(kNetRowNotYet, kNetTopDialogPriority, 0);
        Enter(kNetTopRootNotice);
        return;
    }
}

NetRootMenuProcess& NetMenuTop_RootMenu() { return g_RootMenu; }

NetCharaPairPanel& NetMenuTop_PairPanel() { return g_RootPairPanel; }

NetRoomEntryProcess& NetMenuTop_RoomEntry() { return g_RoomEntry; }

int32_t NetMenuTop_NetworkState() {
    if (const NetService* service = NetLink_Service()) return service->GetState();
    // No link open yet: the process's status flags, as the link's service
    // reads them.
    const NetOnlineStatus& status = NetOnlineStatus_Get();
    if (status.serviceFault || status.serviceFault2) return kNetStateUnavailable;
    if (status.linkStatus & kNetStatusLost) return kNetStateLinkLost;
    if (NetServiceStatus_Word() & kNetStatusLost) return kNetStateSignedOut;
    return 0;
}

int32_t NetMenuTop_ConnectionError() {
    switch (NetMenuTop_NetworkState()) {
    case kNetStateUnavailable: return 2;
    case kNetStateLinkLost: return 1;
    case kNetStateSignedOut: return 0;
    default: return -1;
    }
}

int32_t NetMenuTop_ErrorRow(int32_t code) {
    switch (code) {
    case 1: return kNetRowConnectionLost;
    case 0: return kNetRowSignedOut;
    default: return kNetRowNetworkGone;
    }
}

bool NetMenuTop_HasJoinRequest() { return LaunchLobby_IsRequested(); }

bool NetMenuTop_TakeJoinRequest() {
    const bool asked = LaunchLobby_IsRequested();
    LaunchLobby_ClearRequest();
    return asked;
}

bool NetMenuTop_CheckSessionReady() {
    if (T().entryKind != kNetTopEntryMatchReturn) return true;
    const bool reported = NetMatchReport_Step();
    return !NetLobby_PumpLeave() && reported;
}

namespace {
bool PlayerMatchBattle() { return g_NetSession.modeKind == kNetModeRoom; }

// A room's battle asks its fighters about the next match in its winner
// demo, a casual or rank match both its players; the room's owner may
// offer its role to a member.
OnlinePostMatch RoomPostMatchStep() {
    switch (PlayerMatchBattle() ? NetPostMatchHook_Step() : NetNextMatch_Step()) {
    case kPostMatchHoldWait: return OnlinePostMatch::Wait;
    case kPostMatchHoldLeave: return OnlinePostMatch::Leave;
    default: return OnlinePostMatch::Free;
    }
}

void RoomPostMatchDraw() {
    if (PlayerMatchBattle()) NetPostMatchHook_Draw();
    else NetNextMatch_Draw();
}

// A new battle begins: both questions back to idle (a casual match's
// battle may follow a player-match room's).
void RoomPostMatchReset() {
    NetPostMatchHook_Reset();
    NetNextMatch_Reset();
}

void InstallRoomWindows() {
    OnlineRoomPostMatch post;
    post.step = RoomPostMatchStep;
    post.draw = RoomPostMatchDraw;
    post.reset = RoomPostMatchReset;
    OnlineBattle_SetRoomPostMatch(post);
    NetOwnerGrant_Install();
}
}  // namespace

void NetMenuTop_TakeOnlinePick(int32_t character, int32_t colour) {
    NetMatchEntry& own = g_NetOnlineLocal.selection;
    if (!own.set) {
        NetMatchEntry_SetLocal(g_NetOnlineLocal, character, colour, 0, -1, 0, 0, 0);
    } else {
        own.character = character;
        own.colour = colour;
        std::fill(std::begin(own.customWords), std::end(own.customWords), -1);
    }
    NetMatchEntry_SetCustomWords(own, character, colour);
    g_NetRootMenuUploadPending = true;
    Log_Line("online menus: the player's online fighter is %d in colour %d", character, colour);
}

bool NetMenuTop_Begin(int32_t entryKind, int32_t entryValue, int32_t directRequest) {
    NetMenuTop& t = T();
    t.musicStarted = false;
    t.directRequest = directRequest != 0 ? 1 : 0;
    const bool fresh = entryKind == kNetTopEntryFresh;
    const bool battleReturn = entryKind == kNetTopEntryMatchReturn || entryKind == kNetTopEntryRoomReturn;
    const bool served = fresh || battleReturn || entryKind == kNetTopEntrySelectReturn;
    if (t.state != kNetTopStopped || !served) {
        Enter(kNetTopFailed);
        return false;
    }
    InstallRoomWindows();
    t.errorCode = -1;
    t.followedStage = 0;
    t.leaveStepOpen = false;
    t.replaySlot = -1;
    t.replayImage.clear();
    // Only a playback that ran to its end comes back to the replay board or
    // the player's own data it was chosen on; any other visit opens the top
    // menu.
    if (!ReplayList_TakeBackToOnline()) {
        NetRankingBoard::ForgetKeptPlace();
        NetOwnData_KeepPlace(false);
    }
    g_NetSubScreenHost.searchWindow = &g_RootMenu.controller.window;
    NetSubScreen_Begin();
    // The pair panel shows the local player's own choice.
    NetCharaPairPanel_SetSelectionSource(NetCharaPanel_LocalSelection);
    g_RootPairPanel.Clear();
    t.entryKind = entryKind;
    t.entryValue = entryValue;
    t.padChoiceFlags = 0;
    t.frames = 0;
    NetMenuExit_Clear(t.exitRequest);
    if (battleReturn) {
        if (entryValue != 0)
            if (NetManager* manager = NetManager_Current()) manager->RequestLeave();
        NetBattle_ReleaseAfterMatch(true);
    }
    // The load's large picture shows the player's own fighter.
    const NetMatchEntry& own = g_NetOnlineLocal.selection;
    NetMenuIllust_SetNow(own.set ? own.character : -1);
    // A fresh visit keeps the resources' entry flag and loads the normal
    // entry's items; a return from a battle the other entry's; the return
    // from the online character select neither.
    if (!NetMenuBoot_Start(fresh, battleReturn)) {
        Enter(kNetTopFailed);
        return false;
    }
    g_NowLoading.Restart();
    Enter(kNetTopBooting);
    return true;
}

int32_t NetMenuTop_Update() {
    NetMenuTop& t = T();
    // Once the resources have loaded, the backgrounds and the header band
    // run behind every screen.
    if (t.musicStarted) {
        FollowStageChoice();
        NetMenuBoot_UpdateBackground();
        NetHeaderAnim::Instance().Update();
        NetMenuPictures_Switcher().Update();
        g_NetMenuBgmLoader.Update();
        // The player's card beside the top menu's list, also while it
        // leaves after the list has closed.
        NetFourSlotAnim_StepShared();
    }
    // No screen owns the pair panel in the error exit: it closes here.
    if (t.state >= kNetTopErrorUnwind) g_RootPairPanel.Update();
    switch (t.state) {
    case kNetTopFailed: return -1;
    case kNetTopStopped: return 0;
    case kNetTopBooting: StepBooting(); return t.state == kNetTopFailed ? -1 : 0;
    case kNetTopFadeIn:
        if (SceneFade_Update()) return 0;
        EndFadeIn();
        return 0;
    case kNetTopWaitMembers: StepWaitMembers(); return 0;
    case kNetTopPadChoice: StepPadChoice(); return 0;
    case kNetTopSigningIn: StepSigningIn(); return 0;
    case kNetTopRootMenu:
        // A direct request kept from a return to the menus is spent: its
        // join request is still up and ends the top menu with the join.
        t.directRequest = 0;
        // The large picture follows the player's choice (the sign-in may
        // bring one after the load).
        if (g_NetOnlineLocal.selection.set && g_NetOnlineLocal.selection.character >= 0)
            NetMenuIllust_Request(g_NetOnlineLocal.selection.character, false);
        if (!g_RootMenu.Update()) NetMenuTop_EndRootMenu(g_RootMenu.result);
        return t.exitRequest.kind == kNetExitSelect ? kNetTopResultSelect : 0;
    case kNetTopRankingBoard:
    case kNetTopReplayBoard:
    case kNetTopReplayList:
        if (const int32_t code = NetMenuTop_ConnectionError(); code >= 0) {
            CloseSubScreen();
            BeginErrorExit(code);
            return 0;
        }
        NetSubScreen_Update();
        if (t.state == kNetTopReplayBoard && g_NetRankingBoard.ReplayImage()) {
            // The replay downloaded from the board plays once the menus are
            // left; the board keeps its place for the way back.
            const uint8_t* image = g_NetRankingBoard.ReplayImage();
            t.replayImage.assign(image, image + kReplaySlotBytes);
            g_NetRankingBoard.TakeReplay();
            NetSubScreen_Request(false, nullptr, nullptr, kNetSubRequestClose);
            Log_Line("online menus: the replay board's replay chosen; leaving for its playback");
            BeginLeave();
            return 0;
        }
        if (t.state == kNetTopReplayList && g_NetSubScreenHost.replayList.result == kNetReplayHolderPlay) {
            // The chosen replay plays once the menus are left; the host
            // leaves the list, which is gone.
            t.replaySlot = ReplayList_GetSelected();
            NetSubScreen_Request(false, nullptr, nullptr, kNetSubRequestClose);
            Log_Line("online menus: replay slot %d chosen; leaving for its playback", t.replaySlot);
            BeginLeave();
            return 0;
        }
        if (!NetSubScreen_IsInState(kNetSubQueryClosed)) return 0;
        // Left, or left after its error message: the top menu again.
        NetCommonDlg_Close();
        BeginRootMenu();
        return 0;
    case kNetTopPlayerMatchMenu:
    case kNetTopPlayerMatch:
    case kNetTopRoomBattleLink:
        if (const int32_t code = NetMenuTop_ConnectionError(); code >= 0) {
            CloseSubScreen();
            NetPlayerMatchRootProcess_Get().Controller().Reset();
            BeginErrorExit(code);
            return 0;
        }
        if (t.state == kNetTopPlayerMatch) {
            StepPlayerMatch();
            return 0;
        }
        if (t.state == kNetTopRoomBattleLink) {
            StepRoomBattleLink();
            return 0;
        }
        StepPlayerMatchMenu();
        return 0;
    case kNetTopMatchLeave: return StepMatchLeave();
    case kNetTopCasualRoom:
        StepCasualRoom();
        // The visit ran under its match's band, which goes with it.
        if (t.state != kNetTopCasualRoom) NetHeaderAnim::Instance().RequestClose();
        return 0;
    case kNetTopRootNotice:
        if (NetCommonDlg_Update()) return 0;
        NetCommonDlg_Close();
        BeginRootMenu();
        return 0;
    case kNetTopLeaving:
        if (NetOperation_Update()) return 0;
        NetCommonDlg_Close();
        StartFade(0, 255);
        Enter(kNetTopFadeOut);
        return 0;
    case kNetTopFadeOut:
        if (SceneFade_Update()) return 0;
        if (t.exitRequest.kind == kNetExitMatchBattle || t.exitRequest.kind == kNetExitRoomBattle ||
            NetMenuExit_IsTraining(t.exitRequest))
            return kNetTopResultBattle;
        if (t.replaySlot >= 0) {
            NetMenuExit_SetReplay(t.exitRequest, t.replaySlot);
            return kNetTopResultReplay;
        }
        if (!t.replayImage.empty()) {
            NetMenuExit_SetReplayImage(t.exitRequest, t.replayImage.data());
            return kNetTopResultReplay;
        }
        NetMenuExit_SetTitle(t.exitRequest);
        return kNetTopResultEnded;
    case kNetTopErrorUnwind:
        NetCommonDlg_Open(NetMenuTop_ErrorRow(t.errorCode), kNetTopDialogPriority, 0);
        Enter(kNetTopErrorMessage);
        return 0;
    case kNetTopErrorMessage:
        if (NetCommonDlg_Update()) return 0;
        NetCommonDlg_Close();
        g_NowLoading.Restart();
        Enter(kNetTopErrorWait);
        return 0;
    case kNetTopErrorWait:
        g_NowLoading.Update();
        BeginLeave();
        return 0;
    default:
        Enter(kNetTopFailed);
        return -1;
    }
}

void NetMenuTop_Draw() {
    const NetMenuTop& t = T();
    if (t.state == kNetTopStopped) return;
    switch (t.state) {
    case kNetTopBooting: g_NowLoading.Draw(); break;
    case kNetTopFadeIn:
    case kNetTopFadeOut: SceneFade_Draw(); break;
    case kNetTopSigningIn:
    case kNetTopLeaving: NetOperation_Draw(); break;
    case kNetTopWaitMembers:
    case kNetTopPadChoice:
    case kNetTopRootNotice:
    case kNetTopErrorMessage: NetCommonDlg_Draw(); break;
    case kNetTopRootMenu: g_RootMenu.Draw(); break;
    case kNetTopRankingBoard:
    case kNetTopReplayBoard:
    case kNetTopReplayList:
    case kNetTopPlayerMatchMenu: NetSubScreen_Draw(); break;
    case kNetTopPlayerMatch:
        NetSubScreen_Draw();
        NetPlayerMatchRootProcess_Get().Draw();
        NetOwnerGrant_Draw();
        break;
    case kNetTopCasualRoom:
        g_RoomEntry.Draw();
        NetSubScreen_Draw();
        break;
    case kNetTopMatchLeave: NetSubScreen_Draw(); break;
    case kNetTopErrorWait: g_NowLoading.Draw(); break;
    default: break;
    }
    if (t.musicStarted) {
        // The fighter stays on through every screen that keeps the panel
        // open; a closed panel draws nothing.
        g_RootPairPanel.Draw(kPairPanelX, kPairPanelY, kPairPanelLayer);
        NetCharaPicture_DrawAll(LocalPlayer());
        g_NetMenuBgmLoader.Draw();
        NetMenuBoot_DrawBackground();
        NetHeaderAnim::Instance().Draw();
        NetFourSlotAnim_DrawShared();
    }
    // The backdrop behind everything.
    DrawList_AddSolidRect(nullptr, 0, 0, kScreenWidth, kScreenHeight, 0xFF000000u, 0, 0);
}

void NetMenuTop_Reset() {
    NetMenuTop& t = T();
    if (t.state == kNetTopStopped) return;
    NetMenuBoot_Join();
    NetMenuBoot_Reset();
    // Neither music loader outlives the online scene.
    g_NetMenuBgmLoader.Release();
    g_NetMenuBgmLoader.state = kNetBgmLoaderIdle;
    SceneResourceThread_Join(&g_BgmLoadThread);
    NetHeaderAnim::Instance().Reset();
    // No card is left over for the next visit's list.
    NetFourSlotAnim_ResetShared();
    NetBgView_Reset();
    NetOperation_ResetAll();
    NetCommonDlg_CloseAndReset();
    // The top menu lets go of a running upload, the boards of their requests.
    g_RootMenu.Reset();
    // The screen open on the host goes too (a replay list as if backed out),
    // and so does a player-match visit with its room list.
    NetSubScreen_ResetAll();
    NetPlayerMatchRootProcess_Get().Controller().Reset();
    NetOwnerGrant_Reset();
    // A room visit lets go of its room.
    if (t.state == kNetTopCasualRoom) LeaveCasualRoom();
    g_RoomEntry.Reset();
    g_RootCaption.Reset();
    // The fighter's pictures go with the visit.
    g_RootPairPanel.Clear();
    g_NetRootMenuUploadPending = false;
    t.musicStarted = false;
    t.leaveStepOpen = false;
    t.directRequest = 0;
    t.replaySlot = -1;
    t.replayImage.clear();
    t.padChoiceFlags = 0;
    t.entryKind = kNetTopEntryFresh;
    t.entryValue = 0;
    NetMenuExit_Clear(t.exitRequest);
    t.state = kNetTopStopped;
}
