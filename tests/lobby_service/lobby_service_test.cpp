// The lobby service with game clients over loopback, on each storage
// back-end: SQLite with one service process, PostgreSQL with two service
// processes sharing the database, the clients spread over both.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <thread>

#include "lobby_service/lobby_server.h"
#include "net/lobby/lobby_client.h"
#include "held_line.h"
#include "pg_cluster.h"
#include "platform/store/store.h"
#include "support/temp_folder.h"

namespace {

enum class Backend { Sqlite, Postgres };

// Runs the store's callbacks until done holds; false if it never does. The
// limit only keeps a broken service from hanging the run.
bool PumpUntil(const std::function<bool()>& done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < limit) {
        Store_RunCallbacks();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

std::string SecretOf(uint64_t user) { return std::string(kLobbySecretBytes, char('a' + user % 26)); }

// What one client saw, as the game thread got it.
struct Seen {
    std::vector<LobbyChatUpdate> chatUpdates;
    std::vector<LobbyChatMessage> messages;
    std::vector<LobbyDataUpdate> dataUpdates;
    std::vector<int32_t> connection;
    std::vector<uint64_t> personas;
    std::vector<size_t> dataUpdatesBeforePersona;  // dataUpdates.size() as each persona came
};

class LobbyServiceTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        Store_Init();
        std::string why;
        bool missing = false;
        const std::string storage = PgCluster_TestStorage(GetParam() == Backend::Postgres, (folder_ / "lobby.db").string(),
                                                          &cluster_, &why, &missing);
        if (missing) GTEST_SKIP() << "skipped: " << why;
        ASSERT_FALSE(storage.empty()) << why;
        // PostgreSQL: two service processes on one database.
        const int servers = GetParam() == Backend::Postgres ? 2 : 1;
        for (int i = 0; i < servers; ++i) {
            servers_.push_back(std::make_unique<LobbyServer>());
            std::string error;
            LobbyServerConfig config{"127.0.0.1", 0, storage};
            config.limits = Limits();
            ASSERT_TRUE(servers_.back()->Start(config, &error)) << error;
        }
    }
    virtual LobbyLimits Limits() const { return {}; }

    void TearDown() override {
        clients_.clear();
        servers_.clear();
        Store_RunCallbacks();
        Store_Shutdown();
    }

    // Client n (user id base | n) on service process n % processes, or
    // through the relay at `port` to it.
    LobbyClient& Client(uint64_t n, const std::string& secret = "", uint16_t port = 0) {
        LobbyClientConfig config;
        config.user = kLobbyUserIdBase | n;
        config.secret = secret.empty() ? SecretOf(n) : secret;
        config.name = "player" + std::to_string(n);
        config.udp_port = uint16_t(47000 + n);
        config.service_port = port != 0 ? port : ServicePortOf(n);
        config.call_time_limit_ms = 5000;
        clients_.push_back(std::make_unique<LobbyClient>(config));
        seen_.push_back(std::make_unique<Seen>());
        Seen* seen = seen_.back().get();
        clients_.back()->SetEventHandlers(LobbyEventHandlers{
            [seen](const LobbyDataUpdate& u) { seen->dataUpdates.push_back(u); },
            [seen](const LobbyChatUpdate& u) { seen->chatUpdates.push_back(u); },
            [seen](const LobbyChatMessage& m) { seen->messages.push_back(m); },
            [seen](uint64_t user) {
                seen->personas.push_back(user);
                seen->dataUpdatesBeforePersona.push_back(seen->dataUpdates.size());
            },
            [seen](int32_t callback) { seen->connection.push_back(callback); },
        });
        return *clients_.back();
    }
    uint16_t ServicePortOf(uint64_t n) const { return servers_[n % servers_.size()]->Port(); }
    Seen& SeenBy(size_t index) { return *seen_[index]; }

    LobbyCreatedResult TryCreate(LobbyClient& client, int32_t limit, int32_t type = kLobbyTypePublic) {
        LobbyCreatedResult result;
        bool done = false;
        client.CreateLobby(type, limit, [&](const LobbyCreatedResult& r) { result = r, done = true; });
        EXPECT_TRUE(PumpUntil([&] { return done; }));
        return result;
    }
    uint64_t Create(LobbyClient& client, int32_t limit, int32_t type = kLobbyTypePublic) {
        const LobbyCreatedResult result = TryCreate(client, limit, type);
        EXPECT_EQ(result.result, 1);
        return result.lobby;
    }
    LobbyEnterResult Join(LobbyClient& client, uint64_t lobby) {
        LobbyEnterResult result;
        bool done = false;
        client.JoinLobby(lobby, [&](const LobbyEnterResult& r) { result = r, done = true; });
        EXPECT_TRUE(PumpUntil([&] { return done; }));
        return result;
    }
    uint32_t List(LobbyClient& client) {
        LobbyMatchListResult result;
        bool done = false;
        client.RequestLobbyList([&](const LobbyMatchListResult& r) { result = r, done = true; });
        EXPECT_TRUE(PumpUntil([&] { return done; }));
        EXPECT_FALSE(result.io_failure);
        return result.count;
    }
    size_t IndexOf(const LobbyClient& client) const {
        size_t index = 0;
        while (clients_[index].get() != &client) ++index;
        return index;
    }
    // Waits until the service has answered every request client sent
    // before: the answer to a name nobody has comes after them, since one
    // connection's requests are answered in order. Returns how many 505s
    // the client had seen by then.
    size_t Settle(LobbyClient& client) {
        const uint64_t nobody = kLobbyUserIdBase | (0x7000000 + ++settled_);
        const Seen& seen = SeenBy(IndexOf(client));
        EXPECT_TRUE(client.RequestUserInformation(nobody));
        size_t at = 0;
        EXPECT_TRUE(PumpUntil([&] {
            for (size_t i = 0; i < seen.personas.size(); ++i)
                if (seen.personas[i] == nobody) return at = seen.dataUpdatesBeforePersona[i], true;
            return false;
        }));
        return at;
    }
    // Asks for the lobby again and waits for the answer, so the mirror holds
    // what the service holds (or lets the client see). Its success says
    // whether the service answered with the lobby. A notice of a change
    // pushed meanwhile carries a later state, never an earlier one.
    bool Refresh(LobbyClient& client, uint64_t lobby) {
        const std::vector<LobbyDataUpdate>& updates = SeenBy(IndexOf(client)).dataUpdates;
        const size_t before = updates.size();
        EXPECT_TRUE(client.RequestLobbyData(lobby));
        const size_t answered = Settle(client);
        for (size_t i = answered; i > before; --i)
            if (updates[i - 1].member == lobby) return updates[i - 1].success;
        ADD_FAILURE() << "no answer for lobby " << lobby;
        return false;
    }

    TempFolder folder_{"talvorin-lobby"};
    std::unique_ptr<PgCluster> cluster_;
    std::vector<std::unique_ptr<LobbyServer>> servers_;
    std::vector<std::unique_ptr<LobbyClient>> clients_;
    std::vector<std::unique_ptr<Seen>> seen_;
    uint64_t settled_ = 0;
};

TEST_P(LobbyServiceTest, CreateJoinAndTheMemberLimit) {
    LobbyClient& owner = Client(1);
    LobbyClient& second = Client(2);
    LobbyClient& third = Client(3);
    const uint64_t lobby = Create(owner, 2);
    ASSERT_TRUE(LobbyId_IsLobby(lobby));
    EXPECT_EQ(owner.GetLobbyOwner(lobby), owner.UserId());
    EXPECT_EQ(owner.GetLobbyMemberLimit(lobby), 2);
    ASSERT_TRUE(owner.SetLobbyData(lobby, "RoomSearchKey_CustomData1", "01ab00"));
    // The data goes out on the owner's connection without an answer; the
    // join comes on another one and could pass it.
    Refresh(owner, lobby);

    const LobbyEnterResult joined = Join(second, lobby);
    EXPECT_EQ(joined.response, kLobbyEnterSuccess);
    EXPECT_EQ(second.GetLobbyData(lobby, "RoomSearchKey_CustomData1"), "01ab00");
    EXPECT_EQ(second.GetNumLobbyMembers(lobby), 2);
    EXPECT_EQ(second.GetLobbyMemberByIndex(lobby, 1), second.UserId());
    // The owner hears of the new member, and its mirror gains it.
    ASSERT_TRUE(PumpUntil([&] { return !SeenBy(0).chatUpdates.empty() && owner.GetNumLobbyMembers(lobby) == 2; }));
    EXPECT_EQ(SeenBy(0).chatUpdates[0].changed, second.UserId());
    EXPECT_EQ(SeenBy(0).chatUpdates[0].state, kLobbyMemberEntered);
    EXPECT_EQ(owner.GetFriendPersonaName(second.UserId()), "player2");
    // The members' endpoints, for the peer messages.
    const std::vector<LobbyMember> members = owner.GetLobbyMembers(lobby);
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[1].port, 47002);
    EXPECT_EQ(members[1].ipv4, 0x7F000001u);

    const LobbyEnterResult refused = Join(third, lobby);
    EXPECT_EQ(refused.response, kLobbyEnterFull);
    EXPECT_FALSE(refused.io_failure);
    EXPECT_EQ(Join(third, kLobbyIdBase | 0xFFFFFF).response, kLobbyEnterDoesNotExist);
}

// What a client wrote stays in its mirror while its write is still on the
// way, though the service meanwhile sends the lobby as it holds it: the
// member's own write comes back as written, the owner's waiting writes are
// not taken back by it, and once they arrive everyone reads them.
TEST_P(LobbyServiceTest, OwnWritesStayWhileTheServiceSendsTheLobbyWithoutThem) {
    HeldLine line(ServicePortOf(1));
    LobbyClient& owner = Client(1, "", line.Port());
    LobbyClient& member = Client(2);
    const uint64_t lobby = Create(owner, 2);
    ASSERT_TRUE(owner.SetLobbyData(lobby, "stage", "old"));
    Refresh(owner, lobby);
    ASSERT_EQ(Join(member, lobby).response, kLobbyEnterSuccess);
    ASSERT_TRUE(PumpUntil([&] { return owner.GetNumLobbyMembers(lobby) == 2; }));

    line.Hold();
    ASSERT_TRUE(owner.SetLobbyData(lobby, "stage", "new"));
    owner.SetLobbyMemberData(lobby, "pick", "3");
    const std::vector<LobbyDataUpdate>& updates = SeenBy(0).dataUpdates;
    const size_t before = updates.size();
    member.SetLobbyMemberData(lobby, "ready", "1");
    ASSERT_TRUE(PumpUntil([&] {
        for (size_t i = before; i < updates.size(); ++i)
            if (updates[i].lobby == lobby && updates[i].member == member.UserId()) return true;
        return false;
    }));
    EXPECT_EQ(owner.GetLobbyMemberData(lobby, member.UserId(), "ready"), "1") << "the service's form came in";
    EXPECT_EQ(owner.GetLobbyData(lobby, "stage"), "new");
    EXPECT_EQ(owner.GetLobbyMemberData(lobby, owner.UserId(), "pick"), "3");

    line.LetGo();
    Settle(owner);
    EXPECT_EQ(owner.GetLobbyData(lobby, "stage"), "new");
    EXPECT_EQ(owner.GetLobbyMemberData(lobby, owner.UserId(), "pick"), "3");
    ASSERT_TRUE(Refresh(member, lobby));
    EXPECT_EQ(member.GetLobbyData(lobby, "stage"), "new");
    EXPECT_EQ(member.GetLobbyMemberData(lobby, owner.UserId(), "pick"), "3");
}

// A client that asks for what only another user may do is refused, and
// nothing changes. The requests go out raw, as a hostile client would send
// them, past the client's own checks.
TEST_P(LobbyServiceTest, RequestsForAnotherUserAreRefused) {
    LobbyClient& owner = Client(1);
    LobbyClient& other = Client(2);
    const uint64_t lobby = Create(owner, 4);
    ASSERT_TRUE(owner.SetLobbyData(lobby, "mode", "ranked"));
    owner.SetLobbyMemberData(lobby, "ready", "0");
    ASSERT_EQ(Join(other, lobby).response, kLobbyEnterSuccess);
    const uint64_t stranger = Create(Client(3), 4);

    struct Case {
        const char* name;
        LobbyWriter request;
    };
    Case cases[] = {
        {"lobby data of a lobby it does not own",
         LobbyWriter().U8(uint8_t(LobbyKind::SetLobbyData)).U32(900).U64(lobby).Str("mode").Str("casual")},
        {"the owner's member data",
         LobbyWriter().U8(uint8_t(LobbyKind::SetMemberData)).U32(901).U64(lobby).U64(owner.UserId()).Str("ready").Str("1")},
        {"its own member data in a lobby it is not in",
         LobbyWriter().U8(uint8_t(LobbyKind::SetMemberData)).U32(902).U64(stranger).U64(other.UserId()).Str("x").Str("1")},
    };
    for (Case& c : cases) other.SendRawForTest(c.request.Frame());
    // A later answered call shows that the raw requests were handled.
    Refresh(other, lobby);
    Refresh(owner, lobby);
    EXPECT_EQ(owner.GetLobbyData(lobby, "mode"), "ranked");
    EXPECT_EQ(owner.GetLobbyMemberData(lobby, owner.UserId(), "ready"), "0");
    EXPECT_EQ(owner.GetNumLobbyMembers(lobby), 2);
    EXPECT_TRUE(other.Connected()) << "a refused request is an answer, not a broken connection";
    // The client does not even send what it may not ask.
    EXPECT_FALSE(other.SetLobbyData(lobby, "mode", "casual"));
}

TEST_P(LobbyServiceTest, ChatNoticesReachEveryMember) {
    LobbyClient& owner = Client(1);
    LobbyClient& guest = Client(2);
    const uint64_t lobby = Create(owner, 4);
    ASSERT_EQ(Join(guest, lobby).response, kLobbyEnterSuccess);
    uint8_t notice[24];
    for (int i = 0; i < 24; ++i) notice[i] = uint8_t(i * 7);
    ASSERT_TRUE(guest.SendLobbyChatMsg(lobby, notice, sizeof notice));
    ASSERT_TRUE(PumpUntil([&] { return !SeenBy(0).messages.empty() && !SeenBy(1).messages.empty(); }));
    const LobbyChatMessage& got = SeenBy(0).messages[0];
    EXPECT_EQ(got.sender, guest.UserId());
    EXPECT_EQ(got.type, 1);
    uint8_t read[64] = {};
    uint64_t sender = 0;
    uint8_t type = 0;
    ASSERT_EQ(owner.GetLobbyChatEntry(lobby, got.chat_id, &sender, read, sizeof read, &type), 24);
    EXPECT_EQ(sender, guest.UserId());
    EXPECT_EQ(0, std::memcmp(read, notice, 24));
    // Not a member: nothing is sent.
    EXPECT_FALSE(Client(3).SendLobbyChatMsg(lobby, notice, sizeof notice));
}

TEST_P(LobbyServiceTest, ListFiltersCompareTheLobbysValue) {
    LobbyClient& finder = Client(9);
    const int ranks[] = {-5, 3, 10, 20};
    std::vector<uint64_t> lobbies;
    LobbyClient* first = nullptr;
    for (int i = 0; i < 4; ++i) {
        LobbyClient& host = Client(uint64_t(i + 1));
        if (i == 0) first = &host;
        lobbies.push_back(Create(host, 2));
        ASSERT_TRUE(host.SetLobbyData(lobbies.back(), "rank", std::to_string(ranks[i])));
        ASSERT_TRUE(host.SetLobbyData(lobbies.back(), "mode", i % 2 ? "casual" : "ranked"));
    }
    // A full lobby is not listed.
    LobbyClient& fullHost = Client(5);
    const uint64_t full = Create(fullHost, 1);
    ASSERT_TRUE(fullHost.SetLobbyData(full, "rank", "3"));
    Refresh(fullHost, full);
    Refresh(*first, lobbies[0]);

    struct Case {
        const char* name;
        std::function<void(LobbyClient&)> filters;
        std::vector<uint64_t> expected;
    };
    const Case cases[] = {
        {"no filter, creation order", [](LobbyClient&) {}, lobbies},
        {"lobby >= 3 and lobby <= 10",
         [](LobbyClient& c) {
             c.AddRequestLobbyListNumericalFilter("rank", 3, 2);
             c.AddRequestLobbyListNumericalFilter("rank", 10, -2);
         },
         {lobbies[1], lobbies[2]}},
        {"lobby < 0", [](LobbyClient& c) { c.AddRequestLobbyListNumericalFilter("rank", 0, -1); }, {lobbies[0]}},
        {"text equal", [](LobbyClient& c) { c.AddRequestLobbyListStringFilter("mode", "casual", 0); },
         {lobbies[1], lobbies[3]}},
        {"text not equal and a count",
         [](LobbyClient& c) {
             c.AddRequestLobbyListStringFilter("mode", "casual", 3);
             c.AddRequestLobbyListResultCountFilter(1);
         },
         {lobbies[0]}},
    };
    for (const Case& c : cases) {
        c.filters(finder);
        const uint32_t count = List(finder);
        std::vector<uint64_t> got;
        for (uint32_t i = 0; i < count; ++i) got.push_back(finder.GetLobbyByIndex(int32_t(i)));
        EXPECT_EQ(got, c.expected) << c.name;
    }
    // A listed lobby's data is at hand; a lobby the latest list left out is
    // forgotten.
    EXPECT_EQ(finder.GetLobbyData(lobbies[0], "rank"), "-5");
    EXPECT_EQ(finder.GetLobbyData(lobbies[2], "rank"), "");
}

// Who may see and enter a lobby, by its type: a private (or friends-only)
// lobby only its members and the players a member invited, by its id; a
// public or invisible one anybody, who sees the member ids and never the
// members' endpoints or data until it is in. Only public lobbies are listed.
TEST_P(LobbyServiceTest, PrivateLobbiesAreSeenAndEnteredByMembersAndTheInvitedOnly) {
    LobbyClient& owner = Client(1);
    LobbyClient& outsider = Client(2);
    LobbyClient& invited = Client(3);
    struct Case {
        const char* name;
        uint8_t type;
        bool listed;
        bool open;  // an outsider may read and enter it
    };
    const Case cases[] = {
        {"public", kLobbyTypePublic, true, true},
        {"invisible", kLobbyTypeInvisible, false, true},
        {"private", kLobbyTypePrivate, false, false},
        {"friends-only", kLobbyTypeFriendsOnly, false, false},
    };
    for (const Case& c : cases) {
        const uint64_t lobby = Create(owner, 4, c.type);
        ASSERT_TRUE(owner.SetLobbyData(lobby, "room", c.name));
        owner.SetLobbyMemberData(lobby, "port", "47001");
        Refresh(owner, lobby);

        outsider.AddRequestLobbyListStringFilter("room", c.name, 0);
        EXPECT_EQ(List(outsider), c.listed ? 1u : 0u) << c.name;

        EXPECT_EQ(Refresh(outsider, lobby), c.open) << c.name;
        EXPECT_EQ(outsider.GetLobbyData(lobby, "room"), c.open ? c.name : "") << c.name;
        const std::vector<LobbyMember> seen = outsider.GetLobbyMembers(lobby);
        ASSERT_EQ(seen.size(), c.open ? 1u : 0u) << c.name;
        if (c.open) {
            EXPECT_EQ(seen[0].id, owner.UserId()) << c.name;
            EXPECT_EQ(seen[0].ipv4, 0u) << c.name << ": an outsider learns no member's address";
            EXPECT_EQ(seen[0].port, 0) << c.name;
            EXPECT_TRUE(seen[0].data.empty()) << c.name;
        }

        if (!c.open) {
            // Only a member's invitation counts: an outsider inviting itself,
            // past its client's own check, is refused.
            outsider.SendRawForTest(
                LobbyWriter().U8(uint8_t(LobbyKind::InviteToLobby)).U32(950).U64(lobby).U64(outsider.UserId()).Frame());
            const LobbyEnterResult refused = Join(outsider, lobby);
            EXPECT_EQ(refused.response, kLobbyEnterNotAllowed) << c.name;
            EXPECT_EQ(refused.status, LobbyStatus::NotInvited) << c.name;
            EXPECT_EQ(outsider.LastRefusal(), LobbyStatus::NotInvited) << c.name;
            EXPECT_FALSE(outsider.InviteUserToLobby(lobby, invited.UserId())) << c.name << ": not in it";
            ASSERT_TRUE(owner.InviteUserToLobby(lobby, invited.UserId())) << c.name;
            Settle(owner);
            EXPECT_TRUE(Refresh(invited, lobby)) << c.name << ": the invited may look before entering";
            ASSERT_EQ(Join(invited, lobby).response, kLobbyEnterSuccess) << c.name;
            const std::vector<LobbyMember> members = invited.GetLobbyMembers(lobby);
            ASSERT_EQ(members.size(), 2u) << c.name;
            EXPECT_EQ(members[0].port, 47001) << c.name << ": a member sees the others' endpoints";
            EXPECT_EQ(invited.GetLobbyMemberData(lobby, owner.UserId(), "port"), "47001") << c.name;
            invited.LeaveLobby(lobby);
        } else {
            ASSERT_EQ(Join(outsider, lobby).response, kLobbyEnterSuccess) << c.name;
            EXPECT_EQ(outsider.GetLobbyMembers(lobby)[0].port, 47001) << c.name;
            outsider.LeaveLobby(lobby);
        }
        owner.LeaveLobby(lobby);
    }
}

// Lobby ids come in no order: none follows from another, and all have the
// store's lobby shape.
TEST_P(LobbyServiceTest, LobbyIdsFollowNoOrder) {
    LobbyClient& host = Client(1);
    std::vector<uint64_t> ids;
    for (int i = 0; i < 6; ++i) {
        ids.push_back(Create(host, 2));
        host.LeaveLobby(ids.back());
    }
    for (uint64_t id : ids) EXPECT_TRUE(LobbyId_IsLobby(id)) << std::hex << id;
    EXPECT_FALSE(std::is_sorted(ids.begin(), ids.end()) && ids[1] - ids[0] == ids[2] - ids[1]);
    EXPECT_EQ(std::set<uint64_t>(ids.begin(), ids.end()).size(), ids.size());
}

TEST_P(LobbyServiceTest, LeavingHandsTheLobbyOnAndDisconnectingLeaves) {
    LobbyClient& owner = Client(1);
    LobbyClient& second = Client(2);
    const uint64_t lobby = Create(owner, 4);
    ASSERT_EQ(Join(second, lobby).response, kLobbyEnterSuccess);
    {
        LobbyClient& third = Client(3);
        ASSERT_EQ(Join(third, lobby).response, kLobbyEnterSuccess);
    }
    owner.LeaveLobby(lobby);
    // The third client goes with its connection.
    clients_.pop_back();
    ASSERT_TRUE(PumpUntil([&] {
        int left = 0;
        for (const LobbyChatUpdate& u : SeenBy(1).chatUpdates) left += (u.state & kLobbyMemberLeft) ? 1 : 0;
        return left == 2;
    }));
    Refresh(second, lobby);
    EXPECT_EQ(second.GetLobbyOwner(lobby), second.UserId());
    EXPECT_EQ(second.GetNumLobbyMembers(lobby), 1);
    bool sawDisconnect = false;
    for (const LobbyChatUpdate& u : SeenBy(1).chatUpdates)
        sawDisconnect |= u.changed == (kLobbyUserIdBase | 3) && (u.state & kLobbyMemberDisconnected);
    EXPECT_TRUE(sawDisconnect);
    // The last member's leave ends the lobby: a 505 for it says so.
    second.LeaveLobby(lobby);
    // The leave reaches the service in its own time (on PostgreSQL perhaps
    // through the other service process): ask again until an answer comes
    // after it.
    LobbyClient& asker = Client(4);
    size_t asked = 0;
    ASSERT_TRUE(PumpUntil([&] {
        const auto& updates = SeenBy(3).dataUpdates;
        if (!updates.empty() && !updates.back().success) return true;
        if (updates.size() == asked && asker.RequestLobbyData(lobby)) ++asked;
        return false;
    }));
    EXPECT_EQ(SeenBy(3).dataUpdates.back().lobby, lobby);
}

TEST_P(LobbyServiceTest, AnotherSecretForAKnownUserIsRefused) {
    const uint64_t lobby = Create(Client(1), 2);
    ASSERT_EQ(Join(Client(2), lobby).response, kLobbyEnterSuccess);
    // The first user goes; once the service has seen it leave, nobody holds
    // its id, and only its secret can bring it back.
    clients_[0].reset();
    ASSERT_TRUE(PumpUntil([&] { return !SeenBy(1).chatUpdates.empty(); }));
    LobbyClient& wrong = Client(1, std::string(kLobbySecretBytes, 'z'));
    LobbyCreatedResult result;
    bool done = false;
    wrong.CreateLobby(2, 2, [&](const LobbyCreatedResult& r) { result = r, done = true; });
    ASSERT_TRUE(PumpUntil([&] { return done; }));
    EXPECT_NE(result.result, 1);
    EXPECT_TRUE(result.io_failure);
    ASSERT_TRUE(PumpUntil([&] { return !SeenBy(2).connection.empty(); }));
    EXPECT_EQ(SeenBy(2).connection.back(), kLobbyServerConnectFailure);
    // The right secret still signs it in.
    EXPECT_NE(Create(Client(1), 2), 0u);
}

// A malformed or oversized request closes that connection and changes
// nothing; the client connects again for its next call.
TEST_P(LobbyServiceTest, BrokenRequestsCloseTheConnectionOnly) {
    LobbyClient& owner = Client(1);
    const uint64_t lobby = Create(owner, 4);
    ASSERT_TRUE(owner.SetLobbyData(lobby, "mode", "ranked"));
    LobbyClient& hostile = Client(2);
    ASSERT_EQ(Join(hostile, lobby).response, kLobbyEnterSuccess);

    const std::vector<uint8_t> oversized = {0xFF, 0xFF, 0xFF, 0x7F, uint8_t(LobbyKind::SetLobbyData)};
    // A lobby-data request whose value length runs past the frame.
    std::vector<uint8_t> cut = LobbyWriter().U8(uint8_t(LobbyKind::SetLobbyData)).U32(5).U64(lobby).Str("mode").Frame();
    cut.push_back(0x10);
    cut.push_back(0x00);
    cut[0] = uint8_t(cut.size() - 4);
    const std::vector<uint8_t> truncated = cut;
    const std::vector<uint8_t> unknownKind = LobbyWriter().U8(0x42).U32(6).Frame();
    for (const std::vector<uint8_t>* frame : {&oversized, &truncated, &unknownKind}) {
        const size_t before = SeenBy(1).connection.size();
        hostile.SendRawForTest(*frame);
        ASSERT_TRUE(PumpUntil([&] {
            const auto& c = SeenBy(1).connection;
            return c.size() > before && c.back() == kLobbyServersDisconnected;
        }));
        Refresh(hostile, lobby);  // connects again
    }
    Refresh(owner, lobby);
    EXPECT_EQ(owner.GetLobbyData(lobby, "mode"), "ranked");
    EXPECT_TRUE(owner.Connected());
}

TEST_P(LobbyServiceTest, PersonaNamesAndServerTime) {
    LobbyClient& asker = Client(1);
    Create(Client(2), 2);
    const uint64_t other = kLobbyUserIdBase | 2;
    EXPECT_FALSE(asker.RequestUserInformation(asker.UserId())) << "its own name is known";
    ASSERT_TRUE(asker.RequestUserInformation(other));
    ASSERT_TRUE(PumpUntil([&] { return !SeenBy(0).personas.empty(); }));
    EXPECT_EQ(SeenBy(0).personas[0], other);
    EXPECT_EQ(asker.GetFriendPersonaName(other), "player2");
    // An unknown user still gets its 304, with no name.
    ASSERT_TRUE(asker.RequestUserInformation(kLobbyUserIdBase | 77));
    ASSERT_TRUE(PumpUntil([&] { return SeenBy(0).personas.size() == 2; }));
    EXPECT_EQ(asker.GetFriendPersonaName(kLobbyUserIdBase | 77), "");
    asker.RefreshServerTime();
    EXPECT_GT(asker.GetServerRealTime(), 1700000000);
}

// Several service processes on one database serve one player base: a lobby
// made through one is found, joined and chatted in through the other.
TEST_P(LobbyServiceTest, ClientsOfDifferentServiceProcessesMeet) {
    if (servers_.size() < 2) GTEST_SKIP() << "one service process on this back-end";
    LobbyClient& host = Client(2);   // on process 0
    LobbyClient& guest = Client(3);  // on process 1
    const uint64_t lobby = Create(host, 2);
    ASSERT_TRUE(host.SetLobbyData(lobby, "mode", "ranked"));
    Refresh(host, lobby);
    guest.AddRequestLobbyListStringFilter("mode", "ranked", 0);
    ASSERT_EQ(List(guest), 1u);
    ASSERT_EQ(guest.GetLobbyByIndex(0), lobby);
    ASSERT_EQ(Join(guest, lobby).response, kLobbyEnterSuccess);
    ASSERT_TRUE(PumpUntil([&] { return !SeenBy(0).chatUpdates.empty(); }));
    const char hello[] = "hello from the other process";
    ASSERT_TRUE(guest.SendLobbyChatMsg(lobby, hello, sizeof hello));
    ASSERT_TRUE(PumpUntil([&] { return !SeenBy(0).messages.empty(); }));
    EXPECT_EQ(SeenBy(0).messages[0].sender, guest.UserId());
    guest.SetLobbyMemberData(lobby, "ready", "1");
    ASSERT_TRUE(PumpUntil([&] { return host.GetLobbyMemberData(lobby, guest.UserId(), "ready") == "1"; }));
    // A service process that stops takes its users out of their lobbies, and
    // the members on the other process hear of it.
    servers_[1]->Stop();
    ASSERT_TRUE(PumpUntil([&] {
        for (const LobbyChatUpdate& u : SeenBy(0).chatUpdates)
            if (u.changed == guest.UserId() && (u.state & kLobbyMemberLeft)) return true;
        return false;
    }));
}

// A room search's keyword is another player's text: the service compares it
// as a value only, so quotes and SQL in it find no room and change none.
TEST_P(LobbyServiceTest, AKeywordIsComparedAsAValueOnly) {
    const std::string key = "RoomSearchKey_SearchAttributes_String_27";
    LobbyClient& host = Client(1);
    const uint64_t lobby = Create(host, 2);
    ASSERT_TRUE(host.SetLobbyData(lobby, key, "Dusk Court"));
    Refresh(host, lobby);
    LobbyClient& finder = Client(2);
    for (const char* keyword : {"x' OR '1'='1", "Dusk Court' --", "Dusk Court'; DELETE FROM lobbies; --",
                                "%", "Dusk%", "\"', 1) --"}) {
        finder.AddRequestLobbyListStringFilter(key, keyword, 0);
        EXPECT_EQ(List(finder), 0u) << keyword;
    }
    finder.AddRequestLobbyListStringFilter(key, "Dusk Court", 0);
    ASSERT_EQ(List(finder), 1u) << "the room is still there, as it was";
    EXPECT_EQ(finder.GetLobbyByIndex(0), lobby);
    EXPECT_EQ(finder.GetLobbyData(lobby, key), "Dusk Court");
}

INSTANTIATE_TEST_SUITE_P(Backends, LobbyServiceTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const ::testing::TestParamInfo<Backend>& info) {
                             return info.param == Backend::Sqlite ? std::string("Sqlite") : std::string("Postgres");
                         });

// The service with small bounds, so a test reaches them.
class LobbyBoundsTest : public LobbyServiceTest {
protected:
    LobbyLimits Limits() const override {
        LobbyLimits limits;
        limits.lobbies_per_user = 2;
        limits.data_bytes_per_user = 600;
        limits.invitations_per_lobby = 1;
        limits.list_examined = 4;
        return limits;
    }
};

// One player cannot be in more lobbies, nor keep more data, than the
// service allows; each refusal says so with its own status, and another
// player's room is untouched.
TEST_P(LobbyBoundsTest, APlayersBoundsAreRefusedWithTheirOwnStatus) {
    LobbyClient& player = Client(1);
    LobbyClient& other = Client(2);
    const uint64_t first = Create(player, 4);
    const uint64_t second = Create(player, 4, kLobbyTypePrivate);
    const LobbyCreatedResult third = TryCreate(player, 4);
    EXPECT_EQ(third.result, kLobbyCreateLimitExceeded);
    EXPECT_EQ(third.status, LobbyStatus::OverLimit);
    EXPECT_FALSE(third.io_failure);
    EXPECT_EQ(player.LastRefusal(), LobbyStatus::OverLimit);

    // Entering counts as well; leaving makes room again.
    const uint64_t others = Create(other, 4);
    const LobbyEnterResult refused = Join(player, others);
    EXPECT_EQ(refused.status, LobbyStatus::OverLimit);
    EXPECT_EQ(refused.response, kLobbyEnterError);
    player.LeaveLobby(second);
    ASSERT_EQ(Join(player, others).response, kLobbyEnterSuccess);

    // Lobby data of the lobbies it owns and its member data anywhere count
    // together. A refused write is taken back from the client's mirror.
    struct Write {
        const char* what;
        bool lobbyData;  // else member data in the other's lobby
        size_t bytes;    // of the value; keys are one byte
        LobbyStatus answer;
    };
    const Write writes[] = {
        {"lobby data within the bound", true, 399, LobbyStatus::Ok},
        {"member data past it", false, 300, LobbyStatus::OverLimit},
        {"member data that fits", false, 150, LobbyStatus::Ok},
        {"a value replaced counts its new size only", true, 420, LobbyStatus::Ok},
        {"a value past it", true, 500, LobbyStatus::OverLimit},
    };
    for (const Write& w : writes) {
        const std::string value(w.bytes, 'v');
        if (w.lobbyData)
            ASSERT_TRUE(player.SetLobbyData(first, "a", value)) << w.what;
        else
            player.SetLobbyMemberData(others, "b", value);
        const uint64_t lobby = w.lobbyData ? first : others;
        Refresh(player, lobby);
        const std::string held =
            w.lobbyData ? player.GetLobbyData(lobby, "a") : player.GetLobbyMemberData(lobby, player.UserId(), "b");
        if (w.answer == LobbyStatus::Ok)
            EXPECT_EQ(held, value) << w.what;
        else
            EXPECT_NE(held, value) << w.what;
    }
    EXPECT_EQ(player.LastRefusal(), LobbyStatus::OverLimit);
    // The other player's data is its own bound's.
    ASSERT_TRUE(other.SetLobbyData(others, "c", std::string(550, 'o')));
    Refresh(other, others);
    EXPECT_EQ(other.GetLobbyData(others, "c"), std::string(550, 'o'));

    // A lobby holds a bounded number of invitations.
    ASSERT_TRUE(other.InviteUserToLobby(others, kLobbyUserIdBase | 3));
    ASSERT_TRUE(other.InviteUserToLobby(others, kLobbyUserIdBase | 4));
    Settle(other);
    EXPECT_EQ(other.LastRefusal(), LobbyStatus::OverLimit);
}

// A list with a filter that few lobbies pass looks at a bounded number of
// listed lobbies; an equality filter finds its lobbies through the index,
// however many others there are.
TEST_P(LobbyBoundsTest, AListLooksAtABoundedNumberOfLobbies) {
    std::vector<uint64_t> lobbies;
    for (uint64_t n = 1; n <= 5; ++n) {
        LobbyClient& host = Client(n);
        lobbies.push_back(Create(host, 2));
        ASSERT_TRUE(host.SetLobbyData(lobbies.back(), "pick", n == 5 ? "1" : "0"));
        Refresh(host, lobbies.back());
    }
    LobbyClient& finder = Client(6);
    finder.AddRequestLobbyListNumericalFilter("pick", 1, int32_t(LobbyComparison::GreaterOrEqual));
    EXPECT_EQ(List(finder), 0u) << "the one that passes is the fifth";
    finder.AddRequestLobbyListNumericalFilter("pick", 1, int32_t(LobbyComparison::Equal));
    ASSERT_EQ(List(finder), 1u);
    EXPECT_EQ(finder.GetLobbyByIndex(0), lobbies[4]);
}

INSTANTIATE_TEST_SUITE_P(Backends, LobbyBoundsTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const ::testing::TestParamInfo<Backend>& info) {
                             return info.param == Backend::Sqlite ? std::string("Sqlite") : std::string("Postgres");
                         });

// A port that takes connections and never reads them: a service that hangs.
class SilentListener {
public:
    SilentListener() {
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(0x7F000001);
        socklen_t size = sizeof address;
        if (bind(fd_, reinterpret_cast<sockaddr*>(&address), size) == 0 && listen(fd_, 4) == 0 &&
            getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) == 0)
            port_ = ntohs(address.sin_port);
    }
    ~SilentListener() { close(fd_); }
    uint16_t Port() const { return port_; }

private:
    int fd_ = -1;
    uint16_t port_ = 0;
};

// Without the service, or with one that never answers, every call still
// completes, with its I/O-failure flag, and the connection failure is
// reported.
TEST(LobbyClientOffline, EveryCallCompletesWithoutAnAnsweringService) {
    Store_Init();
    SilentListener silent;
    ASSERT_NE(silent.Port(), 0);
    struct Case {
        const char* what;
        uint16_t port;
    };
    const Case cases[] = {{"nothing listens", 1}, {"the service never answers", silent.Port()}};
    for (const Case& c : cases) {
        LobbyClientConfig config;
        config.user = kLobbyUserIdBase | 1;
        config.secret = SecretOf(1);
        config.service_port = c.port;
        config.call_time_limit_ms = 300;
        LobbyClient client(config);
        std::vector<int32_t> connection;
        std::vector<LobbyDataUpdate> updates;
        client.SetEventHandlers({[&](const LobbyDataUpdate& u) { updates.push_back(u); }, {}, {}, {},
                                 [&](int32_t callback) { connection.push_back(callback); }});
        LobbyCreatedResult created;
        LobbyEnterResult entered;
        LobbyMatchListResult listed;
        int done = 0;
        client.CreateLobby(2, 2, [&](const LobbyCreatedResult& r) { created = r, ++done; });
        client.JoinLobby(kLobbyIdBase | 1, [&](const LobbyEnterResult& r) { entered = r, ++done; });
        client.RequestLobbyList([&](const LobbyMatchListResult& r) { listed = r, ++done; });
        ASSERT_TRUE(client.RequestLobbyData(kLobbyIdBase | 1)) << c.what;
        ASSERT_TRUE(PumpUntil([&] { return done == 3 && !updates.empty(); })) << c.what;
        EXPECT_TRUE(created.io_failure) << c.what;
        EXPECT_TRUE(entered.io_failure) << c.what;
        EXPECT_GE(entered.response, 2u) << c.what;
        EXPECT_TRUE(listed.io_failure) << c.what;
        EXPECT_FALSE(updates[0].success) << c.what;
        ASSERT_TRUE(PumpUntil([&] { return !connection.empty(); })) << c.what;
        EXPECT_EQ(connection[0], kLobbyServerConnectFailure) << c.what;
        // Ids that are not lobby ids are no-ops.
        EXPECT_FALSE(client.RequestLobbyData(kLobbyUserIdBase | 1)) << c.what;
        EXPECT_EQ(client.GetLobbyData(kLobbyUserIdBase | 1, "k"), "") << c.what;
        EXPECT_EQ(client.GetLobbyOwner(0), 0u) << c.what;
    }
    Store_Shutdown();
}

// A connection that never signs in does not keep its slot.
TEST(LobbyServerSlots, ConnectionsThatNeverSignInAreClosed) {
    TempFolder folder("talvorin-lobby-slots");
    LobbyServer server;
    LobbyServerConfig config{"127.0.0.1", 0, (folder / "lobby.db").string()};
    config.sign_in_limit_ms = 0;
    std::string error;
    ASSERT_TRUE(server.Start(config, &error)) << error;
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(server.Port());
    address.sin_addr.s_addr = htonl(0x7F000001);
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // The service closes it: the read ends instead of waiting.
    timeval limit{20, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    char byte = 0;
    EXPECT_EQ(recv(fd, &byte, 1, 0), 0);
    close(fd);
}

TEST(LobbyClientSecret, MadeOnceAndKeptForItsOwnerOnly) {
    TempFolder folder("talvorin-secret");
    const std::string user = (folder / "user").string();
    const std::string first = LobbyClient_UserSecret(user);
    ASSERT_EQ(first.size(), kLobbySecretBytes);
    EXPECT_EQ(LobbyClient_UserSecret(user), first);
    struct stat info {};
    ASSERT_EQ(stat((user + "/lobby_secret").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // A cut-off file is not taken for a secret.
    folder.Write("user/lobby_secret", std::string(5, 'x'));
    EXPECT_EQ(LobbyClient_UserSecret(user), "");
}

}  // namespace
