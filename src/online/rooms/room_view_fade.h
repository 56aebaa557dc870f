// Two small records of the player-match room's view, stepped by the room's
// frame while the room screen shows.
//
// The view fade (NetRoomViewFade) takes the room's view away while the room
// hides it (an overlay of the room up, the room busy with an operation or
// its battle) and brings it back once the room shows it again; a room popup
// takes it away too, and a player card opened over that popup keeps it
// away. Each change is reported through one of four event bytes, which the
// view reads and clears; the fade's value (0-255) follows a 7-step move, and each step leaves it
// in the room screen's g_NetRoomViewFade, which dims the room beneath.
//
// States: 0 idle, 1 waiting to fade in, 2 shown, 3 hidden by the room, 4
// hidden by a popup, 5 hidden by a player card over the popup.
//
// The slot results (NetRoomSlotResult, one per member slot) show a room
// battle's result on the room screen: when a member's result request is
// there (1 win, 2 lose), the member's fighter side, if it is one of the two
// fighters, takes the winner's or the loser's pose and the win or lose word
// rises over it; once the words have risen the member's result counts as
// shown. A member that is not one of the two fighters shows nothing and
// counts as shown on the next step.
//
// Slot states: 0 idle, 1 waiting for a result, 2 showing, 3 done.
//
// Game thread only.
#pragma once
#include <array>
#include <cstdint>

#include "net/net_room_state.h"
#include "online/ui/pos_movers.h"

class NetRoomMemberScreen;
struct NetRoomLinesSource;

enum NetRoomViewFadeState : int32_t {
    kViewFadeIdle = 0,
    kViewFadeWaiting = 1,
    kViewFadeShown = 2,
    kViewFadeHidden = 3,
    kViewFadePopup = 4,
    kViewFadeCard = 5,
};

// What the fade reads of the room this frame.
struct NetRoomViewFadeInput {
    // The room takes its view (the room's session runs and its screen is
    // up); while false a waiting fade stays waiting.
    bool viewReady = false;
    // The room hides its view: an overlay of the room is up, an operation
    // is pending, or its battle is on the way.
    bool hidesView = false;
    bool popupShown = false;
    bool cardShown = false;
};

struct NetRoomViewEvents {
    bool popupClosed = false;  // E1
    bool popupOpened = false;  // E2
    bool shown = false;        // E3
    bool hidden = false;       // E4
};

class NetRoomViewFade {
public:
    static constexpr int32_t kFadeSteps = 7;

    NetRoomViewFade() { mover_.solve = true; }

    // Idle, the mover at rest at 0.
    void Reset();
    // Waiting for the room to take its view.
    void Wait();
    void Step(const NetRoomViewFadeInput& input);
    // The events since the last take, cleared.
    NetRoomViewEvents TakeEvents();

    int32_t State() const { return state_; }
    int32_t Value() const { return value_; }

private:
    void FadeIn();
    void TurnBack();

    int32_t state_ = kViewFadeIdle;
    int32_t value_ = 0;
    CPosMover mover_;
    NetRoomViewEvents events_;
};

// A room battle's result per member slot (1 win, 2 lose, -1 none) and
// whether it has been shown.
struct NetRoomResultRequests {
    static constexpr int32_t kNone = -1;
    static constexpr int32_t kWin = 1;
    static constexpr int32_t kLose = 2;

    std::array<int32_t, kNetRoomMembers> requests;
    std::array<uint8_t, kNetRoomMembers> shown{};

    NetRoomResultRequests() { Reset(); }
    void Reset();
    // The battle's two fighters by member slot (-1: none) and the side that
    // won (0 or 1; anything else, a drawn or undecided battle: no result).
    void SetBattle(const int32_t (&fighterSlots)[2], int32_t winner);
};

enum NetRoomSlotResultState : int32_t {
    kSlotResultIdle = 0,
    kSlotResultWaiting = 1,
    kSlotResultShowing = 2,
    kSlotResultDone = 3,
};

class NetRoomSlotResult {
public:
    // The board poses of a fighter side that won and one that lost.
    static constexpr int32_t kWinnerPose = 2;
    static constexpr int32_t kLoserPose = 3;

    void Start(int32_t member);
    void Reset();
    // The room's member order (a fighter is at position 0 or 1) and the
    // room screen's visual (null: nothing shown, the result still taken).
    void Step(NetRoomResultRequests& results, const NetRoomLinesSource& order, NetRoomMemberScreen* screen);

    int32_t State() const { return state_; }
    int32_t Member() const { return member_; }

private:
    int32_t state_ = kSlotResultIdle;
    int16_t member_ = -1;
};
