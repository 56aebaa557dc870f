// The store's peer messages over UDP: one socket per process, messages to
// and from peers named by their 64-bit store ids on channels 0 to 255.
//
// - An id-to-endpoint map says where each peer is. A datagram from an
//   endpoint that is not in the map is dropped, and so is one whose header
//   names another sender than the map does: a message's sender is always the
//   id the map gives for where it came from. Truncated, malformed and
//   oversized datagrams are dropped too; every drop is counted.
// - Unreliable sends (flag 1) go out once. Reliable sends (flag 8) are
//   numbered per (peer, channel), acknowledged, resent every 100 ms and handed
//   to the receiver once and in order, at most 128 unacknowledged on the wire
//   per stream; after 5 s (as configured) without an acknowledgement
//   the layer gives the stream up, drops what it still held for it, refuses
//   further reliable sends on it until the peer is set again, and reports
//   the failure through the store's callbacks (game thread).
// - Received messages wait in one queue per channel until a caller takes
//   them; a full queue drops what arrives (a reliable message is then not
//   acknowledged, so it comes again).
// - Faults (loss, duplication, delay, jitter, reordering, a partition) can be
//   played on what this process sends, so the game's own resends can be
//   tried on loopback. A held datagram leaves once its delay has passed in
//   real time, as on a line, or on the game's clock (Os_MonotonicNs): the
//   same clock in the game; under a test's virtual clock, which stands
//   still while machines wait for each other and runs ahead while frames
//   are not paced, whichever comes first. The resends and the give-up
//   follow the game's clock.
//
// Every call may come from any thread. An I/O thread of the layer reads the
// socket, answers acknowledgements, resends and sends delayed datagrams.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/store/peer_config.h"
#include "platform/store/peer_datagram.h"

constexpr int32_t kPeerSendUnreliable = 1;
// The flag bit of a reliable send (the store's flags 8 and 9).
constexpr int32_t kPeerSendReliable = 8;

// The store's result codes for a send.
enum class PeerResult : int32_t { Ok = 1, Fail = 2, NoConnection = 3, InvalidParam = 8, LimitExceeded = 25 };

struct PeerMessage {
    uint64_t sender = 0;  // as the endpoint map names it
    uint8_t channel = 0;
    std::vector<uint8_t> bytes;
};

struct PeerMessageStats {
    uint64_t datagrams_sent = 0;
    uint64_t bytes_sent = 0;  // UDP payloads, headers included
    uint64_t datagrams_received = 0;
    uint64_t bytes_received = 0;
    uint64_t messages_delivered = 0;  // into a channel queue
    uint64_t resends = 0;
    uint64_t repeats_ignored = 0;  // reliable messages that had arrived before
    uint64_t reliable_give_ups = 0;
    uint64_t send_errors = 0;
    uint64_t dropped_unknown_endpoint = 0;
    uint64_t dropped_wrong_sender = 0;
    uint64_t dropped_truncated = 0;
    uint64_t dropped_malformed = 0;
    uint64_t dropped_oversized = 0;
    uint64_t dropped_queue_full = 0;
    uint64_t dropped_out_of_window = 0;
    // Faults played.
    uint64_t fault_lost = 0;
    uint64_t fault_duplicated = 0;
    uint64_t fault_reordered = 0;
    uint64_t partition_dropped = 0;
};

class PeerMessages {
public:
    static constexpr int64_t kResendMs = 100;
    // Unacknowledged reliable messages one (peer, channel) may hold; a send
    // past it answers LimitExceeded.
    static constexpr size_t kMaxPendingPerStream = 1024;
    // Of those, how many are on the wire at once; the rest wait their turn,
    // so a stream never floods the socket with more than the receiver keeps.
    static constexpr size_t kSendWindow = 128;
    // How far ahead of the next expected number a reliable message is kept.
    static constexpr uint32_t kReorderWindow = 512;
    static constexpr size_t kMaxQueuedPerChannel = 4096;

    PeerMessages();
    ~PeerMessages();
    PeerMessages(const PeerMessages&) = delete;
    PeerMessages& operator=(const PeerMessages&) = delete;

    // Binds the socket and starts the I/O thread; false with the reason when
    // the socket cannot be had or the peer table names an id twice.
    bool Open(const PeerMessageConfig& config, std::string* error);
    void Close();
    bool IsOpen() const;
    uint64_t LocalId() const;
    // Where the socket is bound (the port the system chose for port 0).
    PeerEndpoint LocalEndpoint() const;

    // Maps id to endpoint. false for id 0, the local id, or an endpoint that
    // already belongs to another id. Setting a peer again clears a stream
    // the layer gave up.
    bool SetPeer(uint64_t id, const PeerEndpoint& endpoint);
    // Forgets the peer and every stream to and from it.
    void RemovePeer(uint64_t id);

    PeerResult SendMessageToUser(uint64_t id, int32_t channel, int32_t flags, const void* data, size_t size);
    // Moves at most max waiting messages of channel, in arrival order, to the
    // end of out; how many.
    int32_t ReceiveMessagesOnChannel(int32_t channel, int32_t max, std::vector<PeerMessage>* out);
    // Waits at most timeout_ms for a message on channel; whether one waits.
    // A poller that would otherwise sleep between polls wakes as soon as
    // something arrives.
    bool WaitForMessages(int32_t channel, int32_t timeout_ms);

    void SetFaults(const PeerFaults& faults);
    void SetPartition(bool on);
    // Called on the game thread (through Store_RunCallbacks) when a reliable
    // stream is given up.
    void SetStreamFailedHandler(std::function<void(uint64_t peer, uint8_t channel)> handler);

    PeerMessageStats Stats() const;

private:
    struct State;
    void RunIo();
    std::unique_ptr<State> state_;
};
