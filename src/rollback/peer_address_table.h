// Who plays and who watches an online battle, and where each is reached:
// the start of the battle's rollback session. One start (Rebuild) picks the
// local role from what the online flow knows, fills the session request
// with the other player (or the machine watched) and the spectators, and
// hands it to the rollback layer in the start slot of that role:
//
// | slot | start                                                        |
// |------|--------------------------------------------------------------|
// | 0    | a player of a one-on-one match, against its partner          |
// | 1    | a player of a room battle, against the other player; the     |
// |      | first player also takes the room's watchers (at most 7)      |
// | 2    | a watcher, towards the first player                          |
// | 3    | never started; cleared with the others                       |
//
// Every request carries the session's frame delay and port 3658; the
// address text and the port are labels, the session's traffic follows the
// store id. A member whose address no longer belongs to it (its connection
// was refilled since) is absent: an empty entry (port -1), and the walk
// over the watchers ends there.
#pragma once
#include <cstdint>
#include <functional>

#include "rollback/net_rollback.h"

constexpr int32_t kPeerTableSlots = 4;
enum NetPeerTableSlot : int32_t { kPeerTableOneOnOne = 0, kPeerTableRoomPlayer = 1, kPeerTableSpectator = 2 };
constexpr int32_t kPeerTablePositions = 9;
constexpr uint16_t kPeerTableNoSlot = 0xFFFF;
// The state byte of a queue position whose member watches.
constexpr uint8_t kPeerTableWatching = 3;

enum NetPeerTableMode : int32_t { kPeerModeNone = 0, kPeerModeOneOnOne = 1, kPeerModeRoom = 2 };

// A member's address: its store id, IPv4 address (lowest byte first) and
// port.
struct NetPeerTableAddress {
    uint64_t id = 0;
    uint8_t ipv4[4] = {};
    uint16_t port = 0;
};

struct NetPeerTableInputs {
    int32_t mode = kPeerModeNone;
    bool onlineBattle = false;
    // One-on-one: the local side (0, 1; anything else: not a player) and
    // the partner.
    int32_t localSide = -1;
    NetPeerTableAddress partner;
    // The room's order of play: its count, the member slot at each
    // position (kPeerTableNoSlot empty) and each position's state byte;
    // this machine's member slot and the host's.
    uint16_t count = 0;
    uint16_t slots[kPeerTablePositions] = {kPeerTableNoSlot, kPeerTableNoSlot, kPeerTableNoSlot,
                                           kPeerTableNoSlot, kPeerTableNoSlot, kPeerTableNoSlot,
                                           kPeerTableNoSlot, kPeerTableNoSlot, kPeerTableNoSlot};
    uint8_t states[kPeerTablePositions] = {};
    uint16_t ownSlot = kPeerTableNoSlot;
    uint16_t hostSlot = kPeerTableNoSlot;
    // A member slot's address; false when the member's connection is no
    // longer its own.
    std::function<bool(uint16_t slot, NetPeerTableAddress* out)> address;
    int32_t frameDelay = 0;
    int32_t padWord = 0;
};

// The own position in the order of play, or -1 (always for an own slot of
// kPeerTableNoSlot): the first count positions are looked at, two for a
// count of 1.
int32_t NetPlayOrder_FindSelf(const NetPeerTableInputs& inputs);

class NetPeerAddressTable {
public:
    // The rollback layer's start of a slot (NetRollbackStarter_Run; tests
    // record the requests instead).
    using Start = GGPOErrorCode (*)(NetRollbackStarter& slot, const NetRollbackReq* request);
    explicit NetPeerAddressTable(Start start = NetRollbackStarter_Run) : start_(start) { Construct(); }

    // Every slot cleared.
    void Construct();
    // Clears every slot, then starts the session in the slot of the local
    // role; the rollback layer's answer.
    GGPOErrorCode Rebuild(const NetPeerTableInputs& inputs);
    const NetRollbackStarter& Slot(int32_t slot) const { return slots_[slot & 3]; }
    // The slot the last start used, -1 before any.
    int32_t LastSlot() const { return lastSlot_; }

private:
    GGPOErrorCode StartOneOnOne(const NetPeerTableInputs& inputs);
    GGPOErrorCode StartRoomPlayer(const NetPeerTableInputs& inputs, int32_t position);
    GGPOErrorCode StartSpectator(const NetPeerTableInputs& inputs, int32_t position);
    GGPOErrorCode Run(int32_t slot, const NetRollbackReq& request);

    Start start_;
    NetRollbackStarter slots_[kPeerTableSlots];
    int32_t lastSlot_ = -1;
};
