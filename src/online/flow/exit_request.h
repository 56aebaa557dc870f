// What follows the online menus: the exit request the top machine leaves
// when it ends, applied by the online scene (and by the title) to choose the
// next scene.
#pragma once
#include <cstdint>

#include "net/matchmaking/online_room.h"
#include "rollback/online_match_setup.h"

enum NetMenuExitKind : int32_t {
    kNetExitNone = 0,
    // The online character select: the player picks the fighter and colour
    // of their online record, and comes back to the online menus.
    kNetExitSelect = 1,
    // A casual or rank match found: its battle, through the VS screen.
    kNetExitMatchBattle = 4,
    // Training while waiting once more, with the fighters the player last
    // trained with: a pairing reached from training did not go ahead.
    kNetExitRematch = 6,
    // A room battle of a player match: its battle, through the VS screen,
    // which comes back to the room.
    kNetExitRoomBattle = 7,
    // A replay chosen in the online menus' replay list, or downloaded from
    // the replay board or the player's own data: its playback, which comes
    // back to the online menus.
    kNetExitReplay = 8,
    kNetExitTitle = 11,
    // Training while waiting for an online match, or in a room: the
    // training battle, which comes back to the online menus
    // (online/rooms/training_road.h).
    kNetExitTraining = 12,
};

struct NetMenuExitRequest {
    int32_t kind = kNetExitNone;
    // Kind 8: the replay slot to play, or -1 and the slot image to play
    // (kept by the caller until the request is applied).
    int32_t entry = -1;
    const uint8_t* image = nullptr;
    // Kind 7: who plays and who watches the room battle, the set-up every
    // member of it starts and the round time of the room's rule
    // (online/rooms/room_battle_roles.h).
    OnlineRoomBattle roomBattle;
    OnlineMatchSetup roomSetup;
    int32_t roomTimeKind = 0;
    // Kind 1: opened from a player match (1) or from the top menu (0).
    uint8_t flag = 0;
};

void NetMenuExit_Clear(NetMenuExitRequest& request);
void NetMenuExit_SetTitle(NetMenuExitRequest& request);
void NetMenuExit_SetMatchBattle(NetMenuExitRequest& request);
void NetMenuExit_SetSelect(NetMenuExitRequest& request, bool fromPlayerMatch);
void NetMenuExit_SetRoomBattle(NetMenuExitRequest& request, const OnlineRoomBattle& battle,
                               const OnlineMatchSetup& setup, int32_t timeKind);
void NetMenuExit_SetTraining(NetMenuExitRequest& request);
void NetMenuExit_SetRematch(NetMenuExitRequest& request);
// Kinds 6 and 12: the training battle of training while waiting.
bool NetMenuExit_IsTraining(const NetMenuExitRequest& request);
void NetMenuExit_SetReplay(NetMenuExitRequest& request, int32_t slot);
void NetMenuExit_SetReplayImage(NetMenuExitRequest& request, const uint8_t* image);

// The next scene for the request: for kind 1 character select for one
// player, whose decided fighter (or cancel) leads back to the online menus
// (charaselect/select_online_setup.h); the title (which goes straight on to the
// main menu) for kind 11; for kind 4 the battle of the current session
// (online/flow/match_handover.h) under its rollback session
// (rollback/online_battle.h), or the title when the session has no battle
// to start; for kind 7 the room battle: a player's as the host's selection
// of the battle's match session decides it, as for kind 4, a watcher's by
// the room's set-up, then the room session's battle phase (or, when the
// players' session has no battle to start, the online menus again, back
// into the room as after a battle); for kind 8 the replay slot's (or the
// image's) playback through the VS screen, or the title when it cannot be
// played; for kinds 12 and 6 the training battle straight on, kind 12 with
// the default fighters where character select has none, kind 6 with the
// fighters it last left; nothing for none.
int32_t NetMenu_ApplyExitRequest(const NetMenuExitRequest& request);
