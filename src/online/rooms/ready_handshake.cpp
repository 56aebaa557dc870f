/*
 * Step announces the local side once, then polls two flags until both are set. Each machine raises
 * its own flag in AnnounceReady and gets the other through Receive, so the guest's ready releases
 * the host, whose go then releases the guest. Start has to come first, since an idle Step does
 * nothing.
 */
#include "online/rooms/ready_handshake.h"

int32_t NetReadyPlaces::PlaceOf(uint16_t id) const {
    // Empty places hold 0xFFFF, so without this test that id would match one.
    if (count == 0 || id == kReadyNoMember) return -1;
    // A list of one still has its second place.
    for (int32_t place = 0; place < 2; ++place)
        if (fighters[place] == id) return place;
    return -1;
}

void NetReadyHandshakeSync::Start() {
    hostReady_ = 0;
    guestReady_ = 0;
    state_ = kReadyStarted;
}

void NetReadyHandshakeSync::Reset() {
    hostReady_ = 0;
    guestReady_ = 0;
    state_ = kReadyIdle;
}

// A message received before the restart still counts, and the next Step announces again.
void NetReadyHandshakeSync::Restart() { state_ = kReadyStarted; }

bool NetReadyHandshakeSync::Receive(uint16_t kind, int32_t fromPlace, bool fromPeer) {
    const bool ready = form_ == kReadyFormRoom ? kind == kRoomReadyKind : kind == kPeerReadyType;
    const bool go = form_ == kReadyFormRoom ? kind == kRoomGoKind : kind == kPeerGoType;
    // An unrelated kind also gets place 0 here, so the kind needs its own test below.
    const bool rightSender = form_ == kReadyFormRoom ? fromPlace == (ready ? 1 : 0) : fromPeer;
    if ((!ready && !go) || !rightSender) return false;
    (ready ? guestReady_ : hostReady_) = 1;
    return true;
}

void NetReadyHandshakeSync::AnnounceReady(const NetReadyPlaces& places, const NetReadySend& send) {
    if (places.role == 0) {
        hostReady_ = 1;
    } else if (places.role == 1) {
        guestReady_ = 1;
        // In the room form only the member at place 1 speaks for the guest.
        const bool speaks = form_ == kReadyFormPeer || places.PlaceOf(places.own) == 1;
        if (speaks && send) send(0, false);
    }
    state_ = kReadyWaiting;
}

bool NetReadyHandshakeSync::Step(const NetReadyPlaces& places, const NetReadySend& send) {
    if (state_ == kReadyStarted) {
        if (places.role < 0) {
            state_ = kReadyDone;
            return false;
        }
        // Even with both flags already set, finishing takes another Step.
        AnnounceReady(places, send);
        return true;
    }
    if (state_ != kReadyWaiting) return false;
    if (!HostReady() || !GuestReady()) return true;
    if (places.role == 0) {
        const bool speaks = form_ == kReadyFormPeer || places.PlaceOf(places.own) == 0;
        if (speaks && send) send(1, true);
    }
    // Leaving the waiting state keeps go from being sent twice.
    state_ = kReadyDone;
    return false;
}
