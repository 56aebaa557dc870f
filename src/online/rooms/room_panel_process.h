// One visit to the casual and rank match rooms' panel (the rank setting
// panel, not a player-match room's menus) on behalf of the room visit: it
// opens the panel, steps it, and turns how it was left into a result. Two
// outside events close the panel while it is shown: an abort asked by the
// owner, and a lobby join asked through the store that the running session
// cannot drop.
//
// The panel's item row (NetRoomPanel_Item) says what its start does: host
// a room, open the room list, or train while waiting as the room list's
// training button does (so no visit ends in training with character select
// first; online/rooms/room_entry_process.h).
//
// Results (read once the phase is 4):
//   2 the panel was left by its first exit (the player started)
//   3 its second exit (the player cancelled: the visit ends quietly)
//   4 a lobby join arrived while the panel was shown
//   5 the owner asked for an abort
//   6 the panel reported an abort by itself
// Phases: 0 idle, 1 shown, 2 closing after a lobby join, 3 closing after an
// abort, 4 finished.
#pragma once
#include <array>
#include <cstdint>

#include "online/res/rank_settings/rank_setting_panel.h"

enum NetRoomPanelPhase : int32_t {
    kNetRoomPanelIdle = 0,
    kNetRoomPanelShown = 1,
    kNetPanelClosingForJoin = 2,
    kNetPanelClosingForAbort = 3,
    kNetPanelFinished = 4,
};

constexpr int32_t kNetPanelResultRunning = 1;
constexpr int32_t kNetPanelResultFirstExit = 2;
constexpr int32_t kNetPanelResultSecondExit = 3;
constexpr int32_t kNetPanelResultJoin = 4;
constexpr int32_t kNetPanelResultAbort = 5;
constexpr int32_t kNetPanelResultCancelled = 6;

// The panel's kind for the online setting word: 0-7 and 9 as they are, any
// other value 8.
int32_t NetRoomPanel_KindFor(int32_t settingWord);

// The line the panel's connection row asks of an opponent, as a room's
// connection limit: 0 any, then 4 down to 1 for ever better lines.
int32_t NetRoomPanel_ConnectionLevel(const NetRoomPanel& panel);

// The item the panel was left with (a NetRoomPanelItem): how the visit goes
// on from its start; hosting for a choice outside the row's.
int32_t NetRoomPanel_Item(const NetRoomPanel& panel);

// The panel with its open mode, the decision it was left with and its kind.
// States: 0 idle, 1 open, 2 decided. Decision: -1 none, 0 first exit, 1
// second exit.
struct NetRoomPanelHost {
    void Reset();
    // Opens the panel in mode 0 or 1 with the kind record.
    void Open(int32_t withMode);

    int32_t mode = -1;
    int32_t state = 0;
    int32_t decision = -1;
    std::array<uint8_t, 3> closeFlags{};
    NetRoomPanel panel;
    uint8_t kindSet = 0;
    int32_t kind = -1;
};

class NetRoomPanelProcess {
public:
    NetRoomPanelProcess() { Reset(); }
    NetRoomPanelProcess(const NetRoomPanelProcess&) = delete;
    NetRoomPanelProcess& operator=(const NetRoomPanelProcess&) = delete;

    void Reset();
    // value 0 opens the panel in mode 0, any other in mode 1; the setting
    // word gives its kind.
    void Open(int32_t value, int32_t settingWord);
    void Reopen();
    // One frame; false when idle or finished.
    bool Update();
    void Draw();
    void RequestAbort() { abortRequested = 1; }
    // The panel has closed down (for the room entry's wind-down).
    bool IsIdle() const;

    int32_t startValue = -1;
    int32_t phase = kNetRoomPanelIdle;
    int32_t result = 0;
    int32_t pendingResult = 0;
    uint8_t abortRequested = 0;
    int32_t settingWord = 8;
    NetRoomPanelHost host;
    // Whether a lobby join asked through the store waits to be acted on; a
    // join that the running session makes moot is dropped by the test
    // itself (null: never).
    bool (*joinWaiting)() = nullptr;

private:
    void Step(bool decideResult);
    void CloseForAbort();
    void CloseForJoin();
};
