// The room-entry steps: how the online menus' casual and rank match visit
// (online/rooms/room_entry_process.h) is driven from outside the online
// scene, so that the next match can be entered straight from a match's
// overlay while the match session goes on: the overlay re-arms the entry
// when it switches to its entry (ResetRoomEntryForNextMatch), steps it every
// frame (StepRoomEntry, or PollRoomEntry where the background is not its to
// draw) and, once the entry reports success, hands the match to the VS
// screen (StartMatchFromRoomEntry, exit request kind 4). Beside them: the
// poll of the online menus' two text entries, the overlay of the entry's
// dialogs, and the view triple each online sub-screen carries (its caption,
// its pair panel and whether it shows the now-loading screen).
//
// The entry's words, as the steps read and write them: active, result and
// run (1 while the entry is armed), the sub-process kind (13 the visit's
// room, 18 re-armed for the next match, 22 a visit resumed after its
// match), its two sub-results (the second: 1 the match goes ahead, 2 the
// visit ended, the first then saying why, 0 for no reason) and its list
// word (1 or 3 while the visit's list asks for the common dialog).
//
// What the steps run of the session and the screens comes through
// NetRoomEntryStepServices (NetRoomEntrySteps_GameServices are the game's),
// so that tests drive them with fakes; an empty service does nothing and an
// empty query answers false (or -1 for the local member's slot).
//
// Locks: the reset clears the session under the session mutex, each relay
// channel under its own lock and the relay state under the relay's lock,
// one at a time and in that order, never two at once
// (net/net_lock_order.h checks it). Everything else runs on the game thread
// without locks.
#pragma once
#include <cstdint>
#include <functional>
#include <mutex>

class CNetworkMenuImeDialog;
class CNowLoading;
class NetCharaPairPanel;
struct NetCaption;

enum NetRoomEntrySubKind : int32_t {
    kNetEntrySubRoom = 13,
    kNetEntrySubNextMatch = 18,
    kNetEntrySubResumed = 22,
};

enum NetRoomEntrySubResult : int32_t {
    kNetEntrySubRunning = 0,
    kNetEntrySubMatch = 1,
    kNetEntrySubEnded = 2,
};

// PollRoomEntry's answer for a visit that ended without a reason.
constexpr int32_t kNetEntryPollEndedQuietly = 8;
// The layer the entry's matching dialog is drawn on over a match.
constexpr int32_t kNetEntryMatchingLayer = 1034;

struct NetRoomEntryWords {
    int32_t active = 0;
    int32_t result = 0;
    int32_t run = 0;
    int32_t subKind = 0;
    int32_t subResult1 = 0;
    int32_t subResult2 = kNetEntrySubRunning;
    int32_t listWord = 0;
};

struct NetRoomEntryStepServices {
    // The session's room-entry flag: the entry runs from outside the online
    // scene.
    std::function<bool()> roomEntryFlag;
    std::function<bool()> musicStarted;
    std::function<void()> updateBackground;
    // One frame of the visit: true while it runs; once it has ended, its
    // sub-results written into the words.
    std::function<bool(NetRoomEntryWords&)> updateEntry;
    // The visit taken up again where its match left it.
    std::function<void()> resumeEntry;
    std::function<void()> closeDialog;
    // Exit request kind 4 applied at once: the match through the VS screen.
    std::function<void()> startMatch;
    // The reset's first steps: the pings and the room's lobby record (each
    // under its own lock, taken before any of the session's).
    std::function<void()> resetPings;
    std::function<void()> resetLobby;
    // The reset's locked steps: the session mutex (null: no session) and
    // the session cleared under it; each relay channel reset (it takes its
    // own lock); the relay state reset (likewise). The session's check of
    // its state comes after all.
    std::function<std::recursive_mutex*()> sessionMutex;
    std::function<void()> clearSession;
    std::function<void(int32_t channel)> resetRelayChannel;
    std::function<void()> resetRelayState;
    std::function<void()> checkSession;
    // The entry overlay: the common dialog, the session's two pending flags
    // both set, the local member's slot (negative: none), the matching
    // dialog's state and its draw.
    std::function<void()> drawCommonDialog;
    std::function<bool()> pendingFlagsSet;
    std::function<int32_t()> localMemberSlot;
    std::function<int32_t()> matchingState;
    std::function<void(int32_t layer)> drawMatching;
    // The views' now-loading screen and whether the menus' music still loads.
    CNowLoading* nowLoading = nullptr;
    std::function<bool()> musicLoading;
};
NetRoomEntryStepServices NetRoomEntrySteps_GameServices();

struct NetRoomEntrySteps {
    NetRoomEntryWords words;
    NetRoomEntryStepServices services;
};
// The online menus' one entry record (its services the game's until a test
// sets others).
NetRoomEntrySteps& NetRoomEntrySteps_Get();

// 0 without stepping anything while the room-entry flag is clear; else the
// menus' background (with their music started) and the visit: 0 while it
// runs, then its dialog closed and 1 for a match that goes ahead, -1 for a
// visit that ended, 0 otherwise.
int32_t NetMenuTop_StepRoomEntry();
// The same without the background: once the visit has ended (room-entry
// flag set), its dialog closed; a visit that ended answers -1 with a reason
// and 8 without one; anything else 0.
int32_t NetMenuTop_PollRoomEntry();
// With a match that goes ahead: exit request kind 4 applied at once.
void NetMenuTop_StartMatchFromRoomEntry();
// Re-arms the entry for the next match: result and run 1, both sub-results
// 0, the pings and the lobby record reset; the session,
// the three relay channels and the relay state cleared one at a time under
// their own locks; the session's state checked; sub-process kind 18, active.
void NetMenuTop_ResetRoomEntryForNextMatch();
// Result, run and active 1; a resumed visit (kind 22) that had ended has
// both sub-results cleared and goes on: true. False otherwise.
bool NetMenuTop_ResumeRoomEntry();

// The online menus' two text entries stepped while either's input runs
// (a running entry updated, a closing one finished once its input has
// ended, as result 6); false, with nothing stepped, while neither's runs.
bool NetMenuTop_PollTextEntry(CNetworkMenuImeDialog& first, CNetworkMenuImeDialog& second);
bool NetMenuTop_PollTextEntry();

// The entry's dialogs over a match: in the visit's room with its list
// asking for it, the common dialog unless the session waits on both its
// pending flags for a member it has; in the room or a resumed visit, the
// matching dialog while it is open.
void NetMenuTop_DrawEntryOverlay();

// A sub-screen's caption, pair panel (either may be null) and whether it
// shows the now-loading screen.
struct NetMenuViews {
    NetCaption* caption = nullptr;
    NetCharaPairPanel* panel = nullptr;
    bool nowLoading = false;
};
// Steps the caption and the panel, and with the flag the now-loading
// screen: true while the flag is set and the music still loads (never
// without the flag).
bool NetMenuViews_Update(const NetMenuViews& views);
// The caption, and with the flag the now-loading screen.
void NetMenuViews_Draw(const NetMenuViews& views);
