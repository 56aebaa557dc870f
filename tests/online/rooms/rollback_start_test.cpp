// The battle's rollback start over a fake rollback layer that records the
// requests: which slot each role starts in, whom it plays or watches and
// which watchers the first player takes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rollback/peer_address_table.h"

namespace {

// Record copies the request's fields here because the request is not kept once the start returns.
// localIndex begins at -2 since -1 is a real result, the one for a member without a position.
struct Started {
    int32_t localIndex = -2;
    int32_t frameDelay = -1;
    int32_t port = 0;
    uint64_t peer = 0;
    std::string peerText;
    int32_t peerPort = 0;
    std::vector<uint64_t> spectators;
};
Started g_started;

// Leaves the request pointer in the slot, which the table must clear after the start, and resets
// g_started first so that a shorter spectator list cannot inherit entries from the start before.
GGPOErrorCode Record(NetRollbackStarter& slot, const NetRollbackReq* request) {
    slot.request = request;
    g_started = Started();
    g_started.localIndex = request->localIndex;
    g_started.frameDelay = request->frameDelay;
    g_started.port = request->port;
    g_started.peer = request->host.peerId;
    g_started.peerText = request->host.text;
    g_started.peerPort = request->host.port;
    for (int32_t i = 0; i < request->spectatorCount; ++i) g_started.spectators.push_back(request->spectators[i].peerId);
    return GGPO_OK;
}

// Member slot s has store id 100 + s at 10.0.0.s; the slots in `stale`
// were refilled since.
NetPeerTableInputs Room(std::vector<uint16_t> slots, std::vector<uint8_t> states, uint16_t own,
                        std::vector<uint16_t> stale = {}) {
    NetPeerTableInputs inputs;
    inputs.mode = kPeerModeRoom;
    inputs.onlineBattle = true;
    inputs.count = uint16_t(slots.size());
    for (size_t i = 0; i < slots.size(); ++i) {
        inputs.slots[i] = slots[i];
        // A states list shorter than the slots means state 0 for the rest, so cases without
        // watchers can pass an empty list.
        inputs.states[i] = i < states.size() ? states[i] : 0;
    }
    inputs.ownSlot = own;
    inputs.hostSlot = 0;
    inputs.frameDelay = 3;
    // The lambda holds its own copy of stale, because the inputs are used after this function has
    // returned. For a stale slot it returns false and leaves out untouched.
    inputs.address = [stale](uint16_t slot, NetPeerTableAddress* out) {
        for (uint16_t gone : stale)
            if (gone == slot) return false;
        out->id = 100 + slot;
        out->ipv4[0] = 10;
        out->ipv4[3] = uint8_t(slot);
        out->port = 47000;
        return true;
    };
    return inputs;
}

constexpr uint16_t kEmpty = kPeerTableNoSlot;

TEST(RollbackStart, EachRoleStartsInItsSlotWithItsPeerAndWatchers) {
    NetPeerTableInputs oneOnOne;
    oneOnOne.mode = kPeerModeOneOnOne;
    oneOnOne.onlineBattle = true;
    oneOnOne.localSide = 1;
    oneOnOne.frameDelay = 3;
    oneOnOne.partner = {77, {192, 168, 0, 7}, 47002};
    NetPeerTableInputs clearFlag = Room({0, 1, 2}, {0, 0, 3}, 0);
    clearFlag.onlineBattle = false;
    // Slot 5 is at none of the three positions, so the expected local index is -1.
    clearFlag.ownSlot = 5;
    NetPeerTableInputs noMode = Room({0, 1, 2}, {0, 0, 3}, 5);
    noMode.mode = kPeerModeNone;
    NetPeerTableInputs countOne = Room({0, 1}, {}, 1);
    countOne.count = 1;
    NetPeerTableInputs countNone = Room({0, 1}, {}, 0);
    // Slot 0 is listed, yet with a count of 0 it is not looked for, so its owner is expected to
    // spectate with index -1; countOne still finds own slot 1 at position 1.
    countNone.count = 0;
    struct Case {
        const char* what;
        NetPeerTableInputs inputs;
        int32_t slot;
        int32_t localIndex;
        uint64_t peer;  // 0: an empty entry
        std::vector<uint64_t> spectators;
    };
    // Watchers are gathered from position 2 on: state 3 is taken, state 1 skipped, and an empty
    // position or failed address lookup ends the walk. In the second case positions 2 and 3 give
    // 102 and 103, and slot 5, also in state 3, is not reached because position 4 is empty.
    const Case cases[] = {
        {"one-on-one side 1", oneOnOne, kPeerTableOneOnOne, 1, 77, {}},
        {"first player: watchers up to the empty position", Room({0, 1, 2, 3, kEmpty, 5}, {0, 0, 3, 3, 0, 3}, 0),
         kPeerTableRoomPlayer, 0, 101, {102, 103}},
        {"a waiting member who does not watch is passed over", Room({0, 1, 2, 3, 4}, {0, 0, 1, 3, 3}, 0),
         kPeerTableRoomPlayer, 0, 101, {103, 104}},
        {"a refilled member ends the walk", Room({0, 1, 2, 3}, {0, 0, 3, 3}, 0, {2}), kPeerTableRoomPlayer, 0, 101, {}},
        {"second player: no watchers", Room({0, 1, 2}, {0, 0, 3}, 1), kPeerTableRoomPlayer, 1, 100, {}},
        {"refilled opponent: an empty entry", Room({0, 1}, {}, 0, {1}), kPeerTableRoomPlayer, 0, 0, {}},
        {"a watcher connects to the first player", Room({0, 1, 2}, {0, 0, 3}, 2), kPeerTableSpectator, 2, 100, {}},
        {"the flag clear", clearFlag, kPeerTableSpectator, -1, 100, {}},
        {"no mode", noMode, kPeerTableSpectator, -1, 100, {}},
        {"a count of 1 looks at two positions", countOne, kPeerTableRoomPlayer, 1, 100, {}},
        {"a count of 0 looks at none", countNone, kPeerTableSpectator, -1, 100, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NetPeerAddressTable table(Record);
        EXPECT_EQ(table.Rebuild(c.inputs), GGPO_OK);
        EXPECT_EQ(table.LastSlot(), c.slot);
        EXPECT_EQ(g_started.localIndex, c.localIndex);
        EXPECT_EQ(g_started.peer, c.peer);
        // The one-on-one partner has port 47002 and room members 47000, but the same default port
        // is expected for both; an empty entry shows as -1.
        EXPECT_EQ(g_started.peerPort, c.peer ? kNetRollbackDefaultPort : -1);
        EXPECT_EQ(g_started.spectators, c.spectators);
        EXPECT_EQ(g_started.frameDelay, 3);
        EXPECT_EQ(g_started.port, kNetRollbackDefaultPort);
        for (int32_t slot = 0; slot < kPeerTableSlots; ++slot)
            EXPECT_EQ(table.Slot(slot).request, nullptr) << "the request lived for its start only";
    }
}

TEST(RollbackStart, TheAddressTextIsThePeersAddressLowestByteFirst) {
    NetPeerAddressTable table(Record);
    // Own slot 1 plays slot 0, whose last address byte is 0; the second Rebuild on the same table
    // must replace that peer with slot 1.
    table.Rebuild(Room({0, 1}, {}, 1));
    EXPECT_EQ(g_started.peerText, "10.0.0.0");
    table.Rebuild(Room({0, 1}, {}, 0));
    EXPECT_EQ(g_started.peerText, "10.0.0.1");
}

}  // namespace
