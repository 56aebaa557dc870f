// The command line's way into an online battle through the lobby service,
// until the online menus exist: a host makes a room of two through the
// session manager's joined room and waits for a player to be registered in
// it; a joining player searches the rooms of this game version, reads them,
// takes the first that has a free place and enters it through the joined
// room, whose member fetch then names the room's members. Each member
// puts the UDP port its peer messages use in its member data; the address
// is the one the lobby service saw the member connect from, so no member
// can point the other's traffic at a third machine. The two learn each
// other's id and endpoint from the room; what follows (the network
// manager's match and the battle) is the online link's.
//
// Every wait has a time limit: a host waits a minute for a player; a
// joining player searches for ten seconds and, once in, waits ten seconds
// for the host's endpoint. A search that finds only full rooms ends at once
// and says which. The room is left when the object goes.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "net/matchmaking/session_search.h"
#include "platform/store/peer_config.h"
#include "services/game_session_requests.h"

enum class OnlineRoomRole { None, Host, Join };
enum class OnlineRoomStatus { Working, Met, Failed };

// The search attribute (integer 0) a room carries: rooms of other versions
// of the game are not found.
constexpr int32_t kOnlineRoomVersion = 1;
constexpr int32_t kOnlineRoomMembers = 2;
constexpr const char* kOnlineRoomPortKey = "MemberPropertyKey_PeerPort";
constexpr int32_t kOnlineRoomHostWaitFrames = 3600;
constexpr int32_t kOnlineRoomSearchTries = 10;
constexpr int32_t kOnlineRoomSearchEveryFrames = 60;
constexpr int32_t kOnlineRoomEndpointWaitFrames = 600;

class OnlineRoom {
public:
    // udpPort: the port this machine's peer messages use.
    OnlineRoom(OnlineRoomRole role, uint16_t udpPort);
    ~OnlineRoom();
    OnlineRoom(const OnlineRoom&) = delete;
    OnlineRoom& operator=(const OnlineRoom&) = delete;

    // Once a frame, with the store's callbacks run; Met once the peer is
    // known, Failed with the reason in Why.
    OnlineRoomStatus Step();
    uint64_t LocalId() const { return localId_; }
    const PeerEntry& Peer() const { return peer_; }
    uint64_t Lobby() const { return lobby_; }
    const std::string& Why() const { return why_; }

private:
    enum class Stage { Start, Creating, AwaitMember, Searching, Pause, Reading, Joining, AwaitHost, Done };
    OnlineRoomStatus Fail(const std::string& why);
    void StepHost();
    void StepJoin();
    void StartSearch();
    // One step of the session manager's joined room; true once it is in the
    // room or has failed.
    static bool StepRoom();
    // A member's endpoint: the service's address of it with the port it
    // wrote; false while either is unknown or the port is no port.
    bool MemberEndpoint(uint64_t member, PeerEndpoint* out) const;

    OnlineRoomRole role_;
    uint16_t udpPort_;
    Stage stage_ = Stage::Start;
    OnlineRoomStatus status_ = OnlineRoomStatus::Working;
    uint64_t localId_ = 0;
    uint64_t lobby_ = 0;
    PeerEntry peer_;
    std::string why_;
    int32_t frames_ = 0;
    int32_t searches_ = 0;
    std::unique_ptr<SessionSearchRequest> search_;
    std::unique_ptr<GameSessionsReadRequest> read_;
};
