// The signaling contact: a member that learns of another sends it a 32-byte
// message on store channel 10 and gets one back on 11. Only the sender of
// each message counts (its content is zeros): taking one tells the
// signaling layer that the sender is reachable. Messages wait on their
// channels until this machine's lobby layer has confirmed its room.
#pragma once
#include <cstdint>
#include <functional>

#include "platform/store/peer_messages.h"
#include "services/peer_requests.h"

constexpr int32_t kSignalContactChannel = 10;
constexpr int32_t kSignalAnswerChannel = 11;
constexpr size_t kSignalContactBytes = 32;

struct NetSignalHooks {
    // The lobby layer's room-confirmed flag.
    std::function<bool()> room_confirmed;
    // The signaling layer's events for a reachable peer; while unset the
    // contact poll does nothing.
    std::function<void(uint64_t peer)> reached;
};

class NetSignal {
public:
    NetSignal(PeerMessages& layer, NetPeerRequests& requests) : layer_(layer), requests_(requests) {}
    void SetHooks(NetSignalHooks hooks) { hooks_ = std::move(hooks); }

    // false when the store refused the send.
    bool SendContact(uint64_t peer);
    // Takes one message of channel 10 or 11 while the room is confirmed and
    // reports its sender; the sender, or 0 when none was taken.
    uint64_t Receive(int32_t channel);
    // Once a frame: one contact answered, one answer taken, then the line
    // requests polled.
    void Poll();

private:
    PeerMessages& layer_;
    NetPeerRequests& requests_;
    NetSignalHooks hooks_;
};
