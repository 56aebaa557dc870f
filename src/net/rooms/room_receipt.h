// What a machine accepts of a received room message. The member slot whose
// channel delivered a message is its sender (the store layer vouches for the
// channel; a machine's post to its own queue comes from its own slot), and
// every kind has a rule for who may send it, on which machine it is handled
// and the bounds of every slot, side, position, count and length it names.
// A message that fails any of them is dropped whole before it changes
// anything.
//
//   from the host, handled on a guest (and the host's own post):
//       2 3 4 7 8 10 12 103 105 106 108 110 112 114 115 120 123 127 129 131
//       133 137 138 139 141 143 146 149 153 156
//   from any linked member (0: any connected one), handled on the host:
//       0 5 6 11 109 111 116 117 118 119 121 122 124 130 140 142 155
//   9: a side entry from the player of that side, a shared one from either
//      player, on the host
//   from a player (145: the player of its index), on the host:
//       104 125 145 150
//   from the first player, on the host: 126 128 132 134 144 154
//   151 from the second player to the first, 152 the other way
//   from any linked member, on any machine: 1 101 107 147 148
//   read and ignored: 13-100, 102, 113, 135, 136 and kinds above 156
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>

#include "net/net_room_state.h"
#include "net/rooms/room_message.h"

constexpr uint16_t kRoomNoSlot = 0xFFFF;
constexpr size_t kRoomSummaryBlockBytes = 53;
constexpr size_t kRoomPartsBlockBytes = 36;
constexpr size_t kRoomSettingImageLimit = 1024;

// The receiving machine's view of the sender.
struct RoomReceipt {
    uint16_t from = kRoomNoSlot;  // the slot whose channel delivered it
    uint16_t self = kRoomNoSlot;
    uint16_t host = kRoomNoSlot;
    uint16_t memberCount = 0;
    bool fromLinked = false;       // the sender's member entry is joined to its connection
    int32_t fromPosition = -1;     // the sender's queue position
    int32_t selfPosition = -1;     // this machine's queue position
    uint32_t notedBattleId = 0;    // the battle id noted when the link started
    // A member present in the slot with the connection the host meant (153).
    std::function<bool(uint16_t slot)> present;
};

enum RoomReceiptVerdict : int32_t {
    kRoomReceiptDrop = 0,    // malformed or not allowed: changes nothing
    kRoomReceiptApply = 1,   // in out, to be applied
    kRoomReceiptIgnore = 2,  // a kind that is read and ignored
};

// Reads one received message and checks it against its kind's rule.
RoomReceiptVerdict RoomMessage_Receive(const uint8_t* data, size_t size, const RoomReceipt& at, RoomMessage* out);
