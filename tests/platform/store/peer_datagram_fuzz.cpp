// Feeds the peer-message layer's datagram reader whatever could arrive on
// its socket. A datagram the reader takes must write its header back to the
// same bytes, and only an acknowledgement may be refused for carrying bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/store/peer_datagram.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PeerDatagramHeader header;
    const PeerDatagramCheck check = PeerDatagram_Read(data, size, &header);
    if (check == PeerDatagramCheck::Truncated && size >= kPeerDatagramHeaderBytes) std::abort();
    if (check == PeerDatagramCheck::Oversized && size <= kPeerDatagramMaxBytes) std::abort();
    if (check != PeerDatagramCheck::Ok) return 0;
    uint8_t written[kPeerDatagramHeaderBytes];
    if (PeerDatagram_WriteHeader(header, written, sizeof written) != kPeerDatagramHeaderBytes) std::abort();
    if (!std::equal(written, written + kPeerDatagramHeaderBytes, data)) std::abort();
    if (header.kind == PeerDatagramKind::Ack && size != kPeerDatagramHeaderBytes) std::abort();
    return 0;
}
