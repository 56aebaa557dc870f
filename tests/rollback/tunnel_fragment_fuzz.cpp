// Feeds the datagram tunnel what a peer could send. The input is a run of
// steps, each a byte that picks the step and then the step's bytes: a data
// fragment (222 bytes), an acknowledgement (10 bytes), a tick, or taking the
// next complete message. A fragment the reader takes must write back to the
// bytes it came from; a message handed out never exceeds the largest one.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "rollback/network/datagram_tunnel.h"

namespace {

constexpr uint64_t kPeer = 2;

class SilentLink : public TunnelLink {
public:
    void SendDatagram(uint64_t, const uint8_t*, size_t size) override {
        if (size != kTunnelAckDatagramBytes && size != kTunnelDataDatagramBytes) std::abort();
    }
};

void CheckRoundTrip(const uint8_t* data, size_t size) {
    TunnelFragment fragment;
    if (!TunnelFragment_Read(data, size, &fragment)) return;
    uint8_t written[kTunnelDataDatagramBytes];
    TunnelFragment_Write(fragment, written);
    if (!std::equal(written, written + 22 + fragment.length, data)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SilentLink link;
    DatagramTunnel tunnel(link);
    tunnel.AllowPeer(kPeer);
    static uint8_t message[kTunnelMaxMessageBytes];
    size_t at = 0;
    while (at < size) {
        const uint8_t step = data[at++] % 4;
        const size_t rest = size - at;
        switch (step) {
            case 0: {
                const size_t length = std::min(rest, kTunnelDataDatagramBytes);
                CheckRoundTrip(data + at, length);
                tunnel.OnDataFragment(kPeer, data + at, length);
                at += length;
                break;
            }
            case 1: {
                const size_t length = std::min(rest, kTunnelAckDatagramBytes);
                tunnel.OnFragmentAck(kPeer, data + at, length);
                at += length;
                break;
            }
            case 2: tunnel.Tick(); break;
            case 3: {
                uint64_t sender = 0;
                size_t length = 0;
                if (tunnel.Receive(&sender, message, sizeof message, &length) &&
                    (sender != kPeer || length == 0 || length > kTunnelMaxMessageBytes))
                    std::abort();
                break;
            }
        }
    }
    return 0;
}
