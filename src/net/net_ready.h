// The ready handshake: before an online battle the machines that fight
// agree twice that they are ready, at moments the pre-battle screen chooses.
// Each fighter steps its handshake once a frame:
//
// | state | meaning                                                    |
// |-------|------------------------------------------------------------|
// | 0     | idle (cleared)                                             |
// | 1     | announce phase one once the owner set go one               |
// | 2     | wait for the peer's phase one                              |
// | 3     | announce phase two once the owner set go two               |
// | 4     | wait for the peer's phase two                              |
// | 5     | done                                                       |
//
// A received flag set before its wait (even before Init) is kept and ends
// that wait at once; only Clear drops it.
//
// Mode 0 (a lobby match) announces to the one opponent over the match
// channel: kind byte 176 or 177 and a zero byte. Mode 1 (a room match)
// announces to every other room member over its member channel: u16 kind
// 147 or 148 and the sender's fighter position (both big-endian). The
// room's spectators follow the two fighters' announcements with a
// NetReadyPair, so that they reach the battle in step.
#pragma once
#include <array>
#include <cstdint>

#include "net/net_room_state.h"

class NetChannel;

enum NetReadyMode : int32_t { kNetReadyLobby = 0, kNetReadyRoom = 1 };
constexpr uint8_t kNetReadyLobbyOne = 176;
constexpr uint8_t kNetReadyLobbyTwo = 177;
constexpr uint16_t kNetReadyRoomOne = 147;
constexpr uint16_t kNetReadyRoomTwo = 148;
constexpr uint16_t kNetFighterNotFound = 0xFFFF;

// The room's ordered member list: positions 0 and 1 fight, later ones wait
// or watch.
struct NetFighterList {
    uint16_t count = 0;
    std::array<uint16_t, kNetRoomMembers> members{};
};
// Where own_index stands among the first count entries (the first 2 when
// count is 1); kNetFighterNotFound when absent.
uint16_t NetFighter_Position(const NetFighterList& list, uint16_t own_index);
// Positions 0 and 1 fight, and so does a machine not in the list.
bool NetFighter_Fights(uint16_t position);

// Where a handshake's announcements go: the match channel (mode 0), or the
// room with its kNetRoomMembers member channels and the fighter list that
// gives this machine's position (mode 1). A link left null sends nothing.
struct NetReadyLinks {
    NetChannel* match = nullptr;
    NetRoomState* room = nullptr;
    NetChannel* members = nullptr;
    const NetFighterList* fighters = nullptr;
};

class NetReadyHandshake {
public:
    // The mode; done and both go flags clear; state 1. The received flags
    // stay.
    void Init(int32_t mode);
    void Clear() { *this = NetReadyHandshake(); }
    // One step; whether the state was 1 to 4.
    bool Step(const NetReadyLinks& links);
    // The phase's announcement now, without the go test; state 2 / 4.
    void AnnounceOne(const NetReadyLinks& links);
    void AnnounceTwo(const NetReadyLinks& links);
    void Finish();

    int32_t state = 0;
    bool done = false;
    int32_t mode = kNetReadyLobby;
    bool go_one = false;
    bool received_one = false;
    bool go_two = false;
    bool received_two = false;

private:
    void Announce(int32_t phase, const NetReadyLinks& links);
};

// A spectator's collector of both fighters' announcements.
class NetReadyPair {
public:
    // Done clear, state 1; the received bytes stay.
    void Init();
    void Clear() { *this = NetReadyPair(); }
    // 1: both phase ones came, state 2; 2: both phase twos came, done,
    // state 3.
    void Step();

    int32_t state = 0;
    bool done = false;
    std::array<bool, 2> phase_one{};
    std::array<bool, 2> phase_two{};
};

// A room message of kind 147 or 148 with the sender's position: a fighting
// machine takes it into its handshake, a watching one into its collector
// for positions 0 and 1 only. Other kinds change nothing.
void NetReady_OnRoomMessage(uint16_t kind, uint16_t position, bool watching, NetReadyHandshake& handshake,
                            NetReadyPair& pair);
