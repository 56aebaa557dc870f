// The online menus' outer process of a visit to a casual or rank match room
// (online/rooms/room_process.h; not a player-match room): it starts the
// room visit, tests the network every frame before the visit runs, winds
// the visit down when the network is lost, and once the visit has ended
// hands the shared caption and pair panel back and reports one result.
//
// Results, read once Update returns false:
//   2 the room battle goes ahead      3-5 the training wait (sub-kinds 0-2)
//   6 the room panel was left         7 ended after a message
//   8 the network unavailable         9 the link lost     10 signed out
//
// The training wait's three: 3 a player who trains from the panel's
// training item or the room list while rooms are sought for it, 4 a host
// who trains while its room waits (and the rematch below), 5 never: this
// game's panel (the rank setting panel) has no default-fighters answer, and
// every road goes straight into training (the online menus take 3 and 5
// alike, with the default fighters).
//
// A visit for the next match (StartForNextMatch) starts in the room's wait
// and ends as a left panel (6) where the room would go back to its panel.
// A visit taken up from training straight into its pairing
// (ResumeFromTraining) whose pairing does not go ahead (declined, or the
// opponent lost, each after its message) ends as the rematch (4): the
// player trains again with the same fighters while rooms are sought anew.
//
// States: 0 idle, 1 running, 2 winding down after a network loss, 3
// finishing (the caption and pair panel step once more), 4 finished.
//
// Game thread only.
#pragma once
#include <cstdint>
#include <functional>

#include "online/rooms/room_process.h"

enum NetRoomEntryProcState : int32_t {
    kNetEntryIdle = 0,
    kNetEntryRunning = 1,
    kNetEntryWindingDown = 2,
    kNetEntryFinishing = 3,
    kNetEntryFinished = 4,
};

constexpr int32_t kNetEntryResultRunning = 1;
constexpr int32_t kNetEntryResultBattle = 2;
constexpr int32_t kNetEntryResultRematch = 4;
constexpr int32_t kNetEntryResultPanelLeft = 6;
constexpr int32_t kNetEntryResultAfterMessage = 7;

class NetRoomEntryProcess {
public:
    explicit NetRoomEntryProcess(NetLineMeasure& measure = NetLineMeasure_Link()) : room(measure) { Reset(); }
    NetRoomEntryProcess(const NetRoomEntryProcess&) = delete;
    NetRoomEntryProcess& operator=(const NetRoomEntryProcess&) = delete;

    void Reset();
    // A visit for kind 0 (the player hosts) or 1 (the player joins); any
    // other kind has no side. The match kind: casual or rank.
    void StartForKind(int32_t kind, NetCaption* withCaption, NetCharaPairPanel* withPairPanel,
                      int32_t matchKind = kNetRoomMatchCasual);
    // The next match of a visit whose battle is over, started outside the
    // online scene: the room it was found in pairs its two players again,
    // without the panel or the room list. The side is the one this player
    // took (0 the room's owner waits for its opponent, 1 joins the owner),
    // the match kind the visit's. Its messages are drawn on messageLayer,
    // the layer of the caption that shows over the battle's screens (a
    // visit's messages stand on its caption's layer); giving up the wait
    // ends it as a left panel would.
    void StartForNextMatch(int32_t side, int32_t matchKind, int32_t messageLayer = kNetRoomDialogLayer);
    // A visit begun afresh (StartForKind) that comes back from training with
    // the player connected: the room's pairing opens once the visit's music
    // has loaded, without the panel.
    void ResumeFromTraining();
    // One frame; false once finished (and while idle).
    bool Update();
    // The held caption is drawn by its owner; this draws the visit.
    void Draw() { room.Draw(); }

    // The message row of the visit's ending, and its reason tests.
    int32_t GetEndDialogRow() const { return room.EndDialogRow(); }
    bool HasEndReason() const { return room.endReason != kNetRoomEndNone; }
    // Whether the visit is a rank match (its battle counts for the ranks);
    // kept once it has ended, until the next start.
    bool IsRanked() const { return room.matchKind == kNetRoomMatchRank; }

    NetCaption* Caption() const { return caption_; }
    NetCharaPairPanel* PairPanel() const { return pairPanel_; }

    int32_t state = kNetEntryIdle;
    int32_t startKind = -1;
    int32_t result = 0;
    int32_t pendingResult = 0;
    NetRoomProcess room;
    // The online menus' network state (1 link lost, 2 signed out, 3
    // unavailable; 0 usable). Empty: always usable.
    std::function<int32_t()> networkState;
    // Steps the caption and pair panel once while finishing (empty:
    // nothing).
    std::function<void()> stepShared;

private:
    void BeginFinish();
    void RaiseMessage() const;

    NetCaption* caption_ = nullptr;
    NetCharaPairPanel* pairPanel_ = nullptr;
    // A next match's visit: it never goes back to the panel, and its
    // messages stand on this layer whoever opened them.
    bool nextMatch_ = false;
    int32_t messageLayer_ = kNetRoomDialogLayer;
    // Taken up from training: a pairing that does not go ahead trains again.
    bool fromTraining_ = false;
};
