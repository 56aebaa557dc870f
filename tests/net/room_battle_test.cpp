// Two game processes meet in a room of the lobby service and play their
// match to the end: one makes the room (--online-host), the other finds and
// enters it (--online-join) or enters it from an invitation
// (--online-join +connect_lobby <id>), a person at each pad, and both end the
// match alike. The room carries its member limit, its open flag, its
// owner and its setting. A third player who searches while the room is full
// enters nothing and says why. The service stores its lobbies in SQLite (the
// search), or in PostgreSQL behind two service instances, the players on
// different ones (the invitation). A player whose service goes away while it
// joins ends its join with the step's code. Before the battle the two link up
// in the room's session, the host admitting the guest into a member slot,
// both hold the same order of play and the host learns the guest's name.
// Through the SQLite service the match is a ranked one, and each player's
// replay of it plays back with every state hash equal. In a room of three
// every member learns the others' names and the same order of play, and a
// member killed outside the battle leaves the order on both other machines.
// The players ready themselves in the room's wait from their pads; a member
// waiting in the room watches the battle with its watch mode's switches, a
// member who comes in while it runs asks to watch it and catches up, and
// afterwards all four wait in the room again. A room whose battles go through character select shows
// every member the players' picks as they make them.
// The room wait's caption line follows the host from alone to ready.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "gfx/image_pixels.h"
#include "lobby_service/lobby_server.h"
#include "rollback/online_battle.h"
#include "netplay_replays.h"
#include "online/rooms/session_data.h"
#include "pg_cluster.h"
#include "published_room.h"
#include "room_wait_pads.h"
#include "services/lobby_data.h"
#include "support/temp_folder.h"

namespace {

using namespace netplay;

enum class RoomStorage { Sqlite, Postgres };

std::string PlayerEnvironment(const LobbyServer& server, int number, const char* name) {
    return "TALVORIN_LOBBY_SERVICE=127.0.0.1:" + std::to_string(server.Port()) +
           " TALVORIN_USER_NUMBER=" + std::to_string(number) + " TALVORIN_PERSONA_NAME=" + name;
}

// The lobby service of a run: one process on SQLite, or two on one
// PostgreSQL database (skipped where PostgreSQL is not installed).
class RoomRun : public testing::Test {
protected:
    explicit RoomRun(RoomStorage storage) : storage_(storage) {}
    void SetUp() override {
        std::string why;
        bool missing = false;
        const std::string storage = PgCluster_TestStorage(storage_ == RoomStorage::Postgres,
                                                          (folder_.Path() / "lobby.db").string(), &cluster_, &why, &missing);
        if (missing) GTEST_SKIP() << "skipped: " << why;
        ASSERT_FALSE(storage.empty()) << why;
        for (int i = 0; i < (storage_ == RoomStorage::Postgres ? 2 : 1); ++i) {
            services_.push_back(std::make_unique<LobbyServer>());
            std::string error;
            ASSERT_TRUE(services_.back()->Start(LobbyServerConfig{"127.0.0.1", 0, storage}, &error)) << error;
        }
    }
    // The host's service, and the one the others use (another process on
    // PostgreSQL).
    const LobbyServer& HostService() const { return *services_.front(); }
    const LobbyServer& JoinService() const { return *services_.back(); }
    // A member's game with its own user folder and port, signed in to the
    // service as player number.
    void StartMember(GameProcess& player, const LobbyServer& service, int number, const char* name,
                     const std::string& options, const std::string& environment = "") {
        player.Start(folder_.Path() / name, PlayerEnvironment(service, number, name) + environment,
                     "--local-port " + std::to_string(FreePort()) + " " + options);
    }

    const RoomStorage storage_;
    TempFolder folder_{"talvorin-room-battle"};
    std::unique_ptr<PgCluster> cluster_;
    std::vector<std::unique_ptr<LobbyServer>> services_;
};

// The run of host and joining player, on each storage: the search and a
// ranked match on SQLite, the invitation across two service instances on
// PostgreSQL.
class RoomBattle : public RoomRun, public testing::WithParamInterface<RoomStorage> {
protected:
    RoomBattle() : RoomRun(GetParam()) {}
};

// The room runs of three and four members each walk one storage's road, the
// service's work the same on both apart from the second instance: each runs
// once, some on SQLite and some across PostgreSQL's two instances.
class RoomOnSqlite : public RoomRun {
protected:
    RoomOnSqlite() : RoomRun(RoomStorage::Sqlite) {}
};
class RoomOnPostgres : public RoomRun {
protected:
    RoomOnPostgres() : RoomRun(RoomStorage::Postgres) {}
};

// The --input option of a pad script written into folder.
std::string PadOption(const std::filesystem::path& folder, const std::string& name, const std::string& script) {
    const std::filesystem::path file = folder / (name + "-pad.txt");
    std::ofstream(file) << script;
    return " --input '" + file.string() + "'";
}

// A client of the service for the test itself, as player n.
std::unique_ptr<LobbyClient> TestClient(const LobbyServer& server, uint64_t n) {
    LobbyClientConfig config;
    config.user = kLobbyUserIdBase | n;
    config.secret = std::string(kLobbySecretBytes, char('a' + n));
    config.service_port = server.Port();
    return std::make_unique<LobbyClient>(config);
}

// The room id in "online: room <id> made".
uint64_t RoomOf(const std::string& log) {
    const size_t at = log.find("online: room ");
    return at == std::string::npos ? 0 : std::stoull(log.substr(at + 13));
}

TEST_P(RoomBattle, HostAndJoiningPlayerPlayTheSameMatch) {
    const LobbyServer& hostService = HostService();
    const LobbyServer& joinService = JoinService();

    const bool ranked = GetParam() == RoomStorage::Sqlite;
    const char* match = ranked ? kRankedPeopleMatch : kPeopleMatch;
    GameProcess host, guest, late;
    // Each player's pad, as the person at it plays: ready in the room's
    // wait, then fight from the battle's start.
    auto pad = [&](const char* user, int side) {
        return PadOption(folder_.Path(), user, ReadyScript(kReadyFrom, kReadyTo) + "battle\n" + PadScript(side));
    };
    host.Start(folder_.Path() / "host", PlayerEnvironment(hostService, 1, "Alice"),
               "--no-draw --online-host --local-port " + std::to_string(FreePort()) + " --match " + match +
                   pad("host", 0));
    ASSERT_TRUE(host.WaitForLog("waiting for a player", std::chrono::seconds(180))) << host.Log();
    // The room as another player sees it.
    const uint64_t room = RoomOf(host.Log());
    ASSERT_NE(room, 0u) << host.Log();
    {
        std::unique_ptr<LobbyClient> viewer = TestClient(joinService, 9);
        ASSERT_TRUE(StoreRefreshLobby(*viewer, room));
        EXPECT_EQ(viewer->GetLobbyData(room, "RoomSearchKey_RoomType"), "PLAYER_MATCH");
        EXPECT_EQ(viewer->GetLobbyData(room, "RoomSearchKey_MaxMemberNum"), "2") << "the search condition's limit";
        EXPECT_EQ(viewer->GetLobbyData(room, "RoomSearchKey_SearchAttributes_Bool_26"), "0") << "not closed";
        EXPECT_EQ(viewer->GetLobbyData(room, "RoomPropertyKey_OwnerId"), std::to_string(kLobbyUserIdBase | 1));
        std::vector<uint8_t> setting, name;
        ASSERT_TRUE(Hex_DecodeExact(viewer->GetLobbyData(room, "RoomSearchKey_CustomData1"), 1024, &setting));
        ASSERT_TRUE(Hex_DecodeExact(viewer->GetLobbyData(room, "RoomSearchKey_CustomData2"), 1024, &name));
        NetRoomSetting published;
        EXPECT_TRUE(NetSessionData_Decode(setting.data(), setting.size(), name.data(), name.size(), &published));
        EXPECT_STREQ(published.name, "Alice");
    }
    const bool invited = GetParam() == RoomStorage::Postgres;
    guest.Start(folder_.Path() / "guest", PlayerEnvironment(joinService, 2, "Bob"),
                "--no-draw --online-join --local-port " + std::to_string(FreePort()) +
                    (invited ? " +connect_lobby " + std::to_string(room) : "") + pad("guest", 1));
    ASSERT_TRUE(host.WaitForLog("entered the room", std::chrono::seconds(180))) << host.Log() << guest.Log();
    late.Start(folder_.Path() / "late", PlayerEnvironment(joinService, 3, "Carol"),
               "--no-draw --online-join --local-port " + std::to_string(FreePort()));
    EXPECT_EQ(late.Wait(), kExitOnlineRefused);
    EXPECT_NE(late.Log().find("no room with a free place"), std::string::npos) << late.Log();
    // It was told so in a dialog, then the main menu showed.
    EXPECT_LT(late.Log().find("no room with a free place"), late.Log().find("online: back at the main menu"));
    EXPECT_EQ(late.Log().find("joining room"), std::string::npos);

    SideRun runs[2];
    runs[0].status = host.Wait();
    runs[1].status = guest.Wait();
    runs[0].log = host.Log();
    runs[1].log = guest.Log();
    for (SideRun& run : runs) {
        ReadLog(run);
        ASSERT_EQ(run.status, 0) << LogExcerpt(run.log);
        EXPECT_NE(run.log.find(std::string("online: the session's battle: ") + match), std::string::npos);
        EXPECT_NE(run.log.find("online: the match is over"), std::string::npos);
        // Both met in the room through the session layer's joined room.
        EXPECT_NE(run.log.find("online: in room "), std::string::npos);
        // Each side pings the other through the match and logs the figures.
        EXPECT_NE(run.log.find("online: pings to the peer: round trip"), std::string::npos);
        // Each player signed in before the room and reported the match once.
        EXPECT_LT(run.log.find("online: signed in to the lobby service"), run.log.find("online: room"));
        const std::string reported = "online: the match was reported";
        const size_t first = run.log.find(reported);
        EXPECT_NE(first, std::string::npos) << LogExcerpt(run.log);
        EXPECT_EQ(run.log.find(reported, first + 1), std::string::npos);
        // The plates name the players as the lobby service knows them.
        EXPECT_NE(run.log.find("profile: side 1 plays online as \"Alice\""), std::string::npos);
        EXPECT_NE(run.log.find("profile: side 2 plays online as \"Bob\""), std::string::npos);
    }
    const std::string joining = "online: joining room " + std::to_string(room) + (invited ? " of the invitation" : " of Alice");
    EXPECT_NE(runs[1].log.find(joining), std::string::npos) << LogExcerpt(runs[1].log);
    EXPECT_NE(runs[1].log.find("online: in room " + std::to_string(room) + " (entered)"), std::string::npos);
    // The two linked up in the room's session before the battle: the host
    // admitted the guest into member slot 1 of its room of two.
    EXPECT_NE(runs[0].log.find("lobby: in the room as member 0 of 2 (host)"), std::string::npos);
    EXPECT_NE(runs[0].log.find("lobby: " + std::to_string(kLobbyUserIdBase | 2) + " joins as member 1"),
              std::string::npos);
    EXPECT_NE(runs[1].log.find("lobby: in the room as member 1 of 2 (guest)"), std::string::npos);
    for (const SideRun& run : runs) {
        const size_t linked = run.log.find("online: the room's session holds the player");
        EXPECT_NE(linked, std::string::npos) << LogExcerpt(run.log);
        EXPECT_LT(linked, run.log.find("online: the session's battle: "));
        EXPECT_EQ(run.log.find("lobby: the session failed"), std::string::npos);
        // Both hold the same order of play, and no member message was refused.
        EXPECT_NE(run.log.find("lobby: the order of play: 0 1\n"), std::string::npos) << LogExcerpt(run.log);
        EXPECT_EQ(run.log.find("sent a room message of kind"), std::string::npos);
    }
    // The host learned the guest's name from its profile.
    EXPECT_NE(runs[0].log.find("lobby: member 1 is Bob"), std::string::npos) << LogExcerpt(runs[0].log);
    // Each signed in once the wake-up's loader was done: it resets the
    // network dialogs the sign-in steps.
    for (const GameProcess* player : {&host, &guest}) {
        const std::string file = ReadFile(player->User() / "talvorin.log");
        const size_t loaded = file.find("wake-up: the start-up data is loaded");
        ASSERT_NE(loaded, std::string::npos) << LogExcerpt(file);
        EXPECT_LT(loaded, file.find("online: signing in to the lobby service"));
    }
    ExpectSameEnd(runs);
    if (!ranked) return;
    ExpectReplaysPlayBack({&host, &guest}, true, {host.User().string() + "-play", guest.User().string() + "-play"});
}

// The confirmed battle frames a log shows from text at or after `from`:
// the last before it and the first after it (-1 where there is none).
std::pair<int, int> ConfirmedAround(const std::string& log, size_t at) {
    static const std::regex confirmed("online: confirmed frame (\\d+) checksum");
    std::pair<int, int> around{-1, -1};
    for (auto it = std::sregex_iterator(log.begin(), log.end(), confirmed); it != std::sregex_iterator(); ++it) {
        if (size_t(it->position()) < at)
            around.first = std::stoi((*it)[1]);
        else if (around.second < 0)
            around.second = std::stoi((*it)[1]);
    }
    return around;
}

// A host's room of three: the first player to enter plays the battle, a
// player the host blocked is refused with its code, and a third player is
// admitted as a further member and stays in the room. Each of the three
// learns the other two members' names from their profiles and holds the
// same order of play; when the member in the room is killed, the two in the
// battle drop it from the order within the member time-out of 480 frames
// and agree on the order again, the battle going on. A fourth player takes
// the free place, and the host's machine then stops at once: the player in
// the battle ends its room's session with -990, the member in the room
// outside a battle leaves it with reason 17. (One room walks both roads:
// the members past the first each cost a whole room's start and battle.)
TEST_F(RoomOnPostgres, AHostAdmitsAndRefusesMembersTheyKnowEachOtherAndALostMemberOrHostIsDroppedAlike) {
    GameProcess host, guest, blocked, member, last;
    // The players only ready themselves: the battle lasts its rounds' time.
    const std::string ready = ReadyScript(kReadyFrom, kReadyTo);
    StartMember(host, HostService(), 1, "Alice",
                std::string("--no-draw --online-host --room-members 3 --match ") + kPeopleMatch +
                    PadOption(folder_.Path(), "host", ready),
                " TALVORIN_BLOCKED_USERS=4");
    ASSERT_TRUE(host.WaitForLog("waiting for a player", std::chrono::seconds(180))) << host.Log();
    StartMember(guest, JoinService(), 2, "Bob", "--no-draw --online-join" + PadOption(folder_.Path(), "guest", ready));
    ASSERT_TRUE(guest.WaitForLog("lobby: the battle has begun", std::chrono::seconds(180)))
        << LogExcerpt(host.Log()) << LogExcerpt(guest.Log());
    EXPECT_NE(host.Log().find("lobby: in the room as member 0 of 3 (host)"), std::string::npos);
    EXPECT_NE(guest.Log().find("lobby: in the room as member 1 of 3 (guest)"), std::string::npos);

    StartMember(blocked, JoinService(), 4, "Dave", "--no-draw --online-join");
    EXPECT_EQ(blocked.Wait(), kExitOnlineRefused);
    EXPECT_NE(blocked.Log().find("the room's session failed (code -986)"), std::string::npos) << LogExcerpt(blocked.Log());
    EXPECT_NE(host.Log().find("lobby: " + std::to_string(kLobbyUserIdBase | 4) + " is blocked; its join is refused"),
              std::string::npos);

    StartMember(member, JoinService(), 3, "Carol", "--no-draw --online-join");
    ASSERT_TRUE(member.WaitForLog("it stays in the room", std::chrono::seconds(180)))
        << LogExcerpt(host.Log()) << LogExcerpt(member.Log());
    EXPECT_NE(member.Log().find("as further member 2 of 3"), std::string::npos) << LogExcerpt(member.Log());
    EXPECT_NE(host.Log().find("lobby: " + std::to_string(kLobbyUserIdBase | 3) + " joins as member 2"),
              std::string::npos);

    struct Known {
        GameProcess* player;
        const char* names[2];
    };
    const Known known[] = {{&host, {"member 1 is Bob", "member 2 is Carol"}},
                           {&guest, {"member 0 is Alice", "member 2 is Carol"}},
                           {&member, {"member 0 is Alice", "member 1 is Bob"}}};
    for (const Known& each : known) {
        SCOPED_TRACE(each.player->User().filename().string());
        for (const char* name : each.names)
            EXPECT_TRUE(each.player->WaitForLog(std::string("lobby: ") + name, std::chrono::seconds(30)))
                << LogExcerpt(each.player->Log());
        EXPECT_TRUE(each.player->WaitForLog("lobby: the order of play: 0 1 2\n", std::chrono::seconds(30)))
            << LogExcerpt(each.player->Log());
    }
    ASSERT_EQ(guest.Log().find("online: the match is over"), std::string::npos) << "the battle still runs";

    // The kill is placed between two of the battle's confirmed frames.
    for (GameProcess* player : {&host, &guest})
        ASSERT_TRUE(player->WaitForLog("online: confirmed frame", std::chrono::seconds(30))) << LogExcerpt(player->Log());
    const size_t hostBefore = host.Log().size();
    const size_t guestBefore = guest.Log().size();
    member.Kill();
    member.Wait();
    const std::string lost = "lobby: member 2 was lost and leaves the room";
    ASSERT_TRUE(host.WaitForLog(lost, std::chrono::seconds(60))) << LogExcerpt(host.Log());
    const auto order = [](GameProcess& player, size_t after) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        const std::string line = "lobby: the order of play: 0 1\n";
        while (std::chrono::steady_clock::now() < end) {
            const size_t at = player.Log().find(line, after);
            if (at != std::string::npos) return at;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return std::string::npos;
    };
    const size_t hostOrder = order(host, hostBefore);
    const size_t guestOrder = order(guest, guestBefore);
    ASSERT_NE(hostOrder, std::string::npos) << LogExcerpt(host.Log());
    ASSERT_NE(guestOrder, std::string::npos) << LogExcerpt(guest.Log());
    // Counted in the battle's frames, which both log every 60th of: from the
    // last confirmed frame before the kill to the first after the new order,
    // the time-out and at most a step of the log's each way.
    for (auto [player, before, at] : {std::tuple{&host, hostBefore, hostOrder}, std::tuple{&guest, guestBefore, guestOrder}}) {
        SCOPED_TRACE(player->User().filename().string());
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (ConfirmedAround(player->Log(), at).second < 0 && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const std::string log = player->Log();
        const int killedAt = ConfirmedAround(log, before).first;
        const int agreedBy = ConfirmedAround(log, at).second;
        ASSERT_GE(killedAt, 0) << LogExcerpt(log);
        ASSERT_GE(agreedBy, 0) << LogExcerpt(log);
        EXPECT_LE(agreedBy - killedAt, 480 + 2 * 60) << LogExcerpt(log);
        EXPECT_EQ(log.find("sent a room message of kind"), std::string::npos);
        EXPECT_EQ(log.find("lobby: the session failed"), std::string::npos);
    }
    EXPECT_EQ(guest.Log().find("online: the match is over"), std::string::npos) << "the battle goes on";

    // The place the lost member left is the next player's.
    StartMember(last, JoinService(), 5, "Erin", "--no-draw --online-join");
    ASSERT_TRUE(last.WaitForLog("it stays in the room", std::chrono::seconds(180)))
        << LogExcerpt(host.Log()) << LogExcerpt(last.Log());
    ASSERT_EQ(guest.Log().find("online: the match is over"), std::string::npos) << "the battle still runs";

    host.Kill();
    host.Wait();
    EXPECT_TRUE(guest.WaitForLog("lobby: the session failed with -990", std::chrono::seconds(60)))
        << LogExcerpt(guest.Log());
    EXPECT_EQ(last.Wait(), kExitOnlineRefused);
    const std::string left = last.Log();
    EXPECT_NE(left.find("lobby: the host stopped answering; leaving the room"), std::string::npos) << LogExcerpt(left);
    EXPECT_NE(left.find("the room's host stopped answering (reason 17)"), std::string::npos);
    EXPECT_EQ(left.find("lobby: the session failed"), std::string::npos) << "outside a battle the session is left";
    guest.Wait();
}

// The screenshots a run took, in the order it took them, each kept as
// <test>-<player>-<n>.png in the screenshot folder for a look at it.
std::vector<ImagePixels> Screenshots(const GameProcess& player) {
    std::vector<ImagePixels> pictures;
    const std::filesystem::path shots = player.User() / "ScreenShot";
    std::vector<std::filesystem::path> files;
    if (std::filesystem::exists(shots))
        for (const auto& entry : std::filesystem::directory_iterator(shots)) files.push_back(entry.path());
    // The files are numbered as they were taken.
    std::sort(files.begin(), files.end());
    const std::filesystem::path kept = TALVORIN_SCREENSHOT_DIR;
    std::filesystem::create_directories(kept);
    std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '-');
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string png = ReadFile(files[i]);
        std::ofstream(kept / (name + "-" + player.User().filename().string() + "-" + std::to_string(i) + ".png"),
                      std::ios::binary)
            << png;
        pictures.emplace_back();
        EXPECT_TRUE(Png_Decode(reinterpret_cast<const uint8_t*>(png.data()), uint32_t(png.size()), &pictures.back()));
    }
    return pictures;
}

// The share of two screens' pixels that are alike.
double Alike(const ImagePixels& a, const ImagePixels& b) {
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.argb.size(), b.argb.size());
    if (a.argb.size() != b.argb.size() || a.argb.empty()) return 0;
    size_t same = 0;
    for (size_t at = 0; at < a.argb.size(); ++at) same += a.argb[at] == b.argb[at];
    return double(same) / double(a.argb.size());
}

// The lines of a log that start with `prefix`, in order.
std::vector<std::string> LinesWith(const std::string& log, const std::string& prefix) {
    std::vector<std::string> lines;
    for (size_t at = log.find(prefix); at != std::string::npos; at = log.find(prefix, at + 1))
        lines.push_back(log.substr(at, log.find('\n', at) - at));
    return lines;
}

// A room of four: the two players ready themselves from their pads (and
// then fight with them) while the third member waits in the room. The battle starts for all three at
// once, the third watching the first player; every 60th confirmed frame has
// the same checksum on all three machines, and after the battle each of
// them waits in the room again. Player 1 and the watcher take a screenshot
// of the VS screen before the battle and of one battle frame once the
// battle has faded in: the same fighters on both screens each time. In the
// battle the watcher's pad reserves the match's replay (its notice slides
// in), then hides the fighters' input history and the key guide: its first
// battle screenshot shows the input history, the guide and the notice, its
// second none of them, and after the match its reserved replay is saved and
// plays back with every state hash equal. A fourth member comes in while
// the battle runs (after those first battle screenshots) and asks to watch
// it: the first player takes it in, it runs the match from its start
// without drawing or sound, then follows it live, its checksums the
// players' all along, and waits in the room again with the others.
TEST_F(RoomOnSqlite, TwoPlayersReadyAndTheWaitingMemberWatchesThenAllWaitInTheRoomAgain) {
    constexpr int kShotFrame = 650;
    constexpr int kHiddenShotFrame = 1400;
    GameProcess host, guest, watcher, late;
    const std::string match = std::string("--match ") + kPeopleMatch + " ";
    // The host is ready early; the guest once the third member is in. Each
    // then plays its fighter from the battle's start.
    StartMember(host, HostService(), 1, "Alice",
                match + "--no-draw --online-host --room-members 4" +
                    PadOption(folder_.Path(), "host", ReadyScript(kReadyFrom, 6000) + "battle\n" + PadScript(0)));
    ASSERT_TRUE(host.WaitForLog("waiting for a player", std::chrono::seconds(180))) << host.Log();
    StartMember(guest, JoinService(), 2, "Bob",
                match + "--no-draw --online-join --vs-screenshot --battle-screenshots " + std::to_string(kShotFrame) +
                    PadOption(folder_.Path(), "guest", ReadyScript(2400, 6000) + "battle\n" + PadScript(1)));
    ASSERT_TRUE(guest.WaitForLog("online: the room's session holds the player", std::chrono::seconds(180)))
        << LogExcerpt(host.Log()) << LogExcerpt(guest.Log());
    // The watcher's presses count from its battle's start, which is not
    // its first confirmed frame (it waits for its host's first, and then
    // catches up, undrawn and taking no presses): the reservation (right
    // shoulder) 21 times over, each notice sliding in before the last left,
    // so the notice shows at the screenshot wherever the two counts stand,
    // then the input history (square) and the key guide (triangle).
    std::string watcherPad = "battle\n";
    for (int frame = 150; frame <= 950; frame += 40)
        watcherPad += std::to_string(frame) + " pad1 rb\n" + std::to_string(frame + 4) + " pad1\n";
    watcherPad += "1000 pad1 x\n1004 pad1\n1040 pad1 y\n1044 pad1\n";
    StartMember(watcher, JoinService(), 3, "Carol",
                match + "--no-draw --online-join --vs-screenshot --battle-screenshots " + std::to_string(kShotFrame) + "," +
                    std::to_string(kHiddenShotFrame) + PadOption(folder_.Path(), "watcher", watcherPad));
    ASSERT_TRUE(watcher.WaitForLog("it stays in the room", std::chrono::seconds(180)))
        << LogExcerpt(host.Log()) << LogExcerpt(watcher.Log());
    ASSERT_TRUE(host.WaitForLog("online: playing side 0", std::chrono::seconds(180))) << LogExcerpt(host.Log());
    // The late member comes in once the guest and the watcher took their
    // first battle screenshot. A run without drawing draws its first battle
    // frame there, which first fills the battle's pictures and the
    // renderer's state: most of a second of the game thread under the
    // sanitizers, a few seconds on two busy cores, and no datagram goes out
    // meanwhile. The late member's catch-up, which keeps a core busy,
    // stretched that past the six seconds the host waits for the other side.
    const std::string firstShot = "online: screenshot of battle frame " + std::to_string(kShotFrame) + "\n";
    for (GameProcess* shooter : {&guest, &watcher})
        ASSERT_TRUE(shooter->WaitForLog(firstShot, std::chrono::seconds(180))) << LogExcerpt(shooter->Log());
    StartMember(late, JoinService(), 4, "Dan", match + "--no-draw --online-join", " talvorin.test.watch.ask=1");

    SideRun runs[4];
    GameProcess* players[4] = {&host, &guest, &watcher, &late};
    const std::string hostId = std::to_string(kLobbyUserIdBase | 1);
    for (int i = 0; i < 4; ++i) {
        runs[i].status = players[i]->Wait();
        runs[i].log = players[i]->Log();
        ReadLog(runs[i]);
    }
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(players[i]->User().filename().string());
        const std::string& log = runs[i].log;
        ASSERT_EQ(runs[i].status, 0) << LogExcerpt(log);
        // The players agree on the battle in their handshake; the watchers
        // give their host the same.
        const std::string battle = i < 2 ? "online: the session's battle: " : "online: watching peer " + hostId + " (";
        EXPECT_NE(log.find(battle + kPeopleMatch), std::string::npos) << LogExcerpt(log);
        // In the room, the battle, the room again.
        const size_t linked = log.find("lobby: in the room as member");
        const size_t over = log.find("online: the match is over");
        const size_t back = log.find("online: back in the room's wait");
        ASSERT_NE(over, std::string::npos) << LogExcerpt(log);
        ASSERT_NE(back, std::string::npos) << LogExcerpt(log);
        EXPECT_LT(linked, over);
        EXPECT_LT(over, log.find("lobby: in the room as member", over)) << LogExcerpt(log);
        EXPECT_LT(log.find("lobby: in the room as member", over), back);
        EXPECT_EQ(log.find("lobby: the session failed"), std::string::npos);
        EXPECT_EQ(log.find("sent a room message of kind"), std::string::npos);
        EXPECT_FALSE(runs[i].ending.empty()) << LogExcerpt(log);
    }
    EXPECT_NE(runs[0].log.find("lobby: the battle's link starts: role 0 against member 1"), std::string::npos);
    EXPECT_NE(runs[1].log.find("lobby: the battle's link starts: role 1 against member 0"), std::string::npos);
    EXPECT_NE(runs[2].log.find("lobby: the battle of members 0 and 1 starts; this machine watches"), std::string::npos)
        << LogExcerpt(runs[2].log);
    EXPECT_NE(runs[0].log.find("with 1 watching"), std::string::npos) << LogExcerpt(runs[0].log);
    // Every plate names the players as the room knows them.
    for (const SideRun& run : runs) {
        EXPECT_NE(run.log.find("profile: side 1 plays online as \"Alice\""), std::string::npos) << LogExcerpt(run.log);
        EXPECT_NE(run.log.find("profile: side 2 plays online as \"Bob\""), std::string::npos) << LogExcerpt(run.log);
    }
    for (int i = 1; i < 4; ++i) {
        SCOPED_TRACE(players[i]->User().filename().string());
        EXPECT_GT(ExpectSameConfirmedFrames(runs[i], runs[0]).frames, 5) << "too few frames compared";
        EXPECT_EQ(runs[i].ending, runs[0].ending);
        EXPECT_EQ(runs[i].endChecksum, runs[0].endChecksum);
    }
    for (int i = 1; i < 3; ++i) {
        const size_t vs = runs[i].log.find("online: screenshot of the VS screen\n");
        EXPECT_NE(vs, std::string::npos) << LogExcerpt(runs[i].log);
        EXPECT_LT(vs, runs[i].log.find("online: screenshot of battle frame " + std::to_string(kShotFrame) + "\n"));
    }

    // The late member asked, the first player took it in, and it caught up
    // quietly before it followed the match live.
    const std::string& lateLog = runs[3].log;
    EXPECT_NE(lateLog.find("online: this member asks to watch the battle that runs"), std::string::npos)
        << LogExcerpt(lateLog);
    EXPECT_NE(lateLog.find("lobby: the running battle of members 0 and 1 takes this machine as a watcher"),
              std::string::npos);
    EXPECT_NE(runs[0].log.find("lobby: member 3 asks to watch the running battle; member 0 is asked to take it in"),
              std::string::npos)
        << LogExcerpt(runs[0].log);
    EXPECT_NE(runs[0].log.find("lobby: member 3 watches this machine's battle from now on"), std::string::npos)
        << LogExcerpt(runs[0].log);
    EXPECT_NE(runs[0].log.find("watches the running match from its start"), std::string::npos);
    const size_t quiet = lateLog.find("catches up without drawing or sound");
    EXPECT_NE(quiet, std::string::npos) << LogExcerpt(lateLog);
    static const std::regex liveLine("rollback: the watcher follows the match live from frame (\\d+)");
    std::smatch live;
    ASSERT_TRUE(std::regex_search(lateLog, live, liveLine)) << LogExcerpt(lateLog);
    EXPECT_LT(quiet, size_t(live.position(0)));
    const int firstLive = std::stoi(live[1]);
    EXPECT_GT(firstLive, 60) << "it came in while the battle ran";
    int liveCompared = 0;
    for (const auto& [frame, checksum] : runs[3].confirmed)
        if (frame >= firstLive && runs[0].confirmed.count(frame)) ++liveCompared;
    EXPECT_GT(liveCompared, 2) << "frames compared after it followed live";

    // The watcher's switches, and its reserved replay. A watcher that falls
    // behind catches up taking no presses, so a loaded machine loses some
    // of the 21 scripted presses: the switches are counted from the log,
    // each press turning the reservation over, and the replay is saved
    // exactly when the last switch left it reserved.
    const std::string& watcherLog = runs[2].log;
    static const std::regex switched("watch: the match's replay is (no longer )?reserved\n");
    int switches = 0;
    bool reservedAtEnd = false;
    size_t lastSwitch = std::string::npos;
    for (std::sregex_iterator it(watcherLog.begin(), watcherLog.end(), switched), end; it != end; ++it) {
        const bool reserves = !(*it)[1].matched;
        EXPECT_EQ(reserves, !reservedAtEnd) << "switch " << switches << " did not turn the reservation over";
        reservedAtEnd = reserves;
        lastSwitch = size_t(it->position(0));
        ++switches;
    }
    EXPECT_GE(switches, 11) << "most of the 21 presses should land" << LogExcerpt(watcherLog);
    const size_t hidden = watcherLog.find("watch: the fighters' input history is hidden");
    const size_t noGuide = watcherLog.find("watch: the key guide is hidden");
    EXPECT_LT(lastSwitch, hidden);
    EXPECT_LT(hidden, noGuide);
    EXPECT_NE(noGuide, std::string::npos);
    const bool saved = watcherLog.find("online: saving the reserved replay of the watched match") != std::string::npos;
    EXPECT_EQ(saved, reservedAtEnd) << LogExcerpt(watcherLog);
    if (reservedAtEnd) ExpectReplayPlaysBack(watcher, false, watcher.User().string() + "-play");

    // The VS screen, then the battle frame: the watcher's with its input
    // history, key guide and notice, then one without them.
    const std::vector<ImagePixels> player = Screenshots(guest);
    const std::vector<ImagePixels> watched = Screenshots(watcher);
    ASSERT_EQ(player.size(), 2u);
    ASSERT_EQ(watched.size(), 3u);
    EXPECT_GT(Alike(player[0], watched[0]), 0.9) << "the two VS screens differ";
    EXPECT_GT(Alike(player[1], watched[1]), 0.8) << "the two battle screens differ";
}

// The guest's pad in a battle's character select, which opens at a frame
// no script knows: from `from` to `to`, over and over, the cursor right
// twice, decide (the fighter), right twice (its colour), decide (final).
// Whatever the frame the select opens at, the fighter is picked and its
// colour stepped twice before it is decided. The taps are two and a half
// seconds apart, so that the pick stays undecided for seven and a half: a
// member whose select opens late (a loaded machine's scene load) still sees
// it, as it sees the host's (below).
std::string SelectScript(int from, int to) {
    constexpr int kTapEvery = 150;
    std::string script;
    const auto tap = [&script](int frame, const char* keys) {
        script += std::to_string(frame) + " pad1 " + keys + "\n" + std::to_string(frame + 4) + " pad1\n";
    };
    for (int frame = from; frame < to; frame += 6 * kTapEvery) {
        tap(frame, "right");
        tap(frame + kTapEvery, "right");
        tap(frame + 2 * kTapEvery, "a");
        tap(frame + 3 * kTapEvery, "right");
        tap(frame + 4 * kTapEvery, "right");
        tap(frame + 5 * kTapEvery, "a");
    }
    return script;
}

// A room of three whose host's rules send the battles through character
// select: the two players pick their fighters there from their pads (the
// host takes the one under its cursor, the guest moves first), and every
// machine's select shows each pick as the room passes it on, the watcher's
// both. All three then fight the battle of the fighters picked, the host
// striking a guest who does not strike back (its presses end with the
// select): every 60th confirmed frame agrees, and each waits in the room
// again. Player 1 and the watcher take a screenshot of the select once both
// fighters show decided: the same picks on both screens (a run without
// drawing draws that frame alone).
// The host decides until well past a slow road to the select: when the
// guest's one ready press comes before it is in the room, the room's idle
// limit passes the turn round its members (2700 frames each) before the
// guest's select presses ready it, and the host must still decide then.
constexpr int kHostDecidesUntil = 20000;

// The host's pad: ready (and in the select, pick, then decide) every 600
// frames. Each member's select logs the room's record of the choices as it
// changes from the frame that select opens on, and a loaded machine opens
// its select seconds after the host's (the scene's load) and passes the
// record on late (its stalls): the host's pick must stay undecided long
// enough that every member's select sees it, so ten seconds go between the
// host's presses.
std::string HostSelectScript(int from, int to) {
    std::string script;
    for (int frame = from; frame < to; frame += 600)
        script += std::to_string(frame) + " key J\n" + std::to_string(frame) + " pad1 a\n" +
                  std::to_string(frame + 4) + " key\n" + std::to_string(frame + 4) + " pad1\n";
    return script;
}

TEST_F(RoomOnPostgres, PlayersPickTheirFightersInCharacterSelectAndTheWatcherSeesEachPick) {
    GameProcess host, guest, watcher;
    const std::string match = std::string("--match ") + kPeopleMatch + " ";
    const std::string shot = " talvorin.test.select.shot=15";
    StartMember(host, HostService(), 1, "Alice",
                match + "--no-draw --online-host --room-members 3" +
                    PadOption(folder_.Path(), "host",
                              HostSelectScript(kReadyFrom, kHostDecidesUntil) + "battle\n" + StrikeScript()),
                " TALVORIN_ROOM_RULES=select=1");
    ASSERT_TRUE(host.WaitForLog("waiting for a player", std::chrono::seconds(180))) << host.Log();
    StartMember(guest, JoinService(), 2, "Bob",
                match + "--no-draw --online-join" +
                    PadOption(folder_.Path(), "guest",
                              ReadyScript(2400, 2430) + SelectScript(2490, 9000) + "battle\n"),
                shot);
    ASSERT_TRUE(guest.WaitForLog("online: the room's session holds the player", std::chrono::seconds(180)))
        << LogExcerpt(host.Log()) << LogExcerpt(guest.Log());
    StartMember(watcher, JoinService(), 3, "Carol", match + "--no-draw --online-join", shot);
    ASSERT_TRUE(watcher.WaitForLog("it stays in the room", std::chrono::seconds(180)))
        << LogExcerpt(host.Log()) << LogExcerpt(watcher.Log());

    SideRun runs[3];
    GameProcess* members[3] = {&host, &guest, &watcher};
    for (int i = 0; i < 3; ++i) {
        runs[i].status = members[i]->Wait();
        runs[i].log = members[i]->Log();
        ReadLog(runs[i]);
    }
    const std::string chose = "online: character select chose fighters ";
    const std::vector<std::string> chosen = LinesWith(runs[0].log, chose);
    ASSERT_EQ(chosen.size(), 1u) << LogExcerpt(runs[0].log);
    // The picks as the guest's own record of the room has them.
    const std::vector<std::string> guestDecided = LinesWith(runs[1].log, "online: the room's select: side 1 decided on");
    ASSERT_EQ(guestDecided.size(), 1u) << LogExcerpt(runs[1].log);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(members[i]->User().filename().string());
        const std::string& log = runs[i].log;
        ASSERT_EQ(runs[i].status, 0) << LogExcerpt(log);
        EXPECT_EQ(LinesWith(log, chose), chosen) << "every member fights the same two";
        // Each pick shows as it is made: a side picks, then decides, and
        // the select ends with both decided before the battle.
        for (int side = 0; side < 2; ++side) {
            const std::string prefix = "online: the room's select: side " + std::to_string(side);
            const size_t picks = log.find(prefix + " picks fighter");
            const size_t decided = log.find(prefix + " decided on fighter");
            ASSERT_NE(picks, std::string::npos) << LogExcerpt(log);
            EXPECT_LT(picks, decided);
            EXPECT_LT(decided, log.find(chose));
        }
        EXPECT_EQ(LinesWith(log, "online: the room's select: side 1 decided on"), guestDecided);
        EXPECT_LT(log.find("goes through character select"), log.find(chose));
        EXPECT_LT(log.find(chose), log.find("online: the match is over"));
        EXPECT_NE(log.find("online: back in the room's wait"), std::string::npos) << LogExcerpt(log);
        EXPECT_EQ(log.find("lobby: the session failed"), std::string::npos);
        EXPECT_EQ(log.find("sent a room message of kind"), std::string::npos);
        EXPECT_FALSE(runs[i].ending.empty()) << LogExcerpt(log);
    }
    // The battle is the picked fighters' on all three.
    const std::string picked = chosen[0].substr(chose.size());
    int chara[2] = {}, colour[2] = {};
    ASSERT_EQ(std::sscanf(picked.c_str(), "%d and %d in colours %d and %d", &chara[0], &chara[1], &colour[0],
                          &colour[1]),
              4)
        << picked;
    const std::string fighters = "chara=" + std::to_string(chara[0]) + "/" + std::to_string(chara[1]) +
                                 ",color=" + std::to_string(colour[0]) + "/" + std::to_string(colour[1]);
    EXPECT_NE(guestDecided[0].find("fighter " + std::to_string(chara[1]) + " in colour " + std::to_string(colour[1])),
              std::string::npos)
        << guestDecided[0];
    EXPECT_NE(colour[1], 1) << "the guest's colour is its pick, not its --match's";
    EXPECT_NE(runs[0].log.find("online: the session's battle: " + fighters), std::string::npos)
        << LogExcerpt(runs[0].log);
    EXPECT_NE(runs[2].log.find("(" + fighters), std::string::npos) << LogExcerpt(runs[2].log);
    for (int i = 1; i < 3; ++i) {
        SCOPED_TRACE(members[i]->User().filename().string());
        EXPECT_GT(ExpectSameConfirmedFrames(runs[i], runs[0]).frames, 5) << "too few frames compared";
        EXPECT_EQ(runs[i].endChecksum, runs[0].endChecksum);
        EXPECT_NE(runs[i].log.find("online: screenshot of the room's character select"), std::string::npos);
    }
    const std::vector<ImagePixels> player = Screenshots(guest);
    const std::vector<ImagePixels> watched = Screenshots(watcher);
    ASSERT_EQ(player.size(), 1u);
    ASSERT_EQ(watched.size(), 1u);
    EXPECT_GT(Alike(player[0], watched[0]), 0.9) << "the two selects differ";
}

// The host's room wait while the guest comes in and the host readies
// itself: the status caption at the foot of the screen says the host is
// alone, then that it waits to play, then that it is ready, hiding the old
// line before each new one. The host's screen is shot every 60 frames; the
// shots that show the caption are kept for a look at them.
TEST_F(RoomOnSqlite, TheRoomWaitsCaptionFollowsTheHostFromAloneToReady) {
    GameProcess host, guest;
    const std::string match = std::string("--match ") + kMatch + " ";
    std::string frames;
    for (int frame = 300; frame <= 3600; frame += 60) frames += (frames.empty() ? "" : ",") + std::to_string(frame);
    StartMember(host, HostService(), 1, "Alice",
                match + "--no-draw --online-host --screenshot-frames " + frames +
                    PadOption(folder_.Path(), "host", ReadyScript(1500, 3600)));
    ASSERT_TRUE(host.WaitForLog("waiting for a player", std::chrono::seconds(180))) << host.Log();
    StartMember(guest, JoinService(), 2, "Bob", match + "--no-draw --online-join");
    const bool ready = host.WaitForLog("room: the status caption shows message 33", std::chrono::seconds(180));
    // A few more shots of the ready line before the players are stopped.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    host.Kill();
    guest.Kill();
    host.Wait();
    guest.Wait();
    const std::string log = host.Log();
    ASSERT_TRUE(ready) << LogExcerpt(log);
    const size_t alone = log.find("room: the status caption shows message 15");
    const size_t waits = log.find("room: the status caption shows message 27");
    const size_t readied = log.find("room: the status caption shows message 33");
    ASSERT_NE(alone, std::string::npos) << LogExcerpt(log);
    ASSERT_NE(waits, std::string::npos) << LogExcerpt(log);
    EXPECT_LT(alone, waits);
    EXPECT_LT(waits, readied);
    const size_t hidden = log.find("room: the status caption is hidden", waits);
    EXPECT_LT(hidden, readied) << "the waiting line hides before the ready one shows";

    // The shots whose guide bar (rows 688 to 719) is lit show the caption.
    const std::filesystem::path shots = host.User() / "ScreenShot";
    ASSERT_TRUE(std::filesystem::exists(shots));
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(shots)) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    const std::filesystem::path kept = std::filesystem::path(TALVORIN_SCREENSHOT_DIR) / "room-wait-caption";
    std::filesystem::create_directories(kept);
    int lit = 0;
    for (const std::filesystem::path& file : files) {
        const std::string png = ReadFile(file);
        ImagePixels picture;
        ASSERT_TRUE(Png_Decode(reinterpret_cast<const uint8_t*>(png.data()), uint32_t(png.size()), &picture));
        ASSERT_EQ(picture.width, 1280u);
        size_t bright = 0, above = 0;
        for (uint32_t y = 0; y < 720; ++y)
            for (uint32_t x = 0; x < 1280; ++x)
                if ((picture.argb[size_t(y) * 1280 + x] & 0xFFFFFF) != 0) ++(y >= 688 ? bright : above);
        EXPECT_EQ(above, 0u) << file << ": only the caption is drawn in the room wait";
        if (bright == 0) continue;
        ++lit;
        std::filesystem::copy_file(file, kept / file.filename(), std::filesystem::copy_options::overwrite_existing);
    }
    EXPECT_GE(lit, 2) << "the caption shows in the shots of the wait";
}

// The last order of play a run's log names.
std::string LastOrder(const std::string& log) {
    const std::string line = "lobby: the order of play:";
    const size_t at = log.rfind(line);
    return at == std::string::npos ? "" : log.substr(at + line.size(), log.find('\n', at) - at - line.size());
}

// A room of three whose host plays sets of two wins (set rule 1), gives a
// player 600 frames to ready itself (time-limit rule 1) and lets the
// trailing player make way (rotation rule 0). The second player never
// readies: it is warned on every machine and loses its turn to the waiting
// member at its 600th idle frame. The host and the new second player fight,
// the host striking one who does not strike back; after the battle the
// loser leaves the play positions and the member who lost its turn plays
// next, in the same order on all three machines.
TEST_F(RoomOnSqlite, AnIdlePlayerLosesItsTurnAndTheLoserOfTheBattleMakesWayForTheWaitingMember) {
    GameProcess host, idle, waiting;
    const std::string match = std::string("--match ") + kPeopleMatch + " --no-draw ";
    StartMember(host, HostService(), 1, "Alice",
                match + "--online-host --room-members 3" +
                    PadOption(folder_.Path(), "host", ReadyScript(kReadyFrom, 12000) + "battle\n" + StrikeScript()),
                " TALVORIN_ROOM_RULES=set=1,time=1,rotation=0");
    ASSERT_TRUE(host.WaitForLog("waiting for a player", std::chrono::seconds(180))) << host.Log();
    StartMember(idle, JoinService(), 2, "Bob", match + "--online-join");
    ASSERT_TRUE(idle.WaitForLog("online: the room's session holds the player", std::chrono::seconds(180)))
        << LogExcerpt(host.Log()) << LogExcerpt(idle.Log());
    StartMember(waiting, JoinService(), 3, "Carol",
                match + "--online-join" +
                    PadOption(folder_.Path(), "waiting", ReadyScript(kReadyFrom, 12000) + "battle\n"));

    SideRun runs[3];
    GameProcess* members[3] = {&host, &idle, &waiting};
    for (int i = 0; i < 3; ++i) {
        runs[i].status = members[i]->Wait();
        runs[i].log = members[i]->Log();
    }
    const std::string& hostLog = runs[0].log;
    EXPECT_NE(hostLog.find("online: the room's rules: set 1, time limit 1, rotation 0"), std::string::npos);
    EXPECT_NE(hostLog.find("lobby: member 1 did not ready itself within 600 frames and loses its turn"),
              std::string::npos)
        << LogExcerpt(hostLog);
    EXPECT_EQ(hostLog.find("the set is over"), std::string::npos) << "one win does not end a set of two";
    const bool hostWon = hostLog.find("the second player makes way") != std::string::npos;
    EXPECT_TRUE(hostWon || hostLog.find("the first player makes way") != std::string::npos) << LogExcerpt(hostLog);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(members[i]->User().filename().string());
        const std::string& log = runs[i].log;
        ASSERT_EQ(runs[i].status, 0) << LogExcerpt(log);
        // Warned, then urged, then out of the play positions.
        const size_t warned = log.find("lobby: member 1's warning level is 1");
        const size_t urged = log.find("lobby: member 1's warning level is 2");
        const size_t out = log.find("lobby: the order of play: 0 2 1\n");
        ASSERT_NE(warned, std::string::npos) << LogExcerpt(log);
        EXPECT_LT(warned, urged);
        EXPECT_LT(urged, out);
        EXPECT_LT(out, log.find("online: the match is over")) << LogExcerpt(log);
        // The loser went to the end and the member who lost its turn plays.
        EXPECT_EQ(LastOrder(log), hostWon ? " 0 1 2" : " 1 2 0") << LogExcerpt(log);
        EXPECT_NE(log.find("online: back in the room's wait"), std::string::npos);
        EXPECT_EQ(log.find("sent a room message of kind"), std::string::npos);
    }
    EXPECT_NE(runs[0].log.find("lobby: the battle's link starts: role 0 against member 2"), std::string::npos);
    EXPECT_NE(runs[2].log.find("lobby: the battle's link starts: role 1 against member 0"), std::string::npos);
    EXPECT_NE(runs[1].log.find("this machine watches"), std::string::npos) << LogExcerpt(runs[1].log);
}

TEST(RoomJoin, AServiceThatGoesAwayWhileAPlayerJoinsEndsItsJoinWithTheStepsCode) {
    TempFolder folder("talvorin-room-join");
    LobbyServer service;
    std::string error;
    ASSERT_TRUE(service.Start(LobbyServerConfig{"127.0.0.1", 0, (folder.Path() / "lobby.db").string()}, &error))
        << error;
    std::unique_ptr<LobbyClient> host = TestClient(service, 5);
    const uint64_t room = PublishRoom(*host, 1, "40002");
    GameProcess guest;
    guest.Start(folder.Path() / "guest", PlayerEnvironment(service, 2, "Bob"),
                "--no-draw --online-join --local-port " + std::to_string(FreePort()) + " +connect_lobby " +
                    std::to_string(room));
    ASSERT_TRUE(guest.WaitForLog("online: joining room", std::chrono::seconds(180))) << guest.Log();
    service.Stop();
    EXPECT_EQ(guest.Wait(), kExitOnlineRefused);
    const std::string log = guest.Log();
    EXPECT_NE(log.find("the room refused the join"), std::string::npos) << LogExcerpt(log);
    EXPECT_NE(log.find("(step 5, code "), std::string::npos) << LogExcerpt(log);
    EXPECT_NE(log.find("online: back at the main menu"), std::string::npos);
}

// A player who meets nobody: what the log says, and the notice on screen.
struct Unmet {
    const char* name;
    // The player's id was signed in before from another user folder: its
    // sign-in is refused.
    bool idTakenElsewhere;
    // The log's line of why (after "online: ").
    const char* why;
};

const Unmet kUnmet[] = {
    {"NoRoom", false,
     "no room battle: no room with a free place was found in 10 s (full rooms are not listed): start one with "
     "--online-host"},
    {"SignInRefused", true,
     "not signed in: The lobby service refused the sign-in: this player's id is already used with another secret "
     "(code -9991, -998)"},
};

class RoomUnmet : public testing::TestWithParam<Unmet> {};

// The player is told in one dialog why no battle begins (a refused
// sign-in: that the service refused it and the service's reason, not that
// it did not answer), then the main menu shows and the run ends refused.
// The dialog's box stands in the middle of the screen with its lines in it.
TEST_P(RoomUnmet, ThePlayerIsToldWhyInADialogThenTheMainMenuShows) {
    const Unmet& row = GetParam();
    TempFolder folder("talvorin-room-unmet");
    LobbyServer service;
    std::string error;
    ASSERT_TRUE(service.Start(LobbyServerConfig{"127.0.0.1", 0, (folder.Path() / "lobby.db").string()}, &error))
        << error;
    if (row.idTakenElsewhere) {
        std::unique_ptr<LobbyClient> first = TestClient(service, 2);
        bool answered = false;
        first->RequestLobbyList([&](const LobbyMatchListResult&) { answered = true; });
        ASSERT_TRUE(StorePumpUntil([&] { return answered; }));
        ASSERT_TRUE(first->Connected()) << "the first sign-in";
    }
    GameProcess player;
    player.Start(folder.Path() / "player", PlayerEnvironment(service, 2, "Bob"),
                 "--online-join --notice-screenshot --local-port " + std::to_string(FreePort()));
    EXPECT_EQ(player.Wait(), kExitOnlineRefused);
    const std::string log = player.Log();
    const size_t why = log.find(std::string("online: ") + row.why + "\n");
    ASSERT_NE(why, std::string::npos) << LogExcerpt(log);
    EXPECT_EQ(log.find("did not answer"), std::string::npos);
    const size_t shot = log.find("online: screenshot of the notice");
    ASSERT_NE(shot, std::string::npos) << LogExcerpt(log);
    EXPECT_LT(std::max(why, shot), log.find("online: back at the main menu"));
    EXPECT_EQ(log.find("online: screenshot of the notice", shot + 1), std::string::npos);

    std::string png;
    const std::filesystem::path shots = player.User() / "ScreenShot";
    ASSERT_TRUE(std::filesystem::exists(shots));
    for (const auto& entry : std::filesystem::directory_iterator(shots)) png = ReadFile(entry.path());
    ImagePixels picture;
    ASSERT_TRUE(Png_Decode(reinterpret_cast<const uint8_t*>(png.data()), uint32_t(png.size()), &picture));
    ASSERT_EQ(picture.width, 1280);
    // The box's slate fill and the white of its lines, in the middle of the
    // screen where the dialog stands.
    int64_t band = 0, box = 0, text = 0;
    for (int32_t y = 300; y < 400; ++y) {
        for (int32_t x = 380; x < 900; ++x) {
            const uint32_t argb = picture.argb[size_t(y) * size_t(picture.width) + size_t(x)];
            const uint32_t red = argb >> 16 & 0xFF, green = argb >> 8 & 0xFF, blue = argb & 0xFF;
            ++band;
            if (red == 46 && green == 54 && blue == 80) ++box;
            if (red > 200 && green > 200 && blue > 200) ++text;
        }
    }
    EXPECT_GT(box, band / 2) << "no dialog box";
    EXPECT_GT(text, 400) << "no lines in the box";
}

INSTANTIATE_TEST_SUITE_P(Ways, RoomUnmet, testing::ValuesIn(kUnmet),
                         [](const testing::TestParamInfo<Unmet>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Storage, RoomBattle, testing::Values(RoomStorage::Sqlite, RoomStorage::Postgres),
                         [](const testing::TestParamInfo<RoomStorage>& info) {
                             return info.param == RoomStorage::Sqlite ? "Sqlite" : "PostgresTwoServices";
                         });

}  // namespace
