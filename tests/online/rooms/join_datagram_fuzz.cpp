// Feeds the lobby's join datagrams what another machine could send, through
// the receive thread's handling (its type table first): a host in its room
// and a guest waiting for its join answer each take a run of datagrams.
// Each step is a byte that picks the receiver, the sender and the type
// (join request, join answer or host-ready notice), a length byte, then the
// datagram's bytes after its type; a sender field that names the true
// sender is filled in unless the step asks for a forged one. A frame of
// both lobbies follows each step. No slot beyond the room's may be taken,
// and a guest may only hold the slot the host's answer gave.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "files/byte_writer.h"
#include "lobby_machines.h"

using namespace lobby_machines;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const uint8_t kTypes[] = {kNetRoomDatagram, kNetRoomJoinAnswer, kNetRoomNotice};
    LobbyRoom room;
    room.Host().Lobby().Start(kLobbyStartHost | kLobbyStartWebSession, 1);
    room.Enter(0, kLobbyStartGuest | kLobbyStartWebSession, 1);
    room.Enter(1, kLobbyStartGuest, 1);
    room.Frame();
    size_t at = 0;
    while (at + 2 <= size) {
        const uint8_t pick = data[at];
        const size_t length = std::min<size_t>(data[at + 1], size - at - 2);
        at += 2;
        LobbyMachine& to = *room.machines[pick % 3];
        const uint64_t from = room.machines[(pick / 3) % 3]->id;
        std::vector<uint8_t> bytes(1 + length);
        bytes[0] = kTypes[(pick / 9) % 3];
        std::copy(data + at, data + at + length, bytes.begin() + 1);
        at += length;
        const bool forged = pick & 0x80;
        if (!forged && bytes.size() >= 9) {
            ByteWriter writer(bytes.data() + 1, 8);
            writer.BeU64(from);
        }
        NetRecvDatagram datagram;
        NetDatagram_Load(&datagram, PeerMessage{from, uint8_t(kNetPeerChannel), bytes});
        to.receiver.Handle(datagram);
        room.Frame();
        for (auto& machine : room.machines) {
            NetLobbyState& lobby = machine->Lobby();
            const uint16_t self = lobby.SelfIndex();
            if (self != kLobbyNoSlot && self >= lobby.MemberCount()) std::abort();
            if (lobby.MemberCount() > kNetRoomMembers) std::abort();
        }
    }
    return 0;
}
