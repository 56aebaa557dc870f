// The command line's room (net/matchmaking/online_room.h) on the rooms'
// steps: the first step opens the process's network link (on the port of
// --local-port, or one the system picks) and makes this process the owner
// of the session requests.
//
// - A host makes a player-match room through the lobby controller's create
//   sequence, puts the link's port in its member data and waits a minute
//   for a player whose endpoint the room names.
// - A joining player started with an invitation takes it (the invitation
//   join flow) and joins through the player session. One without searches:
//   the room search and the room list, which leaves out full and closed
//   rooms and the player's own; it joins the first room offered, also
//   through the player session (a room's player session is its lobby), and
//   waits ten seconds for the host's endpoint. A search that offers nothing
//   is tried again a second later, ten times in all.
// - Both then link up in the room's lobby session: the host starts it once
//   the room is made, the joining player once it knows where the host is,
//   and the room is met when the player holds a member slot of the host's
//   session (the host: when a player was admitted), within a minute.
// - A room made for more than two members (--room-members) takes further
//   members after the two players: the host goes on admitting whoever
//   enters the room, also while it plays, and a member admitted after the
//   two players watches the room's battles that start while it is there.
// - Once met, every member waits in the room's session until both players
//   are ready; the battle start then names who plays and who watches, and
//   after the battle the room waits again. A room's session that ends (its
//   host gone, or a failure) ends the room with its reason.
// - The host's room rules (set, time limit, rotation, watch) are the
//   setting's defaults, with watch rule 3 (its watchers may see the
//   fighters' input history), or those of TALVORIN_ROOM_RULES
//   ("set=1,time=1,rotation=0,watch=2").
// - A member who comes in while the players fight may ask to watch their
//   battle (a test asks with talvorin.test.watch.ask=1): the first player's
//   battle takes it in, and it runs the battle from its start.
// - The first player reports the battle's winner to the host when the
//   battle is over.
//
// Every step ends on the store layer's time limits, so a lobby service that
// is down or goes away ends the meeting with the failed step and its code.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "net/matchmaking/online_room.h"
#include "net/rooms/chara_sync.h"
#include "online/rooms/lobby_session.h"
#include "online/rooms/room_list.h"

struct NetRoomLinkStart;

constexpr int32_t kCommandRoomHostWaitFrames = 3600;
constexpr int32_t kCommandRoomSearchTries = 10;
constexpr int32_t kCommandRoomSearchEveryFrames = 60;
constexpr int32_t kCommandRoomEndpointWaitFrames = 600;
constexpr int32_t kCommandRoomWatchRule = 3;
constexpr int32_t kCommandRoomWatchAskEveryFrames = 300;
// The next match's kinds of the command line's room: both sides keep the
// fighters of their --match (the room's entries), or pick them in character
// select (the host's rules say select=1).
constexpr int32_t kCommandRoomKeepFighters = 0;
constexpr int32_t kCommandRoomSelectFighters = kLobbyMatchThroughSelect;

class CommandLineRoom final : public OnlineRoom {
public:
    // members: the host's room's members, the players included.
    CommandLineRoom(OnlineRoomRole role, int32_t members) : role_(role), members_(members) {}
    ~CommandLineRoom() override;

    OnlineRoomStatus Step() override;
    bool NextBattle(OnlineRoomBattle* out) override;
    void BattleStarted() override;
    void BattleOver() override;
    bool Waiting() const override;
    uint64_t LocalId() const override { return localId_; }
    const PeerEntry& Peer() const override { return peer_; }
    uint64_t Lobby() const override { return lobby_; }
    const std::string& Why() const override { return why_; }
    // The service's address of the member with the port it wrote; false
    // while either is unknown or the port is no port.
    bool MemberEndpoint(uint64_t member, PeerEndpoint* out) const override;

private:
    enum class Stage {
        Start, Creating, AwaitMember, Searching, Listing, Pause, Joining, AwaitHost, AwaitLobby, Done
    };
    OnlineRoomStatus Fail(const std::string& why);
    bool Open();
    void StepHost();
    void StepJoin();
    void StartSearch();
    void StepList();
    void BeginJoin(const char* how);
    // Once in the room: its lobby, and the link's port in the member data.
    bool EnterRoom();
    // The member becomes known to the link's session member table, with
    // its connection up: the lobby session reaches it through that table.
    void KnowMember(uint64_t member);
    // The host: every other member of the room whose endpoint is known
    // becomes a peer of the link and known to the session member table;
    // the first new one, when first is given.
    void KnowRoomMembers(PeerEntry* first);
    // Once met: the room's session ended (its host gone, or a failure).
    void StepInRoom();
    // AwaitLobby: Met once the lobby session holds the player.
    void StepLobby();
    // Why the lobby controller's sequence failed.
    std::string StepFailure(const std::string& what) const;
    // The host tells the members the next match's kind of its rules.
    void TellNextMatch();
    // A battle through character select: true once its fighters are chosen
    // (the select opens on the first call of a battle).
    bool FightersChosen(const NetRoomLinkStart& start);
    void StepSelect();
    // A test member's ask to watch the battle that runs.
    void StepWatchAsk();

    OnlineRoomRole role_;
    int32_t members_;
    Stage stage_ = Stage::Start;
    OnlineRoomStatus status_ = OnlineRoomStatus::Working;
    uint64_t localId_ = 0;
    uint64_t lobby_ = 0;
    PeerEntry peer_;
    std::string why_;
    int32_t frames_ = 0;
    int32_t searches_ = 0;
    CNetworkRoomList list_;
    std::vector<uint64_t> known_;
    // The last battle NextBattle told of.
    uint32_t battleTold_ = 0;
    // The host's next-match kind, and the linked members it was told to.
    int32_t nextMatchKind_ = kCommandRoomKeepFighters;
    int32_t linkedTold_ = 0;
    // The battle whose character select was opened, the room's choices as
    // last logged, and the frames both fighters have shown decided.
    uint32_t selectFor_ = 0;
    NetCharaSync choicesLogged_;
    int32_t decidedFrames_ = 0;
    // Frames this member has waited in the room while its players fought.
    int32_t watchAskFrames_ = 0;
};

// Hands the command line's room maker and the rooms' frame step to the
// network layer.
void CommandLineRoom_Install();
