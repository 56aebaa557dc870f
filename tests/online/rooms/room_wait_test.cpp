// The room wait of a host and two guests in memory, played with scripted
// pads: ready, swap and sit-out, the leave question, the host readying a
// next match's players itself, and the battle start that leaves every
// member with the same two fighters in phase 20 (or fails on its limits),
// and the same sides, with the players' cards, on every machine of the
// battle.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "net/net_profile.h"
#include "net/net_record_codec.h"
#include "online/rooms/lobby_session.h"
#include "online/rooms/owner_offer.h"
#include "online/rooms/room_battle_roles.h"
#include "seated_room.h"
#include "services/rtc_tick.h"
#include "support/log_capture.h"

namespace {

using namespace lobby_machines;

constexpr uint16_t kAcknowledgeKind = 7;
constexpr uint16_t kPageKind = 143;
constexpr uint16_t kRoomClosedKind = 4;

NetRoomPad Decide(uint8_t held = 0) {
    NetRoomPad pad;
    pad.decide = true;
    pad.held = held;
    return pad;
}

NetRoomPad Cancel() {
    NetRoomPad pad;
    pad.cancel = true;
    return pad;
}

// The room message kind of a channel datagram; 0xFFFF for anything else.
uint16_t KindOf(const NetRecvDatagram& d) {
    if (d.data[0] != kNetChannelMessage || d.length < 17) return 0xFFFF;
    ByteReader reader = d.Reader();
    reader.Skip(15);
    return reader.BeU16();
}

struct WaitingRoom : SeatedRoom {
    using SeatedRoom::SeatedRoom;
    // The machine's pad holds `pad` for one frame.
    void Press(int machine, const NetRoomPad& pad) {
        pads[machine] = pad;
        room.Frame();
        pads[machine] = NetRoomPad();
    }
    void Settle(int frames = 10) { room.RunUntil([] { return false; }, frames); }
    bool AllInPhase(int32_t phase) {
        for (auto& machine : room.machines)
            if (machine->Lobby().Phase() != phase) return false;
        return true;
    }
    NetLobbyState& At(int machine) { return room.machines[size_t(machine)]->Lobby(); }
};

// Decide readies a player; held towards the other side it asks for a swap.
TEST(RoomWait, DecideReadiesAPlayerAndHeldTowardsTheOtherSideSwaps) {
    struct Case {
        int machine;  // 0 the host (player 0), 1 the first guest (player 1)
        uint8_t held;
        bool swaps;
    };
    const Case cases[] = {{0, 6, true}, {0, 4, false}, {0, 0, false}, {1, 4, true}, {1, 6, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "machine " << c.machine << " holding " << int(c.held));
        WaitingRoom seated;
        seated.Press(c.machine, Decide(c.held));
        seated.Settle();
        for (int m = 0; m < 3; ++m) {
            const NetRoomBattleRecord order = seated.At(m).PlayOrder();
            EXPECT_EQ(order.queue[0], c.swaps ? 1 : 0) << m;
            EXPECT_EQ(order.ready[0] + order.ready[1], c.swaps ? 0 : 1) << m;
        }
        EXPECT_EQ(seated.At(c.machine).PlayOrder().swapWait + seated.At(c.machine).PlayOrder().readyWait, 0)
            << "acknowledged";
    }
}

// A step report that says so from the member's slot (kind 1).
RoomMessage StepReport(int32_t step) { return RoomMessage(1, {uint64_t(step), 0}); }

// A ready player's cancel withdraws its ready; a waiting member's decide
// readies nothing; button 1 sits a player out, which gives its place to
// the waiting member.
TEST(RoomWait, CancelWithdrawsAReadyAndButtonOneSitsAPlayerOut) {
    WaitingRoom seated;
    seated.Press(1, Decide());
    seated.Settle();
    ASSERT_EQ(seated.Host().PlayOrder().ready[1], 1);
    seated.Press(1, Cancel());
    seated.Settle();
    EXPECT_EQ(seated.Host().PlayOrder().ready[1], 0);
    EXPECT_EQ(seated.Guest(0).MatchSubState(), kLobbySubNone) << "a ready player's cancel asks nothing";

    seated.Press(2, Decide());
    seated.Settle();
    EXPECT_EQ(seated.Host().PlayOrder().ready[0] + seated.Host().PlayOrder().ready[1], 0);

    NetRoomPad entry;
    entry.entry = true;
    seated.Press(1, entry);
    seated.Settle();
    for (int m = 0; m < 3; ++m) EXPECT_EQ(Order(seated.At(m)), (std::vector<int16_t>{0, 2, 1})) << m;
}

// The room wait's sounds: each player hears its turn once, when both
// player positions are taken, and again when it comes back to one; a swap,
// the leave question and a sit-out each have their cue.
TEST(RoomWait, EachPlayerHearsItsTurnOnceAndEachInputItsCue) {
    WaitingRoom seated;
    const std::vector<int32_t> turn = {153, 275};
    EXPECT_EQ(seated.cues[0], turn);
    EXPECT_EQ(seated.cues[1], turn);
    EXPECT_TRUE(seated.cues[2].empty()) << "the waiting member";
    for (auto& cues : seated.cues) cues.clear();

    seated.Press(1, Decide(4));
    seated.Settle();
    EXPECT_EQ(seated.cues[1], (std::vector<int32_t>{151})) << "the swap, and no new turn";
    seated.Press(2, Cancel());
    EXPECT_EQ(seated.cues[2], (std::vector<int32_t>{143}));
    seated.Guest(1).AnswerSubState(0);
    seated.Settle(1);
    for (auto& cues : seated.cues) cues.clear();

    // The first player sits out: the waiting member takes its place and
    // hears its turn; the first player, back at the end, hears it again
    // only when it plays again.
    NetRoomPad entry;
    entry.entry = true;
    const int first = Order(seated.Host())[0];
    seated.Press(first, entry);
    seated.Settle(30);
    EXPECT_EQ(seated.cues[first], (std::vector<int32_t>{156}));
    EXPECT_EQ(seated.cues[2], turn);
}

// A member out of the battle's link answers no ready, but cancel still asks
// whether to leave, and the answer 1 leaves the room.
TEST(RoomWait, AMemberNotLinkedCannotReadyButCanLeaveThroughTheQuestion) {
    WaitingRoom seated;
    seated.Guest(0).SendToHost(RoomMessage(118));
    seated.Settle();
    ASSERT_EQ(seated.Guest(0).Slot(1).linked, 0);
    seated.Press(1, Decide());
    seated.Settle();
    EXPECT_EQ(seated.Host().PlayOrder().ready[1], 0);

    seated.Press(1, Cancel());
    EXPECT_EQ(seated.Guest(0).MatchSubState(), kLobbySubLeaveAsk);
    seated.Settle();
    EXPECT_EQ(seated.Guest(0).Phase(), kLobbyInRoom) << "unanswered, the question holds";
    seated.Guest(0).AnswerSubState(1);
    seated.Settle(1);
    EXPECT_EQ(seated.Guest(0).Phase(), kLobbyClosed);

    // Another answer ends the question and the room goes on.
    seated.Press(2, Cancel());
    seated.Guest(1).AnswerSubState(0);
    seated.Settle(1);
    EXPECT_EQ(seated.Guest(1).MatchSubState(), kLobbySubNone);
    EXPECT_EQ(seated.Guest(1).Phase(), kLobbyInRoom);
}

// Both players ready: the fighters' pages reach every member, the group
// passes barrier step 4 and each machine starts its part of the link.
TEST(RoomWait, OnceBothAreReadyEveryMemberStartsTheLinkWithTheSameFighters) {
    LogCapture log;
    WaitingRoom seated;
    std::vector<uint16_t> toSpectator;
    seated.Watch(kHost, kGuests[1], &toSpectator);
    seated.Press(0, Decide());
    seated.Press(1, Decide());
    ASSERT_GT(seated.room.RunUntil([&] { return seated.AllInPhase(kLobbyBattleFirst); }, 300), 0);
    struct Expect {
        int32_t relayState, role, opponent;
    };
    const Expect expects[] = {{1, 0, 1}, {2, 1, 0}, {0, -1, -1}};
    const uint32_t battleId = seated.Host().PlayOrder().battleId;
    for (int m = 0; m < 3; ++m) {
        const NetRoomLinkStart start = seated.At(m).LinkStart();
        EXPECT_EQ(start.relayState, expects[m].relayState) << m;
        EXPECT_EQ(start.role, expects[m].role) << m;
        EXPECT_EQ(start.opponentSlot, expects[m].opponent) << m;
        EXPECT_EQ(start.battleId, battleId) << m;
        EXPECT_EQ(start.entries[0].character, 10) << m;
        EXPECT_EQ(start.entries[1].character, 11) << m;
        EXPECT_EQ(seated.At(m).Slot(m).isFirstPlayer, m == 0 ? 1 : 0) << m;
    }
    EXPECT_EQ(seated.Guest(0).LinkStart().opponentId, kHost);
    EXPECT_EQ(seated.Host().LinkStart().opponentId, kGuests[0]);
    // Every member knows the players' accounts, and the waiting member as
    // the battle's one watcher.
    for (int m = 0; m < 3; ++m) {
        const NetRoomLinkStart start = seated.At(m).LinkStart();
        EXPECT_EQ(start.playerIds[0], kHost) << m;
        EXPECT_EQ(start.playerIds[1], kGuests[0]) << m;
        ASSERT_EQ(start.watcherCount, 1) << m;
        EXPECT_EQ(start.watcherIds[0], kGuests[1]) << m;
    }
    // The pages came before the barrier step that starts the battle.
    const auto page = std::find(toSpectator.begin(), toSpectator.end(), kPageKind);
    ASSERT_NE(page, toSpectator.end());
    EXPECT_NE(log.Text().find("this machine watches"), std::string::npos);

    // After the battle every member is back in the wait with the players'
    // ready spent: no new battle starts until they ready themselves again.
    for (int m = 0; m < 3; ++m) seated.At(m).EnterBattleReturn(kLobbyReturnToRoom);
    ASSERT_GT(seated.room.RunUntil([&] { return seated.AllInPhase(kLobbyInRoom); }, 300), 0);
    seated.Settle(60);
    for (int m = 0; m < 3; ++m) {
        EXPECT_EQ(seated.At(m).Phase(), kLobbyInRoom) << m;
        const NetRoomBattleRecord order = seated.At(m).PlayOrder();
        EXPECT_FALSE(order.ready[0] || order.ready[1]) << m;
    }
}

// A side's card as text: name, account, parts and rows.
std::string CardOf(const NetOnlineData& side) {
    const NetProfile& p = side.profile;
    std::string text = std::string(p.name) + " account " + std::to_string(p.accountId) + " parts";
    for (int32_t word : p.cardWords) text += " " + std::to_string(word);
    for (int32_t row = 0; row < kNetDisplaySlots; ++row) {
        text += " | row " + std::to_string(p.slotKinds[row]) + ":";
        for (uint32_t value : p.slotValues[row]) text += " " + std::to_string(value);
    }
    return text;
}

// The sides' part of the battle's snapshot block (the local record's part
// left out: every machine holds its own).
std::vector<uint8_t> SnapshotSides() {
    std::vector<uint8_t> block(kNetOnlineSnapshotBytes);
    EXPECT_EQ(NetOnlineData_SaveState(block.data(), block.size()), block.size());
    return {block.begin() + kNetSnapshotRecordBytes, block.end()};
}

// Three members whose records carry cards with rows and what a rank match
// before the room counted in them (matches, points, rank, a history). The
// two players exchange their records over the battle's link, the member
// that watches exchanges none; every machine then builds the battle's two
// sides from the room profiles it holds. The snapshot's sides are the same
// on all three machines, each side with its player's card and name and
// nothing the profiles do not carry; the players keep what they exchanged
// for the result.
TEST(RoomWait, EveryMachineOfARoomBattleBuildsTheSameSidesWithThePlayersCardsFromTheRoomProfiles) {
    std::vector<NetOnlineData> records(3);
    for (int32_t m = 0; m < 3; ++m) {
        NetOnlineData& record = records[size_t(m)];
        const int32_t parts[kNetCardWords] = {3 + m, 7, 12 + m, 2};
        const uint8_t kinds[kNetDisplaySlots] = {1, 10, 6};
        const uint32_t values[kNetDisplaySlots][3] = {{uint32_t(1200 + m), 4, 0}, {}, {2, 1, uint32_t(m)}};
        NetProfile_Set(record, kNames[m], uint64_t(5000 + m), parts, kinds, values, 0);
        NetOnlineData_SetMatches(record, 9 + m);
        NetOnlineData_SetDisconnects(record, 1);
        NetOnlineData_CountMatch(record, 4 + m, false, 2, false, m == 0);
        NetOnlineData_SetPoints(record, 4 + m, 1500 + 10 * m);
        record.histories[4 + m].Push(1);
        record.stats.rankLevel = 2 + m;
        record.stats.rankPoints = 40;
        record.stats.rankStep = 1;
    }
    WaitingRoom seated(nullptr, records.data());
    seated.Press(0, Decide());
    seated.Press(1, Decide());
    ASSERT_GT(seated.room.RunUntil([&] { return seated.AllInPhase(kLobbyBattleFirst); }, 300), 0);
    g_NetOnlineLocal.Reset();
    std::vector<uint8_t> bytes(kNetMemberExchangeBytes);
    std::vector<uint8_t> sides[3];
    for (int32_t m = 0; m < 3; ++m) {
        SCOPED_TRACE(m);
        NetLobbyState& machine = seated.At(m);
        NetRoomBattleLookup lookup;
        lookup.endpoint = [](uint64_t, PeerEndpoint*) { return true; };
        lookup.profile = [&machine](int32_t slot) { return machine.Profile(slot); };
        OnlineRoomBattle battle;
        std::string why;
        ASSERT_TRUE(NetRoomBattle_FromLinkStart(machine.LinkStart(), lookup, &battle, &why)) << why;
        const bool watching = m == 2;
        ASSERT_EQ(battle.side, watching ? -1 : m);
        for (int32_t side = 0; side < 2; ++side) {
            g_NetOnlineSide[side].Reset();
            if (watching) continue;
            ASSERT_EQ(NetMemberExchange_Write(records[size_t(side)], false, false, bytes.data(), bytes.size()),
                      bytes.size());
            ASSERT_TRUE(NetMemberExchange_Take(side, bytes.data(), bytes.size(), &why)) << why;
        }
        const std::string names[2] = {kNames[0], kNames[1]};
        NetOnlineData exchanged[2];
        NetRoomProfile_BuildBattleSides(battle.profiles, watching, names, exchanged);
        sides[m] = SnapshotSides();
        for (int32_t side = 0; side < 2; ++side) {
            const NetOnlineData& built = g_NetOnlineSide[side];
            EXPECT_EQ(CardOf(built), CardOf(records[size_t(side)])) << side;
            EXPECT_EQ(built.matches, 0u) << side;
            EXPECT_EQ(built.stats.chara[4 + side].points, 0) << side;
            EXPECT_EQ(built.histories[4 + side].count, 0u) << side;
            if (watching) continue;
            EXPECT_EQ(exchanged[side].stats.rankLevel, 2 + side) << side;
            EXPECT_EQ(exchanged[side].stats.chara[4 + side].points, 1500 + 10 * side) << side;
        }
    }
    EXPECT_TRUE(sides[0] == sides[2]) << "the first player's sides differ from the watcher's";
    EXPECT_TRUE(sides[1] == sides[2]) << "the second player's sides differ from the watcher's";
}

// The host starts its battle's select as soon as it passes the barrier and
// may decide its fighter at once. A member whose frames stall right then
// reads the barrier and the host's choices in one pass once it runs again:
// it keeps the choices when it starts its own link.
TEST(RoomWait, AMemberThatStallsAsTheLinkStartsKeepsTheChoicesThatCameMeanwhile) {
    WaitingRoom seated;
    seated.Press(0, Decide());
    seated.Press(1, Decide());
    ASSERT_GT(seated.room.RunUntil([&] { return seated.Host().Phase() == kLobbyBattleFirst; }, 300), 0);
    // The watcher's game thread stalls; its datagrams still come in.
    std::unique_ptr<NetLobbyState> stalled = std::move(seated.room.Guest(1).lobby);
    seated.Host().SendCharaSide(0, 4, 5, true);
    ASSERT_GT(seated.room.RunUntil([&] { return seated.Guest(0).Phase() == kLobbyBattleFirst; }, 60), 0);
    seated.Guest(0).SendCharaSide(1, 6, 7, true);
    seated.Settle();
    seated.room.Guest(1).lobby = std::move(stalled);
    seated.Settle();
    ASSERT_TRUE(seated.AllInPhase(kLobbyBattleFirst));
    for (int m = 0; m < 3; ++m) {
        const NetCharaSync choices = seated.At(m).CharaChoices();
        EXPECT_EQ(choices.side[0].value1, 4) << m;
        EXPECT_EQ(choices.side[0].decided, 1) << m;
        EXPECT_EQ(choices.side[1].value1, 6) << m;
        EXPECT_EQ(choices.side[1].decided, 1) << m;
    }
}

// A guest that enters after the owner changed the room's rules asks the
// host for its setting's serial (117), then for the setting (116), and
// holds it before a battle starts; while the serial never comes, no battle
// starts.
TEST(RoomWait, AGuestThatEntersAfterARuleChangeTakesTheHostsSettingBeforeABattleStarts) {
    constexpr uint16_t kSettingSerialKind = 115;
    for (const bool answered : {true, false}) {
        SCOPED_TRACE(answered ? "answered" : "the serial never comes");
        std::vector<uint16_t> asked;
        WaitingRoom seated([&](LobbyRoom& room) {
            NetRoomSetting setting = room.Host().Lobby().RoomSetting();
            setting.rule8 = 3;
            ASSERT_TRUE(room.Host().Lobby().SendRoomSetting(setting));
            room.RunUntil([&] { return room.Guest(0).Lobby().AppliedSettingSerial() == 1; }, 60);
            room.filter = [&asked, answered](uint64_t from, uint64_t to, const NetRecvDatagram& d) {
                if (from == kGuests[1] && to == kHost && KindOf(d) != 0xFFFF) asked.push_back(KindOf(d));
                return answered || !(to == kGuests[1] && KindOf(d) == kSettingSerialKind);
            };
        });
        seated.Settle(30);
        EXPECT_EQ(seated.Guest(1).AppliedSettingSerial(), answered ? 1u : 0u);
        EXPECT_EQ(seated.Guest(1).RoomSetting().rule8, answered ? 3 : g_NetRoomSetting.rule8);
        const auto serialAsked = std::find(asked.begin(), asked.end(), 117);
        ASSERT_NE(serialAsked, asked.end());
        EXPECT_EQ(std::find(serialAsked, asked.end(), 116) != asked.end(), answered);
        seated.Press(0, Decide());
        seated.Press(1, Decide());
        EXPECT_EQ(seated.room.RunUntil([&] { return seated.AllInPhase(kLobbyBattleFirst); }, 300) > 0, answered);
    }
}

// A next match of kind 2 or 3 names its players: the host readies both
// itself and the battle starts with nobody pressing anything.
TEST(RoomWait, AHostReadiesBothPlayersOfANextMatchOfKindTwoOrThree) {
    for (const int32_t kind : {2, 3}) {
        SCOPED_TRACE(kind);
        WaitingRoom seated;
        const int32_t rules[6] = {1, 1, 1, 1, 1, 1};
        seated.Guest(1).SendNextMatch(kind, rules);
        ASSERT_GT(seated.room.RunUntil([&] { return seated.AllInPhase(kLobbyBattleFirst); }, 300), 0);
    }
}

// The start's limits: a page that never comes fails every guest at frame
// 3600 of the start, an acknowledgement that never comes fails its member
// at frame 600 of the wait; both with -987.
TEST(RoomWait, AStartWithoutPagesOrAWaitWithoutAnAcknowledgementFailsWith987) {
    {
        WaitingRoom seated;
        seated.room.filter = [](uint64_t, uint64_t, const NetRecvDatagram& d) { return KindOf(d) != kPageKind; };
        seated.Press(0, Decide());
        seated.Press(1, Decide());
        const int32_t frames = seated.room.RunUntil([&] { return seated.Guest(1).Phase() == kLobbyError; }, 4000);
        EXPECT_GE(frames, kLobbyBattleStartFrames - 10);
        EXPECT_LE(frames, kLobbyBattleStartFrames + 10);
        EXPECT_EQ(seated.Guest(1).ErrorCode(), kLobbyErrorTimeOut);
        EXPECT_EQ(seated.Guest(0).ErrorCode(), kLobbyErrorTimeOut);
    }
    WaitingRoom seated;
    seated.room.filter = [](uint64_t from, uint64_t to, const NetRecvDatagram& d) {
        return !(from == kHost && to == kGuests[0] && KindOf(d) == kAcknowledgeKind);
    };
    seated.Press(1, Decide());
    const int32_t frames = seated.room.RunUntil([&] { return seated.Guest(0).Phase() == kLobbyError; }, 700);
    EXPECT_GE(frames, kLobbyAckWaitFrames - 2);
    EXPECT_EQ(seated.Guest(0).ErrorCode(), kLobbyErrorTimeOut);
}

// A player leaves the rotation to train (118, or 119 that sets its entry
// aside) and comes back into the room (121 with 1): it readies again and
// the battle starts on every machine with the fighter it came back with,
// not on a start that waits for a fresh entry until its time runs out.
TEST(RoomWait, APlayerBackFromTrainingReadiesAndTheBattleStartsWithItsCurrentFighter) {
    for (const uint16_t away : {uint16_t(118), uint16_t(119)}) {
        SCOPED_TRACE(testing::Message() << "left with " << away);
        WaitingRoom seated;
        seated.Guest(0).SendToHost(RoomMessage(away));
        seated.Settle();
        ASSERT_EQ(seated.Guest(0).Slot(1).linked, 0) << "moved out of the battle's link";
        seated.characters[1] = 21;
        seated.Guest(0).SendEntryAnswer(1);
        seated.Settle();
        ASSERT_EQ(seated.Guest(0).Slot(1).linked, 1) << "linked again";
        seated.Press(0, Decide());
        seated.Press(1, Decide());
        ASSERT_GT(seated.room.RunUntil([&] { return seated.AllInPhase(kLobbyBattleFirst); }, 600), 0)
            << "host " << seated.Host().Phase() << " error " << seated.Host().ErrorCode();
        for (int m = 0; m < 3; ++m) {
            EXPECT_EQ(seated.At(m).LinkStart().playerSlots[1], 1) << m;
            EXPECT_EQ(seated.At(m).LinkStart().entries[1].character, 21) << m;
        }
    }
}

// In the battle's select every member shows the players' choices as they
// make them; a choice reported undecided after a decided one keeps the
// select's decided flag.
TEST(RoomWait, InTheBattlesSelectEveryMemberShowsThePlayersChoicesAsTheyMakeThem) {
    WaitingRoom seated;
    seated.Press(0, Decide());
    seated.Press(1, Decide());
    ASSERT_GT(seated.room.RunUntil([&] { return seated.AllInPhase(kLobbyBattleFirst); }, 300), 0);
    const auto shows = [&](int side, int value1, int value2, int decided) {
        for (int m = 0; m < 3; ++m) {
            const CharaSelOnlineChoice& choice = seated.selects[m].side[side];
            if (choice.value1 != value1 || choice.value2 != value2 || choice.decided != decided) return false;
        }
        return true;
    };
    seated.Guest(0).SendCharaSide(1, 5, 2, false);
    seated.Settle();
    EXPECT_TRUE(shows(1, 5, 2, 0));
    seated.Host().SendCharaSide(0, 7, 1, true);
    seated.Settle();
    EXPECT_TRUE(shows(0, 7, 1, 1));
    seated.Host().SendCharaSide(0, 7, 3, false);
    seated.Settle();
    EXPECT_TRUE(shows(0, 7, 3, 1)) << "the select's decided flag stays";
    EXPECT_TRUE(shows(1, 5, 2, 0));
}

std::vector<std::vector<int>> g_reported;
void Report(uint8_t side, uint8_t value1, uint8_t value2, bool decided) {
    g_reported.push_back({side, value1, value2, decided ? 1 : 0});
}

// Character select reports its local fighter once for each change, and
// nothing outside a room battle or on a machine that only watches.
TEST(RoomWait, CharacterSelectReportsEachChangeOfItsLocalFighter) {
    g_reported.clear();
    CharaSelOnline_SetSender(Report);
    CharaSelSideRecord sides[kCharaSelSides];
    g_CharaSelOnlineSetup = CharaSelOnlineSetup();
    CharaSelOnline_ReportLocal(sides);
    g_CharaSelOnlineSetup.active = true;
    g_CharaSelOnlineSetup.localSide = -1;
    CharaSelOnline_ReportLocal(sides);
    EXPECT_TRUE(g_reported.empty());

    g_CharaSelOnlineSetup.localSide = 1;
    // Still choosing, the side has picked nobody, whatever its record held.
    sides[1].chara = 4;
    CharaSelOnline_ReportLocal(sides);
    CharaSelOnline_ReportLocal(sides);
    sides[1].state = kSideColouring;
    CharaSelOnline_ReportLocal(sides);
    sides[0].chara = 9;  // the other side's change is not this machine's
    CharaSelOnline_ReportLocal(sides);
    sides[1].color = 2;
    CharaSelOnline_ReportLocal(sides);
    sides[1].state = kSideDecided;
    CharaSelOnline_ReportLocal(sides);
    EXPECT_EQ(g_reported, (std::vector<std::vector<int>>{
                              {1, kCharaSelOnlineNoPick, 0, 0}, {1, 4, 0, 0}, {1, 4, 2, 0}, {1, 4, 2, 1}}));
    CharaSelOnline_SetSender(nullptr);
    g_CharaSelOnlineSetup = CharaSelOnlineSetup();
}

}  // namespace

// The room's rules of the upkeep tests: set rule, time-limit rule and
// rotation rule, back to the defaults afterwards.
struct RoomRules {
    RoomRules(int32_t setRule, int32_t timeLimit, int32_t rotation) {
        g_NetRoomSetting.rule8 = setRule;
        g_NetRoomSetting.rule10 = timeLimit;
        g_NetRoomSetting.rule11 = rotation;
    }
    ~RoomRules() { g_NetRoomSetting.Reset(); }
};

// A battle's end reported by the first player reaches the host, which
// counts it once the first player asked for its decision at the battle's
// start: the loser makes way for the waiting member on every machine, and
// every member holds the same tallies.
TEST(RoomWait, TheHostCountsTheReportedResultAndTheLoserMakesWayOnEveryMachine) {
    const RoomRules rules(1, 0, 0);
    LogCapture log;
    WaitingRoom seated;
    seated.Press(0, Decide());
    seated.Press(1, Decide());
    ASSERT_GT(seated.room.RunUntil([&] { return seated.AllInPhase(kLobbyBattleFirst); }, 300), 0);
    for (int m = 0; m < 3; ++m) seated.At(m).EnterBattleStarted();
    seated.Settle();
    EXPECT_EQ(seated.Host().Upkeep().waitingSlot, 0) << "the first player asked for the decision";
    seated.Guest(1).ReportBattleResult(0);
    seated.Settle();
    EXPECT_EQ(seated.Host().Upkeep().resultPending, 0) << "only the first player reports";
    seated.Host().ReportBattleResult(1);
    for (int m = 0; m < 3; ++m) seated.At(m).EnterBattleReturn(kLobbyReturnToRoom);
    ASSERT_GT(seated.room.RunUntil([&] { return seated.AllInPhase(kLobbyInRoom); }, 300), 0);
    seated.Settle(60);
    for (int m = 0; m < 3; ++m) {
        EXPECT_EQ(Order(seated.At(m)), (std::vector<int16_t>{2, 1, 0})) << m;
        const NetRoomMemberInfo winner = seated.At(m).Profile(1);
        const NetRoomMemberInfo loser = seated.At(m).Profile(0);
        EXPECT_EQ(winner.totalWins, 1u) << m;
        EXPECT_EQ(winner.winStreak, 1u) << m;
        EXPECT_EQ(loser.totalBattles, 1u) << m;
        EXPECT_EQ(loser.totalWins, 0u) << m;
        EXPECT_EQ(winner.setWins, 0u) << "a new pair of players starts the set again: " << m;
        EXPECT_EQ(seated.At(m).Upkeep().leadingCount, 1) << m;
    }
    EXPECT_EQ(seated.Host().Upkeep().standing, kStandingSecond);
    EXPECT_NE(log.Text().find("the first player makes way"), std::string::npos);
    EXPECT_NE(log.Text().find("member 1 stands in place 1"), std::string::npos);
    EXPECT_EQ(log.Text().find("the set is over"), std::string::npos) << "set rule 1 needs two wins";
}

// Time-limit rule 1: the first player, who never readies, is warned on
// every machine, urged from its 301st idle frame and loses its turn at its
// 600th; the ready second player keeps its place.
TEST(RoomWait, AnIdlePlayerIsWarnedOnEveryMachineAndLosesItsTurnAtFrame600) {
    const RoomRules rules(3, 1, 0);
    WaitingRoom seated;
    seated.Press(1, Decide());
    seated.Settle();
    ASSERT_EQ(seated.Host().PlayOrder().ready[1], 1);
    for (int m = 0; m < 3; ++m) EXPECT_EQ(seated.At(m).Upkeep().warning[0], 1) << m;
    const int32_t idle = seated.Host().Upkeep().idleFrames[0];
    ASSERT_GT(idle, 0);
    ASSERT_LT(idle, 300);
    seated.Settle(300 - idle);
    EXPECT_EQ(seated.Host().Upkeep().warning[0], 1);
    seated.Settle(1);
    seated.Settle(5);  // the levels reach the guests
    for (int m = 0; m < 3; ++m) EXPECT_EQ(seated.At(m).Upkeep().warning[0], 2) << m;
    seated.Settle(600 - seated.Host().Upkeep().idleFrames[0] - 1);
    EXPECT_EQ(Order(seated.Host()), (std::vector<int16_t>{0, 1, 2}));
    seated.Settle(1);
    EXPECT_EQ(Order(seated.Host()), (std::vector<int16_t>{2, 1, 0}));
    seated.Settle(10);
    for (int m = 0; m < 3; ++m) {
        EXPECT_EQ(Order(seated.At(m)), (std::vector<int16_t>{2, 1, 0})) << m;
        EXPECT_EQ(seated.At(m).Upkeep().warning[0], 0) << m;
    }
}

// The owner changes the time limit while the first player idles, urged
// already: the host's idle count starts again from the change and every
// machine's warning goes back to 0; a change of another rule leaves the
// count running.
TEST(RoomWait, AChangedTimeLimitRestartsTheIdleCountOnEveryMachine) {
    const RoomRules rules(3, 1, 0);
    WaitingRoom seated;
    seated.Press(1, Decide());
    seated.Settle();
    seated.Settle(400 - seated.Host().Upkeep().idleFrames[0]);
    for (int m = 0; m < 3; ++m) ASSERT_EQ(seated.At(m).Upkeep().warning[0], 2) << m;

    NetRoomSetting other = seated.Host().RoomSetting();
    other.rule8 = 2;
    ASSERT_TRUE(seated.Host().SendRoomSetting(other));
    seated.Settle(10);
    EXPECT_GT(seated.Host().Upkeep().idleFrames[0], 400) << "the time limit stayed";

    // The room menu's change leaves the rules the host's idle limit reads.
    NetRoomSetting changed = seated.Host().RoomSetting();
    changed.rule10 = g_NetRoomSetting.rule10 = 2;
    ASSERT_TRUE(seated.Host().SendRoomSetting(changed));
    seated.Settle(10);
    EXPECT_EQ(seated.Host().RoomSetting().rule10, 2);
    EXPECT_LT(seated.Host().Upkeep().idleFrames[0], 10);
    for (int m = 0; m < 3; ++m) EXPECT_EQ(seated.At(m).Upkeep().warning[0], 0) << m;
}

struct RecordingLog : NetRoomChatLog {
    void AddMemberEntry(uint16_t slot, int32_t category, int32_t item, uint8_t) override {
        lines.push_back({slot, category, item});
    }
    void AddLine(const NetRoomLogLine& line) override { texts.push_back(line); }
    std::vector<std::vector<int32_t>> lines;
    std::vector<NetRoomLogLine> texts;
};

// A member's stamp reaches every machine's room log, its own included,
// once the stamp's sender is known there.
TEST(RoomWait, AStampReachesTheRoomLogOfEveryMember) {
    RecordingLog log;
    NetRoomChatLog_Set(&log);
    WaitingRoom seated;
    seated.Guest(0).SendStamp(3, 7);
    seated.Settle();
    NetRoomChatLog_Set(nullptr);
    EXPECT_EQ(log.lines, (std::vector<std::vector<int32_t>>(3, {1, 3, 7}))) << "one line on each of the three machines";
}

// A room log line names its member as the profile has it, marks this
// machine's own and carries the date of the store's clock in local time; a
// slot nobody holds gives a system line.
TEST(RoomWait, ALogLineNamesItsMemberAndMarksTheOwnOne) {
    RtcTick_SetServerClock([] { return uint32_t(1700000000); });
    RecordingLog log;
    NetRoomChatLog_Set(&log);
    WaitingRoom seated;
    seated.Guest(0).AddLogLine(2, "joined", 1, 4);
    seated.Guest(0).AddLogLine(1, "ready", 1, 5);
    seated.Guest(0).AddLogLine(7, "the room's rules changed", 2, 6);
    NetRoomChatLog_Set(nullptr);
    RtcTick_SetServerClock(nullptr);
    ASSERT_EQ(log.texts.size(), 3u);
    EXPECT_EQ(log.texts[0].name, "Jun");
    EXPECT_EQ(log.texts[0].account, std::to_string(kGuests[1]));
    EXPECT_EQ(log.texts[0].ownLine, 0);
    EXPECT_EQ(log.texts[0].entryWord, 12) << "its match entry's character";
    EXPECT_EQ(log.texts[0].lineKind, 4);
    EXPECT_EQ(log.texts[1].ownLine, 1);
    EXPECT_EQ(log.texts[2].slot, kRoomLogSystemSlot);
    EXPECT_EQ(log.texts[2].text, "the room's rules changed");
    CRtcTick expected;
    expected.SetTick(1700000000);
    EXPECT_EQ(log.texts[0].year, expected.year);
    EXPECT_EQ(log.texts[0].hour, expected.hour);
    EXPECT_EQ(log.texts[0].minute, expected.minute);
}

// The host tells every member whether the whole room is settled: each
// member hears it once every member is at step 3, and hears that it is not
// once one member moves on; a guest's notice to another is dropped.
TEST(RoomWait, EveryMemberHearsWhetherTheWholeRoomIsSettled) {
    LogCapture log;
    WaitingRoom seated;
    for (int m = 0; m < 3; ++m) EXPECT_TRUE(seated.At(m).WaitMarks().roomSettled) << m;
    ASSERT_TRUE(seated.Guest(1).SendToHost(StepReport(4)));
    seated.Settle(3);
    ASSERT_EQ(seated.Host().Slot(2).progress, 4);
    for (int m = 0; m < 3; ++m) EXPECT_FALSE(seated.At(m).WaitMarks().roomSettled) << m;
    seated.Guest(1).SendToHost(StepReport(kLobbySettledStep));
    seated.Settle(3);
    for (int m = 0; m < 3; ++m) EXPECT_TRUE(seated.At(m).WaitMarks().roomSettled) << m;
    // Only the host may say so.
    seated.Guest(1).SendToMember(1, RoomMessage(131, {0}));
    seated.Settle(3);
    EXPECT_TRUE(seated.Guest(0).WaitMarks().roomSettled);
    EXPECT_TRUE(log.Holds("lobby: member 2 sent a room message of kind 131 that it may not send"));
}

// The first player tells the host that the battle's players are chosen
// (132) once and waits for the host's confirmation (133) before the
// barrier; without it nobody starts the link.
TEST(RoomWait, TheFirstPlayerStartsTheLinkOnlyOnceTheHostConfirmedItsSelection) {
    for (const bool confirmed : {true, false}) {
        SCOPED_TRACE(confirmed ? "confirmed" : "the confirmation is lost");
        WaitingRoom seated;
        // Swapped: the first guest plays first and its note travels.
        seated.Press(1, Decide(4));
        seated.Settle();
        ASSERT_EQ(Order(seated.Host())[0], 1);
        std::vector<uint16_t> notes;
        seated.room.filter = [&notes, confirmed](uint64_t from, uint64_t to, const NetRecvDatagram& d) {
            if (from == kGuests[0] && to == kHost && KindOf(d) == 132) notes.push_back(132);
            return confirmed || KindOf(d) != 133;
        };
        seated.Press(0, Decide());
        seated.Press(1, Decide());
        const int32_t frames = seated.room.RunUntil([&] { return seated.AllInPhase(kLobbyBattleFirst); }, 300);
        EXPECT_EQ(frames > 0, confirmed);
        EXPECT_EQ(notes.size(), 1u);
        EXPECT_EQ(seated.Guest(0).WaitMarks().selectionAsked, !confirmed);
        for (int m = 0; m < 3; ++m)
            if (!confirmed) EXPECT_NE(seated.At(m).Phase(), kLobbyBattleFirst) << m;
    }
}

// What only the host or the first player may send is dropped from anyone
// else, with a line: a player selection note from the waiting member gets
// no confirmation, a confirmation from a guest confirms nothing and a
// guest's owner offer opens nothing.
TEST(RoomWait, SelectionAndOfferMessagesFromAMemberWhoMayNotSendThemAreDropped) {
    struct Case {
        uint16_t kind;
        uint16_t to;  // the receiving slot
    };
    const Case cases[] = {{132, 0}, {133, 1}, {kMsgOwnerOffer, 1}};
    static int32_t offers = 0;
    NetLobby_SetOwnerOfferReceiver([](int32_t, int32_t) { ++offers; });
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind);
        LogCapture log;
        offers = 0;
        WaitingRoom seated;
        std::vector<uint16_t> back;
        seated.Watch(c.to == 0 ? kHost : kGuests[0], kGuests[1], &back);
        ASSERT_TRUE(seated.Guest(1).SendToMember(c.to, RoomMessage(c.kind)));
        seated.Settle(5);
        EXPECT_TRUE(log.Holds("lobby: member 2 sent a room message of kind " + std::to_string(c.kind) +
                              " that it may not send"));
        EXPECT_EQ(std::count(back.begin(), back.end(), 133), 0);
        EXPECT_EQ(offers, 0);
    }
    NetLobby_SetOwnerOfferReceiver(nullptr);
}

// The owner offers its role to a member, whose room gets the offer with
// the owner as its sender; a guest cannot offer, nor the owner to itself
// or to a slot nobody holds.
TEST(RoomWait, TheOwnerOffersItsRoleToAMemberAndNobodyElseCan) {
    static std::vector<std::pair<int32_t, int32_t>> offers;
    offers.clear();
    NetLobby_SetOwnerOfferReceiver([](int32_t from, int32_t owner) { offers.emplace_back(from, owner); });
    WaitingRoom seated;
    EXPECT_TRUE(seated.Host().OfferOwnerRole(2));
    EXPECT_FALSE(seated.Host().OfferOwnerRole(0));
    EXPECT_FALSE(seated.Host().OfferOwnerRole(5));
    EXPECT_FALSE(seated.Guest(0).OfferOwnerRole(2));
    seated.Settle(5);
    NetLobby_SetOwnerOfferReceiver(nullptr);
    EXPECT_EQ(offers, (std::vector<std::pair<int32_t, int32_t>>{{0, 0}}));
}

// The room's rules carry no entry lock (see ApplyReceivedSetting): a change
// of the matches-in-a-row limit or of the round time leaves the member who
// sits out where they are, on every machine.
TEST(RoomWait, AChangeOfTheRulesLeavesTheMemberWhoSitsOutOut) {
    for (const bool streakChanged : {true, false}) {
        SCOPED_TRACE(streakChanged ? "the matches-in-a-row limit changed" : "the round time changed");
        WaitingRoom seated;
        NetRoomPad entry;
        entry.entry = true;
        seated.Press(1, entry);
        seated.Settle(30);
        ASSERT_EQ(Order(seated.Host()), (std::vector<int16_t>{0, 2, 1}));
        ASSERT_EQ(seated.Guest(1).PlayOrder().sitOut[2], 1);
        NetRoomSetting changed = seated.Host().RoomSetting();
        (streakChanged ? changed.rule12 : changed.rule8) += 1;
        ASSERT_TRUE(seated.Host().SendRoomSetting(changed));
        seated.Settle(10);
        for (int m = 0; m < 3; ++m) EXPECT_EQ(seated.At(m).PlayOrder().sitOut[2], 1) << m;
    }
}

// A room with a matches-in-a-row limit still lets a member sit out: button 1
// plays its cue and every machine sees the member out.
TEST(RoomWait, AMatchesInARowLimitLeavesTheSitOutToggleOpen) {
    WaitingRoom seated;
    NetRoomSetting changed = seated.Host().RoomSetting();
    changed.rule12 = 3;
    ASSERT_TRUE(seated.Host().SendRoomSetting(changed));
    seated.Settle(10);
    ASSERT_EQ(seated.Guest(1).RoomSetting().rule12, 3);
    seated.cues[2].clear();
    NetRoomPad entry;
    entry.entry = true;
    seated.Press(2, entry);
    seated.Settle(10);
    EXPECT_EQ(std::count(seated.cues[2].begin(), seated.cues[2].end(), 156), 1);
    for (int m = 0; m < 3; ++m) EXPECT_EQ(seated.At(m).PlayOrder().sitOut[2], 1) << m;
}

// A web session's host whose connection table falls back to itself alone
// has lost its guests and fails with -988; waiting alone for the first one,
// or without a web session, it stays in the room.
TEST(RoomWait, AWebSessionsHostFailsWith988OnceItsGuestsLeaveTheSession) {
    for (const bool web : {true, false}) {
        SCOPED_TRACE(web ? "web session" : "no web session");
        LobbyRoom room;
        LobbyMachine& host = room.Host();
        host.Lobby().Start(kLobbyStartHost | (web ? kLobbyStartWebSession : 0), 1);
        room.RunUntil([] { return false; }, 30);
        ASSERT_EQ(host.Lobby().Phase(), kLobbyInRoom) << "alone, waiting for the first guest";
        host.AddMember(kGuests[0]);
        room.RunUntil([] { return false; }, 5);
        ASSERT_EQ(host.Lobby().Phase(), kLobbyInRoom);
        host.members.Remove(kGuests[0]);
        room.RunUntil([] { return false; }, 5);
        EXPECT_EQ(host.Lobby().Phase(), web ? kLobbyError : kLobbyInRoom);
        EXPECT_EQ(host.Lobby().ErrorCode(), web ? kLobbyErrorWebSessionLost : 0);
    }
}

// Once the online menus are left, a linked member leaves the room with them
// (the host telling every other member first, kind 106), unless the
// player kept the room.
TEST(RoomWait, AMemberLeavesTheRoomWithTheOnlineMenusUnlessItKeptTheRoom) {
    struct Case {
        int machine;
        bool kept;
    };
    const Case cases[] = {{0, false}, {1, false}, {1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "machine " << c.machine << (c.kept ? ", room kept" : ""));
        WaitingRoom seated;
        std::vector<uint16_t> toSpectator;
        seated.Watch(kHost, kGuests[1], &toSpectator);
        seated.At(c.machine).SetRoomReturnMark(c.kept);
        seated.menusLeft[c.machine] = true;
        seated.Settle(3);
        EXPECT_EQ(seated.At(c.machine).Phase(), c.kept ? kLobbyInRoom : kLobbyLeaving);
        EXPECT_EQ(std::count(toSpectator.begin(), toSpectator.end(), 106), c.machine == 0 ? 1 : 0);
        EXPECT_EQ(seated.Guest(1).Phase(), kLobbyInRoom);
    }
}

// The room values the room questions read are this lobby's own: its phase,
// the next match's kind, the online menus' leave flag and the room-return
// mark. The host's leave (106) or its closing of the room (4) then takes a
// watcher whose menus are left out with them, even one that kept the room,
// and tells its next return that its place is given up; the host's leave
// closes a room that keeps its members between battles (kinds 2 and 3) for
// a watcher that stays in the menus.
TEST(RoomWait, TheHostsLeaveTakesOutAWatcherWhoseMenusAreLeftAndClosesARoomThatKeepsItsMembers) {
    struct Case {
        uint16_t notice;  // what the host sends
        int32_t nextMatch;
        bool menusLeft, kept;
        bool leaves;  // leaves the room with its menus
        bool closed;
    };
    const Case cases[] = {
        {kMsgHostLeaves, 0, false, false, false, false},
        {kMsgHostLeaves, 0, true, true, true, false},
        {kMsgHostLeaves, 2, false, false, false, true},
        {kMsgHostLeaves, 2, true, false, true, false},
        {kMsgHostLeaves, 3, true, true, true, false},
        {kRoomClosedKind, 0, false, false, false, true},
        {kRoomClosedKind, 0, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.notice << ", next match " << c.nextMatch
                                        << (c.menusLeft ? ", menus left" : "") << (c.kept ? ", room kept" : ""));
        LogCapture log;
        WaitingRoom seated;
        NetLobbyState& watcher = seated.Guest(1);
        if (c.nextMatch != 0) {
            const int32_t rules[6] = {1, 1, 1, 1, 1, 1};
            watcher.SendNextMatch(c.nextMatch, rules);
            seated.Settle(20);
        }
        watcher.SetRoomReturnMark(c.kept);
        seated.menusLeft[2] = c.menusLeft;
        const int32_t phase = watcher.Phase();
        const NetRoomValues values = watcher.RoomValues();
        EXPECT_EQ(values.state, phase);
        EXPECT_EQ(values.subKind, c.nextMatch);
        EXPECT_EQ(values.role, c.menusLeft ? 1 : 0);
        EXPECT_EQ(values.flagByte, c.kept ? 1 : 0);
        // Without the host's leave the watcher stays.
        seated.Settle(3);
        ASSERT_EQ(watcher.Phase(), phase);
        seated.Host().SendToOthers(RoomMessage(c.notice));
        seated.Settle(3);
        EXPECT_EQ(log.Holds("lobby: the host leaves the room"), c.notice == kMsgHostLeaves);
        EXPECT_EQ(watcher.WaitMarks().leaveRole, c.leaves);
        EXPECT_EQ(watcher.RoomClosed(), c.closed);
        if (phase == kLobbyInRoom) EXPECT_EQ(watcher.Phase(), c.leaves ? kLobbyLeaving : kLobbyInRoom);
        watcher.EnterBattleReturn(kLobbyReturnToRoom);
        EXPECT_EQ(watcher.MatchSubState(), c.leaves ? kLobbySubRole : kLobbySubToRoom);
        EXPECT_FALSE(watcher.WaitMarks().leaveRoleNotice);
        // Back from a battle the menus let the leave go.
        watcher.SetRoomReturnMark(false);
        EXPECT_FALSE(watcher.WaitMarks().leaveRole);
    }
}

// A host that left its menus keeping the room loses a player: the room
// goes away under it, so it leaves with the menus after all, telling the
// others (106); a 106 from a guest is dropped by the receipt.
TEST(RoomWait, AHostWhoseMenusAreLeftLeavesWithThemOnceAPlayerIsLost) {
    LogCapture log;
    WaitingRoom seated;
    std::vector<uint16_t> toWatcher;
    seated.Watch(kHost, kGuests[1], &toWatcher);
    seated.Guest(0).SendToMember(2, RoomMessage(kMsgHostLeaves));
    seated.Host().SetRoomReturnMark(true);
    seated.menusLeft[0] = true;
    seated.Settle(3);
    EXPECT_TRUE(log.Holds("lobby: member 1 sent a room message of kind 106 that it may not send"));
    EXPECT_FALSE(log.Holds("lobby: the host leaves the room"));
    ASSERT_EQ(seated.Host().Phase(), kLobbyInRoom) << "the room is kept";
    seated.room.Host().members.Remove(kGuests[0]);
    seated.room.RunUntil([&] { return seated.Host().Phase() == kLobbyLeaving; }, 600);
    EXPECT_EQ(seated.Host().Phase(), kLobbyLeaving);
    EXPECT_TRUE(seated.Host().WaitMarks().leaveRole);
    EXPECT_EQ(std::count(toWatcher.begin(), toWatcher.end(), kMsgHostLeaves), 1);
}

// The host knows that the first player's selection of a battle's players
// runs from its note (132) until the first player's battle begins (134);
// the waiting member's 134 is dropped.
TEST(RoomWait, TheHostKnowsWhileTheFirstPlayersSelectionRuns) {
    LogCapture log;
    WaitingRoom seated;
    seated.Press(1, Decide(4));
    seated.Settle();
    ASSERT_EQ(Order(seated.Host())[0], 1);
    EXPECT_FALSE(seated.Host().WaitMarks().selectionRunning);
    seated.Press(0, Decide());
    seated.Press(1, Decide());
    ASSERT_GT(seated.room.RunUntil([&] { return seated.AllInPhase(kLobbyBattleFirst); }, 300), 0);
    EXPECT_TRUE(seated.Host().WaitMarks().selectionRunning);
    seated.Guest(1).SendToHost(RoomMessage(kMsgSelectionOver));
    seated.Settle(3);
    EXPECT_TRUE(log.Holds("lobby: member 2 sent a room message of kind 134 that it may not send"));
    EXPECT_TRUE(seated.Host().WaitMarks().selectionRunning);
    seated.Guest(0).EnterBattleStarted();
    seated.Settle(3);
    EXPECT_FALSE(seated.Host().WaitMarks().selectionRunning);
}
