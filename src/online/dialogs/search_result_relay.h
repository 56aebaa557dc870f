// How the player-match search screen (side A) and the room list that shows
// its results (side B) talk while both run: each side pushes messages (a
// kind and a value) into its outbox and pops its inbox, and side B runs the
// two relays once a frame, which move each outbox into the other side's
// inbox and drop what the phase does not allow.
//
// Phase 0 off (nothing moves, the outboxes keep their messages), 1 open,
// 2 busy: a kind-1 message from side A makes the relay busy, a kind-3
// message from side B opens it again; a phase change applies to the
// messages after it in the same pass. Side B's values never reach side A.
#pragma once
#include <cstdint>
#include <deque>

class NetSwitchQueue {
public:
    void Push(int32_t kind, int32_t value) { messages_.push_back({kind, value}); }
    // False, leaving kind and value as they were, when empty; otherwise the
    // first message, written where the pointers are not null.
    bool Pop(int32_t* kind, int32_t* value);
    void Clear() { messages_.clear(); }
    bool Empty() const { return messages_.empty(); }

private:
    struct Message {
        int32_t kind, value;
    };
    std::deque<Message> messages_;
};

enum NetSearchRelayPhase : int32_t { kNetRelayOff = 0, kNetRelayOpen = 1, kNetRelayBusy = 2 };

class CPlayerMatchSearchResultSwitch {
public:
    // Phase 1 with every queue empty (side B opens).
    void Open();
    // Phase 0 with every queue empty.
    void Close();
    void SetBusy() { phase_ = kNetRelayBusy; }
    void SetOpen() { phase_ = kNetRelayOpen; }
    int32_t Phase() const { return phase_; }

    // Side A's outbox to side B's inbox, then side B's outbox to side A's.
    void RelayMenuToResult();
    void RelayResultToMenu();

    // Side A's outbox and inbox, side B's outbox and inbox. A kind-1 message
    // put straight into side B's inbox makes the relay busy, a kind-3 one
    // into side A's inbox opens it.
    NetSwitchQueue& MenuOut() { return menuOut_; }
    NetSwitchQueue& MenuIn() { return menuIn_; }
    NetSwitchQueue& ResultOut() { return resultOut_; }
    NetSwitchQueue& ResultIn() { return resultIn_; }
    void PushResultIn(int32_t kind, int32_t value);
    void PushMenuIn(int32_t kind);

private:
    void ClearAll();

    int32_t phase_ = kNetRelayOff;
    NetSwitchQueue resultOut_, menuOut_, resultIn_, menuIn_;
};

extern CPlayerMatchSearchResultSwitch g_PlayerMatchSearchResultSwitch;
