// A peer slot's receive side as the online menus read it: the messages a
// peer sent wait in the slot's receive ring (filled by the receive thread,
// emptied by the game thread, each under the ring's mutex), and the game
// thread takes the oldest one into a message reader, whose first 16-bit
// word (big-endian) says what the message is.
//
// What waits in the ring came from another machine: a message that does not
// fit the reader's buffer, or is too short to hold its first word, is taken
// out of the ring and refused (-1, as for an empty ring).
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

constexpr int32_t kNetMessageReaderBytes = 512;
constexpr int32_t kNetMessageHeaderBytes = 2;
// At most this many messages wait; a peer that sends more loses the newest.
constexpr size_t kNetRecvRingMessages = 64;

class NetRecvRing {
public:
    // false when the ring is full (the message is dropped).
    bool Push(const uint8_t* data, size_t size);
    // Takes the oldest message out: its length once copied into out, or -1
    // when none waits or it is longer than capacity (it is dropped then).
    int32_t Pop(uint8_t* out, size_t capacity);
    size_t Count() const;

private:
    mutable std::mutex mutex_;
    std::deque<std::vector<uint8_t>> messages_;
};

struct NetPeerSlot {
    uint8_t bytes[10] = {};  // the tenth byte is the slot's flag
    NetRecvRing ring;
};

struct NetMessageReader {
    const uint8_t* data = nullptr;
    int32_t position = 0;
    int32_t length = 0;
    uint16_t firstWord = 0;
    uint8_t buffer[kNetMessageReaderBytes] = {};
};

uint8_t NetPeerSlot_GetFlag(const NetPeerSlot& slot);
// The oldest message of the slot into the reader: its length, with the
// reader at position 2 after the first word; -1 (the reader's data
// untouched but its length) when nothing usable waits.
int32_t NetPeerSlot_Receive(NetPeerSlot& slot, NetMessageReader& reader);
