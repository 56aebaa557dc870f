// Feeds a peer slot's receive ring what a peer could send and reads it back
// as the online menus do: every input is split into messages by a length
// byte before each. A message handed out is never longer than the reader's
// buffer and always holds its first word.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "net/net_peer_slot.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto slot = std::make_unique<NetPeerSlot>();
    auto reader = std::make_unique<NetMessageReader>();
    size_t at = 0;
    while (at < size) {
        // Two length bytes let a message pass the reader's buffer size.
        const size_t wanted = at + 1 < size ? size_t(data[at]) << 2 | (data[at + 1] & 3) : 0;
        at += 2;
        const size_t length = at < size ? std::min(wanted, size - at) : 0;
        slot->ring.Push(data + (at < size ? at : size), length);
        at += length;
        const int32_t got = NetPeerSlot_Receive(*slot, *reader);
        if (got == -1) continue;
        if (got < kNetMessageHeaderBytes || got > kNetMessageReaderBytes || reader->position != 2) std::abort();
        if (reader->firstWord != uint16_t(reader->buffer[0] << 8 | reader->buffer[1])) std::abort();
    }
    while (NetPeerSlot_Receive(*slot, *reader) != -1 || slot->ring.Count() > 0) {
    }
    return 0;
}
