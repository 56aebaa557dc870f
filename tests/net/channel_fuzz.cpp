// Feeds the reliable channels and the join channel what a peer could send.
// The input is a run of steps, each a byte that picks the step, then for a
// datagram a length byte pair and that many bytes: a datagram to the channel
// set (as the receive thread's type table lets it through), one to the join
// channel, a frame of resends and join steps, or taking the next message.
// A message handed out never exceeds its channel's largest, and the join
// channel never holds more than its block.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "net/join_channel.h"
#include "net/net_channel.h"

namespace {

constexpr uint64_t kSelf = 1, kPeer = 2;

class SilentLink : public NetDatagramLink {
public:
    uint64_t LocalId() const override { return kSelf; }
    void Send(const NetPeerAddress&, const uint8_t*, size_t size) override {
        if (size > kNetPeerRecvBytes) std::abort();
    }
};

// The datagram the receive thread would hand over, or false when its type
// table drops it.
bool Load(const uint8_t* data, size_t size, NetRecvDatagram* datagram) {
    NetDatagram_Load(datagram, PeerMessage{kPeer, uint8_t(kNetPeerChannel), std::vector<uint8_t>(data, data + size)});
    return NetDatagram_Check(*datagram) == NetDatagramCheck::Ok;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SilentLink link;
    NetRoomState room;
    NetChannelSet channels(link, room);
    channels.Init();
    channels.match.Reset(NetPeerAddress{kPeer});
    channels.members[0].Reset(NetPeerAddress{kPeer});
    channels.second_receive.Reset(NetPeerAddress{kPeer});
    channels.second_send.Reset(NetPeerAddress{kPeer});
    NetJoinChannel join(link);
    join.SetInterval();
    join.SetPeer(NetPeerAddress{kPeer});
    join.PrepareSend();
    join.PrepareReceive();
    join.StartSend();
    join.StartReceive();
    static NetRecvDatagram datagram;
    std::vector<uint8_t> message;
    size_t at = 0;
    while (at < size) {
        const uint8_t step = data[at++] % 4;
        if (step < 2) {
            if (size - at < 2) break;
            const size_t length = std::min<size_t>(size_t(data[at]) << 8 | data[at + 1], size - at - 2);
            at += 2;
            if (Load(data + at, length, &datagram)) {
                const uint8_t type = datagram.data[0];
                if (step == 0 && (type == kNetChannelMessage || type == kNetChannelAck)) channels.OnDatagram(datagram);
                if (step == 1 && type == kNetJoinChannelRequest) join.OnRequest(datagram);
                if (step == 1 && type == kNetJoinChannelAnswer) join.OnAnswer(datagram);
            }
            at += length;
        } else if (step == 2) {
            channels.ResendDue();
            join.Step();
        } else {
            for (NetChannel* channel : {&channels.match, &channels.members[0], &channels.second_receive})
                if (channel->Receive(&message) >= 0 && message.size() > channel->MaxMessageBytes()) std::abort();
        }
        if (join.ReceivedCount() > kJoinBlockBytes) std::abort();
    }
    return 0;
}
