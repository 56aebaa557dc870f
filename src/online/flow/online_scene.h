// Scene 49, the online mode: on entry it resets the online menus, starts
// the network data object (services/network_data.h) unless it runs, and
// starts the top machine for a fresh visit, serving a lobby join asked at
// launch (no pad owns the menus until the machine has asked which plays), or
// for the return from an online match with the network state it finds;
// or back from the online character select, whose pick it hands to the
// machine; then, once a frame, it runs the link check (while no network link's
// service does) and the machine, leaves once the machine has ended (waiting
// for the item cards' reset, the switchers and the scene's loaders), and
// applies the exit request, letting go of as much of the online resources
// as the exit result asks and, unless it leads to a battle or to the online
// character select (which both come back signed in), ending the network
// data object. A forced return to the title (the link lost, the store
// overlay) stops the machine, joining its boot loader, and lets go of the
// resources first.
#pragma once
#include <cstdint>

enum NetMenuScenePhase : int32_t {
    kNetScenePhaseStart = 0,
    kNetScenePhaseRun = 1,
    kNetScenePhaseLeave = 2,
    kNetScenePhaseApply = 3,
};

// The leave's steps, in order: the item cards' reset ends, the background
// and illustration switchers stop, the scene's loaders end, the result is
// applied. A leave for a battle (which comes back) starts at the switchers.
enum NetMenuSceneLeaveStep : int32_t {
    kNetLeaveItemReset = 1,
    kNetLeaveSwitchers = 2,
    kNetLeaveLoaders = 3,
    kNetLeaveApply = 4,
};

struct NetMenuSceneFlow {
    int32_t phase = kNetScenePhaseStart;
    int32_t exitResult = 0;
    int32_t lastResult = 0;
    int32_t leaveStep = 0;
};
extern NetMenuSceneFlow g_NetMenuSceneFlow;

// How much of the online resources an exit result lets go of
// (NetMenuRes_ReleaseLevel, level -1 nothing): a battle the large part but
// not the player-match part, a replay the large part and the player-match
// part, character select everything but the player-match boards, the end
// of the flow (and a failure) everything; failed when the game cannot go
// on.
struct NetMenuSceneRelease {
    int32_t level = 0;
    bool keepBoards = false;
    bool failed = false;
    // Training while waiting draws the network-mode banner with the menu
    // pattern's icons, so a leave for it keeps that pattern.
    bool keepMenuPattern = false;
};
NetMenuSceneRelease NetMenuScene_ReleaseOf(int32_t exitResult);

// Why the scene is entered (unless it comes back from the online menus' own
// character select): a fresh visit while no online battle was played;
// after one, the return of its session's kind (the battle record's mode
// kind: 1 a casual or rank match, 2 a room's battle); any other kind is a
// fresh visit.
int32_t NetMenuScene_EntryKind(int32_t onlineBattle, int32_t sessionKind);

// The scene function: 1, or 0 when the online mode failed (the game ends).
int32_t NetMenuScene_Update();
