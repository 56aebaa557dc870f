// Line measurement between two members: a request on store channel 20 that
// the peer echoes on 21, then a time-stamped request on 22 that it echoes on
// 23. The time between sending on 22 and the echo on 23 is the round trip;
// half of it in microseconds is the reply. Every message is 32 bytes and
// goes reliable without delay; the payload's words are little-endian:
//   0-7   two words of the caller, handed back with the reply
//   8-15  the peer's id
//   16-19 a time stamp in milliseconds
//   20-31 zero
// At most one request per peer is pending. A peer that has not echoed on 21
// after 600 polls fails the request. Polled once a frame on the game thread.
//
// Also here: the store display names as the game's 8-bit text.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/peer_messages.h"

constexpr int32_t kLineRequestChannel = 20;
constexpr int32_t kLineEchoChannel = 21;
constexpr int32_t kLineStampedChannel = 22;
constexpr int32_t kLineStampedEchoChannel = 23;
constexpr size_t kLineRequestBytes = 32;
constexpr int32_t kLineRequestPolls = 600;
// The store's send flags 9: reliable, without delay.
constexpr int32_t kLineRequestSendFlags = 9;

struct NetPeerReply {
    uint32_t caller[2] = {};
    uint32_t half_round_trip_us = 0;
};

// Called with the reply, or with null when the request failed (refused or
// timed out).
using NetPeerReplyHandler = std::function<void(const NetPeerReply* reply)>;

using NetMilliClock = uint32_t (*)();

class NetPeerRequests {
public:
    // clock: the millisecond time stamps (the game's millisecond timer).
    explicit NetPeerRequests(PeerMessages& layer, NetMilliClock clock = nullptr);

    // 0 when the request went out; -1 when one to peer is pending (nothing
    // sent, the handler not called) or the store refused the send (the
    // handler was called with failure).
    int32_t Send(uint32_t word0, uint32_t word1, uint64_t peer, NetPeerReplyHandler handler);
    // Echoes what peers ask on 20 and 22, goes on with the requests they
    // echoed on 21 and 23, and counts the silent ones down.
    void Poll();
    bool IsPending(uint64_t peer) const;
    size_t PendingCount() const { return pending_.size(); }

private:
    struct Pending {
        NetPeerReplyHandler handler;
        int32_t countdown = kLineRequestPolls;  // -1 once the peer echoed on 21
        uint64_t peer = 0;
        std::array<uint8_t, kLineRequestBytes> payload{};
        uint32_t stamped_at = 0;  // when the request on 22 went out
    };
    std::vector<Pending>::iterator Find(uint64_t peer);
    void Take(int32_t channel, std::vector<PeerMessage>* out);
    void EchoAll(int32_t from, int32_t to);
    void OnEcho();
    void OnStampedEcho();
    void CountDown();

    PeerMessages& layer_;
    NetMilliClock clock_;
    std::vector<Pending> pending_;  // in send order
};

// A store display name (UTF-8) as the game's 8-bit text: at most max_units
// UTF-16 units of it (16 or 20; never more than 32), in Japanese code page
// text. Filtered, every unit above 127 reads '*'; unfiltered, a character the
// code page does not hold reads '?'.
std::string PersonaName_ToGameText(std::string_view utf8, size_t max_units, bool filter);
