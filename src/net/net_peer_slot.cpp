/*
 * Passes a peer's messages between threads through a bounded queue and unpacks the oldest one into
 * a reader for the game.
 */
#include "net/net_peer_slot.h"

#include <cstring>

bool NetRecvRing::Push(const uint8_t* data, size_t size) {
    std::lock_guard lock(mutex_);
    if (messages_.size() >= kNetRecvRingMessages) return false;
    messages_.emplace_back(data, data + size);
    return true;
}

int32_t NetRecvRing::Pop(uint8_t* out, size_t capacity) {
    std::lock_guard lock(mutex_);
    if (messages_.empty()) return -1;
    const std::vector<uint8_t> message = std::move(messages_.front());
    // Removed before the size check, so an oversized message can't block those behind it.
    messages_.pop_front();
    if (message.size() > capacity) return -1;
    if (!message.empty()) std::memcpy(out, message.data(), message.size());
    return int32_t(message.size());
}

size_t NetRecvRing::Count() const {
    std::lock_guard lock(mutex_);
    return messages_.size();
}

uint8_t NetPeerSlot_GetFlag(const NetPeerSlot& slot) { return slot.bytes[9]; }

int32_t NetPeerSlot_Receive(NetPeerSlot& slot, NetMessageReader& reader) {
    const int32_t length = slot.ring.Pop(reader.buffer, sizeof reader.buffer);
    reader.length = length;
    // Catches the -1 from Pop as well as messages of 0 or 1 byte.
    if (length < kNetMessageHeaderBytes) return -1;
    reader.data = reader.buffer;
    reader.position = 0;
    // High byte first: the bytes 1 and 2 give 258.
    reader.firstWord = uint16_t(reader.buffer[0] << 8 | reader.buffer[1]);
    reader.position = kNetMessageHeaderBytes;
    return length;
}
