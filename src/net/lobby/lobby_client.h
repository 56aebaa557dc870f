// The store layer's lobbies, persona names and server time, served by the
// lobby service over one TCP connection.
//
// - The connection is made lazily, by the first call that needs it, on the
//   client's own thread; the game thread never waits for it. The client
//   signs in as its user with the user's secret, then sends its calls.
// - Every asynchronous call completes: with the service's answer, or, when
//   the service cannot be reached, the connection drops or no answer comes
//   within the call time limit, with its I/O-failure flag set. A failed
//   connect reports 102 and a lost connection 103 through the connection
//   handler; a sign-in reports 101.
// - Call results and events (505, 506, 507, 304) run only inside
//   Store_RunCallbacks, on the game thread. A call result whose call was
//   cancelled does not run.
// - The lobbies the client has seen (created, joined, listed or asked for)
//   are mirrored here, so the getters answer at once. Ids that are not lobby
//   ids make every lobby call a no-op answering "", -1, 0 or false.
// - A call the service refuses (a private lobby, a bound reached, data too
//   large) is logged with the reason in words, and LastRefusal says which;
//   a refused data write is taken back from the mirror.
//
// Every method may be called from any thread.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/lobby/board_wire.h"
#include "net/lobby/lobby_wire.h"

struct LobbyClientConfig {
    uint32_t service_ipv4 = 0x7F000001;  // host byte order
    uint16_t service_port = 47800;
    uint64_t user = 0;   // passes LobbyId_IsUser
    std::string secret;  // kLobbySecretBytes bytes
    std::string name;
    uint32_t udp_ipv4 = 0;  // 0: the address the service sees the connection from
    uint16_t udp_port = 0;
    std::string location;
    int32_t call_time_limit_ms = 10000;
    int32_t connect_time_limit_ms = 2000;
    // The players this user blocked: their join requests to a room it
    // hosts are refused.
    std::vector<uint64_t> blocked;
};

// The store's enter responses.
constexpr uint32_t kLobbyEnterSuccess = 1;
constexpr uint32_t kLobbyEnterDoesNotExist = 2;
constexpr uint32_t kLobbyEnterNotAllowed = 3;  // private, and not invited
constexpr uint32_t kLobbyEnterFull = 4;
constexpr uint32_t kLobbyEnterError = 5;

// The store's connection callbacks.
constexpr int32_t kLobbyServersConnected = 101;
constexpr int32_t kLobbyServerConnectFailure = 102;
constexpr int32_t kLobbyServersDisconnected = 103;

// The store's results of a lobby creation.
constexpr int32_t kLobbyCreateOk = 1;
constexpr int32_t kLobbyCreateFailed = 2;
constexpr int32_t kLobbyCreateNoConnection = 3;
constexpr int32_t kLobbyCreateLimitExceeded = 25;  // the player's bound of lobbies

struct LobbyCreatedResult {
    int32_t result = kLobbyCreateFailed;
    uint64_t lobby = 0;
    bool io_failure = false;
    LobbyStatus status = LobbyStatus::Failed;  // the service's answer
};
struct LobbyEnterResult {
    uint64_t lobby = 0;
    uint32_t response = kLobbyEnterError;
    bool io_failure = false;
    LobbyStatus status = LobbyStatus::Failed;  // the service's answer
};
struct LobbyMatchListResult {
    uint32_t count = 0;
    bool io_failure = false;
};
struct LobbyChatMessageResult {
    uint32_t chat_id = 0;
    bool io_failure = false;
};
struct LobbyDataUpdate {
    uint64_t lobby = 0;
    uint64_t member = 0;  // the lobby itself for lobby data
    bool success = false;
};
struct LobbyChatUpdate {
    uint64_t lobby = 0;
    uint64_t changed = 0;
    uint64_t making_change = 0;
    uint32_t state = 0;
};
struct LobbyChatMessage {
    uint64_t lobby = 0;
    uint64_t sender = 0;
    uint8_t type = 1;  // 1: a chat message
    uint32_t chat_id = 0;
};

struct LobbyEventHandlers {
    std::function<void(const LobbyDataUpdate&)> data_update;    // 505
    std::function<void(const LobbyChatUpdate&)> chat_update;    // 506
    std::function<void(const LobbyChatMessage&)> chat_message;  // 507
    std::function<void(uint64_t user)> persona_changed;         // 304
    std::function<void(int32_t callback)> connection;           // 101, 102, 103
};

class LobbyClient {
public:
    // Chat entries kept for GetLobbyChatEntry.
    static constexpr size_t kChatEntriesKept = 256;

    explicit LobbyClient(const LobbyClientConfig& config);
    ~LobbyClient();
    LobbyClient(const LobbyClient&) = delete;
    LobbyClient& operator=(const LobbyClient&) = delete;

    void SetEventHandlers(LobbyEventHandlers handlers);
    uint64_t UserId() const;
    // The client's own name, known before the service answers.
    const std::string& PersonaName() const;
    // The user's blocked players, as configured (it never changes).
    const std::vector<uint64_t>& BlockedUsers() const;
    bool Connected() const;
    // The service's answer to the last sign-in when it refused it (the
    // player's id used with another secret, or signed in elsewhere); Ok
    // when it signed the player in or never answered.
    LobbyStatus SignInRefusal() const;

    // Asynchronous calls: a call handle (never 0) whose result runs done.
    uint64_t CreateLobby(int32_t type, int32_t limit, std::function<void(const LobbyCreatedResult&)> done);
    uint64_t JoinLobby(uint64_t lobby, std::function<void(const LobbyEnterResult&)> done);
    uint64_t RequestLobbyList(std::function<void(const LobbyMatchListResult&)> done);
    void CancelCall(uint64_t handle);

    // Filters for the next RequestLobbyList (cleared by it).
    void AddRequestLobbyListStringFilter(const std::string& key, const std::string& value, int32_t comparison);
    void AddRequestLobbyListNumericalFilter(const std::string& key, int64_t value, int32_t comparison);
    void AddRequestLobbyListResultCountFilter(int32_t count);
    // The latest list's lobby at index; 0 past its end.
    uint64_t GetLobbyByIndex(int32_t index) const;

    void LeaveLobby(uint64_t lobby);
    // Lets user see and enter a lobby this client is in (a private lobby
    // takes only members and the users they invited). false when the client
    // is not in the lobby or user is not a user id; a refusal by the service
    // is logged.
    bool InviteUserToLobby(uint64_t lobby, uint64_t user);
    // The latest refusal of a call by the service (Ok when none came yet).
    LobbyStatus LastRefusal() const;
    // Always followed by a 505 for (lobby, lobby); success false when the
    // lobby is gone or the service cannot say. false for a non-lobby id.
    bool RequestLobbyData(uint64_t lobby);
    // The same, and `answered` runs on the client's thread once the service
    // has answered this very request (with whether it did), before its 505
    // is posted: what the mirror holds then is at least as new as the
    // service's lobby when it read it, later than every call made before.
    bool RequestLobbyData(uint64_t lobby, std::function<void(bool success)> answered);
    std::string GetLobbyData(uint64_t lobby, const std::string& key) const;
    // Only the owner of a lobby it is in; the service checks again.
    bool SetLobbyData(uint64_t lobby, const std::string& key, const std::string& value);
    std::string GetLobbyMemberData(uint64_t lobby, uint64_t member, const std::string& key) const;
    // The client's own member data in a lobby it is in.
    void SetLobbyMemberData(uint64_t lobby, const std::string& key, const std::string& value);
    uint64_t GetLobbyOwner(uint64_t lobby) const;
    int32_t GetNumLobbyMembers(uint64_t lobby) const;
    uint64_t GetLobbyMemberByIndex(uint64_t lobby, int32_t index) const;
    int32_t GetLobbyMemberLimit(uint64_t lobby) const;
    // A lobby's members with the endpoints their peer messages come from.
    std::vector<LobbyMember> GetLobbyMembers(uint64_t lobby) const;
    bool SendLobbyChatMsg(uint64_t lobby, const void* data, size_t size);
    // Copies a received chat entry into data (at most size bytes); its
    // length, or 0 when the entry is unknown.
    int32_t GetLobbyChatEntry(uint64_t lobby, uint32_t chatId, uint64_t* sender, void* data, size_t size,
                              uint8_t* type) const;

    // true when the name is not known yet: a 304 for user follows.
    bool RequestUserInformation(uint64_t user);
    std::string GetFriendPersonaName(uint64_t user) const;
    // Unix seconds by the service's clock once it has answered, by this
    // machine's before.
    int64_t GetServerRealTime() const;

    // Asks the service for its time (answers update GetServerRealTime).
    void RefreshServerTime();

    // A leaderboard or shared-file request (board_wire.h). done runs on the
    // game thread with the service's status and the reply's fields (empty
    // unless the status is Ok); io is true when the service could not be
    // asked.
    uint64_t BoardCall(const BoardRequest& request,
                       std::function<void(LobbyStatus status, const std::string& payload, bool io)> done);

    // Sends raw bytes as if they were a request body (tests of the service's
    // handling of hostile clients).
    void SendRawForTest(const std::vector<uint8_t>& frame);

private:
    struct State;
    std::shared_ptr<State> state_;
};

// Reads "<user folder>/lobby_secret", making it (random bytes, owner-only
// permissions) on first use. Empty when it can be neither read nor made.
std::string LobbyClient_UserSecret(const std::string& userFolder);
