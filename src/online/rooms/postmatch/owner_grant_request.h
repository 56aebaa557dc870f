// The offer of the room owner's role to a member: the owner's offer message
// arrives, a message window shows the offer until the member closes it
// (direction up or down held with button 8 pressed; it never times out),
// then the common network dialog asks for the answer. The dialog opens only
// once the window has finished closing.
//
// The room keeps one, opens it with the sender's member index when the
// offer came from the room's current owner (Accepts; an offer from any
// other member opens nothing), steps and draws it once a frame, and resets
// it on the first false Update.
//
// States: 0 idle, 1 offer window shown, 2 answer dialog shown, 3 finished.
// Game thread only.
#pragma once
#include <cstdint>

#include "online/screens/matching_window.h"

enum NetOwnerGrantState : int32_t {
    kOwnerGrantIdle = 0,
    kOwnerGrantOffer = 1,
    kOwnerGrantAnswer = 2,
    kOwnerGrantFinished = 3,
};

constexpr int32_t kOwnerGrantLayer = 700;
// The room's text table cell of the offer's title, the key text of its body
// and the common network dialog row of the answer.
constexpr int32_t kOwnerGrantTitleCell = 51;
constexpr int32_t kOwnerGrantBodyKeyText = 83;
constexpr int32_t kOwnerGrantDialogRow = 164;
constexpr int32_t kOwnerGrantCloseButton = 8;

class NetOwnerGrantRequest {
public:
    NetOwnerGrantRequest() = default;

    // An offer counts only from the member that owns the room now, and only
    // while no other offer is open (the first sender stays).
    bool Accepts(int32_t fromMember, int32_t ownerMember) const;
    void Reset();
    void Open(int32_t fromMember);
    // One frame; true while the offer or the answer shows. inputAllowed is
    // false while another window of the room takes the pad.
    bool Update(bool inputAllowed);
    void Draw();

    int32_t state = kOwnerGrantIdle;
    int32_t sender = -1;
    int32_t layer = 0;
    uint8_t active = 0;
    uint8_t dialogOpen = 0;
    // The answer dialog's yes, once it has closed.
    bool accepted = false;
    NetMatchingWindow window;
};
