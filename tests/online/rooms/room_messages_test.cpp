// The room's message pass over a host and two guests in memory: profiles
// and the order of play reach every member, a lost member leaves them, the
// four delivery rules and a forged message that changes nothing, and a
// waiting member's request to watch the battle that runs.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "files/byte_reader.h"
#include "online/rooms/room_battle_roles.h"
#include "online/rooms/select_sync.h"
#include "seated_room.h"
#include "support/log_capture.h"

namespace {

using namespace lobby_machines;

TEST(RoomMessages, EveryMemberLearnsTheOthersProfilesAndTheSameOrderOfPlay) {
    // The capture has to stand before the room is built: the lines checked at the end are logged
    // while the members come in, and the test itself sends nothing.
    LogCapture log;
    SeatedRoom seated;
    for (size_t m = 0; m < seated.room.machines.size(); ++m) {
        // Each machine answers from its own copy of the room, so the same checks run three times
        // against three separate states rather than once against the host's.
        NetLobbyState& lobby = seated.room.machines[m]->Lobby();
        EXPECT_EQ(Order(lobby), (std::vector<int16_t>{0, 1, 2})) << "machine " << m;
        for (int32_t slot = 0; slot < 3; ++slot) {
            const NetRoomMemberInfo profile = lobby.Profile(slot);
            EXPECT_STREQ(profile.name, kNames[slot]) << "machine " << m << " slot " << slot;
            EXPECT_EQ(profile.state, kProfileFilled) << "machine " << m << " slot " << slot;
            // A machine's own slot is left out of the character check. For the others the expected
            // character is 10 plus the slot, so machine 0 must hold 11 for slot 1 and 12 for slot
            // 2.
            if (size_t(slot) != m)
                EXPECT_EQ(profile.entry.character, 10 + slot) << "machine " << m << " slot " << slot;
        }
    }
    EXPECT_TRUE(log.Holds("lobby: member 1 is Ivo"));
    EXPECT_TRUE(log.Holds("lobby: the order of play: 0 1 2"));
    EXPECT_FALSE(log.Holds("dropped")) << "no member's message was refused";
}

TEST(RoomMessages, ALostGuestLeavesTheQueueOfBothOthersWithinItsTimeout) {
    SeatedRoom seated;
    NetLobbyState& host = seated.Host();
    NetLobbyState& other = seated.Guest(0);
    // Guest 2 falls silent: its datagrams are lost and it steps no more.
    seated.room.filter = [](uint64_t from, uint64_t to, const NetRecvDatagram&) {
        // True lets a datagram through. Testing both ends cuts guest 2 off in both directions,
        // while the host and guest 1 still hear each other.
        return from != kGuests[1] && to != kGuests[1];
    };
    // From here on the silent guest has no lobby to ask, so the rest of the test reads the host
    // and the other guest only.
    seated.room.Guest(1).lobby.reset();
    // Both remaining machines must have dropped slot 2 before the run ends: the host notices the
    // silence itself, the guest has to be told.
    const int32_t frames = seated.room.RunUntil(
        [&] { return Order(host) == std::vector<int16_t>{0, 1} && Order(other) == std::vector<int16_t>{0, 1}; },
        600);
    // RunUntil gives a negative number when its frames run out, and that would pass the upper
    // bound below. The check for a positive count therefore comes first and stops the test.
    ASSERT_GT(frames, 0);
    EXPECT_LE(frames, kNetRoomMemberTimeout + 5) << "the keep-alive's time-out and a frame to tell the guest";
    EXPECT_EQ(host.Profile(2).state, kProfileEmpty);
    // The character reads -1 in a cleared entry, since 0 could be taken for a real character.
    EXPECT_EQ(host.Profile(2).entry.character, -1) << "its match entry cleared";
    EXPECT_EQ(other.Profile(2).name[0], 0);
    EXPECT_FALSE(host.RoomClosed()) << "nobody had readied";
}

TEST(RoomMessages, APlayerLostWhileBothWereReadyClosesTheRoom) {
    SeatedRoom seated;
    seated.Guest(0).SendEntryAction(1);
    // The wait is raised on the sender at once, before a frame has run, and stands until the
    // host's acknowledgement comes back.
    EXPECT_EQ(seated.Guest(0).PlayOrder().readyWait, 1);
    // A condition that is never true makes RunUntil a plain delay: ten frames, enough for a
    // message to reach the host and for its answer to return.
    seated.room.RunUntil([] { return false; }, 10);
    ASSERT_EQ(seated.Host().PlayOrder().ready[1], 1);
    EXPECT_EQ(seated.Guest(0).PlayOrder().readyWait, 0) << "the host acknowledged it";
    seated.Host().SendEntryAction(1);
    // One frame is enough for the host, because its own action goes through its own queue and
    // needs no trip over a link, unlike the guest's above.
    seated.room.Frame();
    EXPECT_EQ(seated.Host().PlayOrder().readyWait, 0) << "the host's own wait ends in its pass";
    seated.room.RunUntil([] { return false; }, 10);
    // The third member took no part in readying, so its copy shows both ready bytes only if the
    // host passed them on. This has to hold before the player is lost, as the closing depends on
    // both being ready.
    ASSERT_TRUE(NetRoomQueue_BothReady(seated.Guest(1).PlayOrder())) << "the host's room state told everyone";
    std::vector<uint16_t> kinds;
    // Watch notes the kinds of the messages that go from the host to the remaining guest. It is
    // set up before the loss so that the closing message cannot slip by unnoted.
    seated.Watch(kHost, kGuests[1], &kinds);
    seated.room.Guest(0).lobby.reset();
    // The filter that stands after Watch is copied and called from the new one. Assigning
    // room.filter replaces the old filter, so without that call no further kinds would be noted.
    const auto watcher = seated.room.filter;
    seated.room.filter = [watcher](uint64_t from, uint64_t to, const NetRecvDatagram& d) {
        // The lost guest's datagrams fail the first two tests and never reach the watcher; what
        // passes them is judged by the watcher as before.
        return from != kGuests[0] && to != kGuests[0] && watcher(from, to, d);
    };
    ASSERT_GT(seated.room.RunUntil([&] { return seated.Host().RoomClosed(); }, 600), 0);
    // The host closes first and tells the guest afterwards, so a few more frames are needed before
    // the guest's side can be checked.
    seated.room.RunUntil([] { return false; }, 5);
    EXPECT_TRUE(std::find(kinds.begin(), kinds.end(), 4) != kinds.end()) << "kind 4 to the remaining guest";
    EXPECT_TRUE(seated.Guest(1).RoomClosed());
}

TEST(RoomMessages, ARoomStateNamingAMemberOnANewConnectionRefillsItsSlot) {
    SeatedRoom seated;
    LobbyMachine& guest = seated.room.Guest(0);
    // The guest's link to the other guest was made anew: same id, new serial.
    guest.members.Remove(kGuests[1]);
    // Removing and then adding gives the same id a new connection on this machine only. The lobby
    // still holds the slot's profile from the old one, and that difference is what the next room
    // state must bring out.
    guest.AddMember(kGuests[1]);
    std::vector<uint16_t> kinds;
    seated.Watch(kGuests[0], kHost, &kinds);
    // This is the only message the test sends itself. The request of kind 142 and the renewed
    // profile have to follow from it within the 20 frames.
    ASSERT_TRUE(seated.Guest(0).SendToHost(RoomMessage(130)));
    seated.room.RunUntil([] { return false; }, 20);
    EXPECT_TRUE(std::find(kinds.begin(), kinds.end(), 142) != kinds.end()) << "it asks for that slot's parts";
    EXPECT_STREQ(seated.Guest(0).Profile(2).name, "Jun") << "and its profile comes again";
    EXPECT_EQ(seated.Guest(0).Profile(2).entry.character, 12);
}

// The host's sends are measured by the unacknowledged messages on each member's channel: a send
// that went out raises the count by one, a skipped one leaves it. Slot 0 is the host itself and is
// read as a queue instead.
TEST(RoomMessages, TheFourDeliveryRules) {
    SeatedRoom seated;
    NetLobbyState& host = seated.Host();
    NetChannelSet& channels = seated.room.Host().channels;
    const auto pending = [&](int32_t slot) { return channels.members[size_t(slot)].PendingCount(); };
    // With every datagram lost nothing is ever acknowledged, so the pending counts can only grow
    // and each step below can name an exact number.
    seated.room.filter = [](uint64_t, uint64_t, const NetRecvDatagram&) { return false; };

    host.SendToAll(RoomMessage(108, {3}));
    std::vector<uint8_t> bytes;
    ASSERT_GE(channels.members[0].Receive(&bytes), 0) << "the host's own copy, in its queue";
    EXPECT_EQ(bytes[1], 108);
    EXPECT_LT(channels.members[0].Receive(&bytes), 0) << "once";
    EXPECT_EQ(pending(1), 1);
    EXPECT_EQ(pending(2), 1);

    // A host's message to the host takes the short way into its own queue. The two pending
    // messages are still the ones from the send to all.
    EXPECT_TRUE(host.SendToHost(RoomMessage(124, {2})));
    EXPECT_GE(channels.members[0].Receive(&bytes), 0);
    EXPECT_EQ(pending(1) + pending(2), 2) << "nothing went on a channel";
    // A send to no slot or to an empty one reports false to the caller instead of queueing a
    // message that nobody could receive.
    EXPECT_FALSE(host.SendToMember(kLobbyNoSlot, RoomMessage(2)));
    EXPECT_FALSE(host.SendToMember(5, RoomMessage(2))) << "nobody in slot 5";

    // The idle rule wants a channel with nothing pending. Member 1 still owes an acknowledgement
    // for the 108, so its count stays at 1 and does not become 2.
    host.SendToOthers(RoomMessage(101, {1, 2}), kDeliverIdleChannel);
    EXPECT_EQ(pending(1), 1) << "one message unacknowledged: skipped";
    // Member 2's channel at 33 pending (fill 25) takes a quarter-full send,
    // at 34 (fill 26) it does not, unless the send is forced.
    while (pending(2) < 33) host.SendToMember(2, RoomMessage(2));
    // At 33 the fill still counts as a quarter, so this send goes out and makes 34. The same send
    // repeated finds 26 and is skipped.
    host.SendToOthers(RoomMessage(146, {0, 7}), kDeliverQuarterFull);
    EXPECT_EQ(pending(2), 34);
    host.SendToOthers(RoomMessage(146, {0, 7}), kDeliverQuarterFull);
    EXPECT_EQ(pending(2), 34);
    RoomMessage select(10, {}, {std::vector<uint8_t>(9, 1)});
    host.SendToOthers(select, kDeliverQuarterFull);
    EXPECT_EQ(pending(2), 34);
    // Without a rule the send is forced: the message that was just held back at 34 now goes out
    // and makes 35.
    host.SendToOthers(select);
    EXPECT_EQ(pending(2), 35);
    // The fullest channel holds 35 messages, little more than a quarter, so the sixty percent test
    // is still far from its limit.
    EXPECT_TRUE(host.ChannelsBelowSixty()) << "a channel refuses sends long before 60 %";
    EXPECT_TRUE(host.IsOwnSlot(0));
    EXPECT_FALSE(host.IsOwnSlot(kLobbyNoSlot));
}

TEST(RoomMessages, AForgedMessageChangesNothingAndIsLoggedOnce) {
    SeatedRoom seated;
    LogCapture log;
    // The true record is the base for the false one below, so that the queue length is the only
    // thing wrong with it.
    const NetRoomBattleRecord before = seated.Host().PlayOrder();
    // Guest 1 claims the host's room state, twice.
    RoomMessage forged(3, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {std::vector<uint8_t>(kRoomBattleRecordBytes, 0)});
    // Here the sender is wrong, not the content: a room state counts only when it comes from the
    // host. It goes out twice to show that the log line comes once.
    ASSERT_TRUE(seated.room.Guest(0).lobby->SendToHost(forged));
    ASSERT_TRUE(seated.room.Guest(0).lobby->SendToHost(forged));
    // The host names a tenth queue position to guest 2.
    NetRoomBattleRecord bad = before;
    bad.queueLength = 10;
    // The record is written over the message's byte part, which was made kRoomBattleRecordBytes
    // long for it. A shorter part would be overrun.
    NetRoomBattleRecord_Write(bad, forged.bytes[0].data());
    // This time the sender is right and the content is not, so the guest has to refuse it by its
    // range check.
    seated.Host().SendToMember(2, forged);
    seated.room.RunUntil([] { return false; }, 10);
    EXPECT_EQ(Order(seated.Host()), Order(seated.Guest(1)));
    EXPECT_EQ(Order(seated.Host()), (std::vector<int16_t>{0, 1, 2}));
    const std::string text = log.Text();
    const std::string line = "lobby: member 1 sent a room message of kind 3";
    EXPECT_NE(text.find(line), std::string::npos);
    // The first and the last place of the line in the log are the same only if it stands there
    // once.
    EXPECT_EQ(text.find(line), text.rfind(line)) << "once per member";
    EXPECT_NE(text.find("lobby: member 0 sent a room message of kind 3"), std::string::npos);
}

TEST(RoomMessages, BattleEntriesAndTheSummaryReachEveryMember) {
    SeatedRoom seated;
    // The character is changed after the members were seated, when everyone already holds the old
    // entry, so a 42 seen elsewhere can only have come with the new battle entry.
    seated.characters[1] = 42;
    seated.Guest(0).SendBattleEntry();
    seated.Host().SendBattleEntry();
    // The flags are read before a frame runs: each machine sets its own while sending, without
    // waiting for an answer.
    const NetRoomStartFlags guestFlags = seated.Guest(0).StartFlags();
    const NetRoomStartFlags hostFlags = seated.Host().StartFlags();
    EXPECT_EQ(std::vector<int>({hostFlags.bytes[0], hostFlags.bytes[4], hostFlags.bytes[5], hostFlags.bytes[6],
                                hostFlags.byte10}),
              std::vector<int>({1, 0, 1, 0, 1}));
    // Bytes 4 and 6 are both 0 on the host and add up to 2 on a guest.
    EXPECT_EQ(guestFlags.bytes[4] + guestFlags.bytes[6], 2) << "a guest enters as a guest";
    EXPECT_EQ(hostFlags.word, 0);
    seated.room.RunUntil([] { return false; }, 10);
    EXPECT_EQ(seated.Host().Profile(1).entry.character, 42);
    EXPECT_EQ(seated.Guest(1).Profile(1).entry.character, 42) << "relayed to the other guest";
    EXPECT_EQ(seated.Host().Slot(1).away[2], 1) << "back with its entry, out of the battle's link";
    EXPECT_EQ(seated.Host().Profile(2).changed, 1);

    seated.Guest(1).SendEntryAnswer(1);
    // The value is set before the send because the profile carries what the host holds at that
    // moment. Both guests must then show 77.
    seated.valuesA[0] = 77;
    seated.Host().SendProfiles();
    seated.room.RunUntil([] { return false; }, 10);
    EXPECT_EQ(seated.Host().Slot(2).linked, 1);
    EXPECT_EQ(seated.Guest(0).Profile(0).valueA, 77u);
    EXPECT_EQ(seated.Guest(1).Profile(0).valueA, 77u);
}

TEST(RoomMessages, MembersSitOutSwapSidesGoAwayAndComeBackAlikeEverywhere) {
    SeatedRoom seated;
    const auto settle = [&] { seated.room.RunUntil([] { return false; }, 10); };
    // Every machine's own copy of the record is tested, so one member that missed a change fails
    // the check.
    const auto everywhere = [&](const std::function<bool(const NetRoomBattleRecord&)>& holds) {
        for (auto& machine : seated.room.machines)
            if (!holds(machine->Lobby().PlayOrder())) return false;
        return true;
    };
    seated.Guest(1).SendEntryToggle();
    EXPECT_EQ(seated.Guest(1).PlayOrder().entryWait, 1);
    settle();
    // The member in slot 2 sits out, and its slot number stands first in the list of requests.
    EXPECT_TRUE(everywhere([](const NetRoomBattleRecord& o) { return o.sitOut[2] == 1 && o.requests[0] == 2; }));
    EXPECT_EQ(seated.Guest(1).PlayOrder().entryWait, 0) << "the host acknowledged it";

    seated.Guest(0).SendSwapRequest();
    settle();
    // The order 0 1 2 becomes 1 0 2: guest 1 now plays first and the host second. This stays so
    // for the rest of the test.
    EXPECT_TRUE(everywhere([](const NetRoomBattleRecord& o) { return o.queue[0] == 1 && o.queue[1] == 0; }));
    EXPECT_EQ(seated.Guest(0).PlayOrder().swapWait, 0);

    // Kind 118 takes the member away and 121 further down brings it back. The host's record and
    // the member's own link state are checked after each, as both have to follow.
    seated.Guest(1).SendToHost(RoomMessage(118));
    settle();
    EXPECT_TRUE(everywhere([](const NetRoomBattleRecord& o) { return o.presence[2] == kPresenceAway; }));
    EXPECT_TRUE(seated.Host().IsQuietOrLeft(2));
    EXPECT_EQ(seated.Guest(1).Slot(2).linked, 0) << "the host's answer moved it out";

    seated.Guest(1).SendToHost(RoomMessage(121, {1}));
    settle();
    EXPECT_TRUE(everywhere([](const NetRoomBattleRecord& o) { return o.presence[2] == kPresenceInRoom; }));
    EXPECT_FALSE(seated.Host().IsQuietOrLeft(2));
    EXPECT_EQ(seated.Guest(1).Slot(2).linked, 1) << "linked again by the host";

    // Step 4 belongs to the battle and step 3 does not, so the same waiting member turns from
    // watching back to being in the room without any other message.
    seated.Guest(1).SyncStep(4);
    settle();
    EXPECT_TRUE(everywhere([](const NetRoomBattleRecord& o) { return o.presence[2] == kPresenceWatching; }))
        << "a waiting member in the battle's steps watches";
    seated.Guest(1).SyncStep(3);
    settle();
    EXPECT_TRUE(everywhere([](const NetRoomBattleRecord& o) { return o.presence[2] == kPresenceInRoom; }));

    seated.Guest(0).SendToHost(RoomMessage(119));
    settle();
    // Presence goes by the place in the order of play, not by the slot. Guest 1 is slot 1 but has
    // stood at place 0 since the swap.
    EXPECT_TRUE(everywhere([](const NetRoomBattleRecord& o) { return o.presence[0] == kPresenceAwayQuit; }));
    seated.Guest(0).SendToHost(RoomMessage(111));
    settle();
    EXPECT_TRUE(everywhere([](const NetRoomBattleRecord& o) { return o.presence[0] == kPresenceInRoom; }));
}

TEST(RoomMessages, ThePlayersValuesReachEveryMemberAndAWaitingMembersDoNot) {
    SeatedRoom seated;
    const auto settle = [&] { seated.room.RunUntil([] { return false; }, 10); };
    seated.Guest(1).SendPlayValue(5);
    seated.Guest(1).SendPlayerValue(0, 5);
    settle();
    // -1 is the value of a player that has sent none. A stored 5 would mean that the host took a
    // value from outside the two players.
    EXPECT_EQ(seated.Host().PlayOrder().waitValue[0], -1) << "a waiting member has no play value";
    EXPECT_EQ(seated.Host().PlayOrder().waitValue[1], -1);
    EXPECT_EQ(seated.Host().PlayerValue(0), -1);
    seated.Guest(0).SendPlayValue(9);
    seated.Host().SendPlayValue(4);
    // A player may write its own index only: guest 1 is the second player, so index 1 is its own
    // and index 0 is the host's.
    seated.Guest(0).SendPlayerValue(1, 77);
    seated.Guest(0).SendPlayerValue(0, 6);  // not its own index
    seated.Host().SendPlayerValue(0, 3);
    settle();
    for (auto& machine : seated.room.machines) {
        const NetRoomBattleRecord order = machine->Lobby().PlayOrder();
        // The host's 4 stands at index 0 and guest 1's 9 at index 1, on the waiting member's
        // machine as well.
        EXPECT_EQ(order.waitValue[0], 4) << machine->id;
        EXPECT_EQ(order.waitValue[1], 9) << machine->id;
        EXPECT_EQ(machine->Lobby().PlayerValue(0), 3) << machine->id;
        EXPECT_EQ(machine->Lobby().PlayerValue(1), 77) << machine->id;
    }
}

TEST(RoomMessages, TheNextMatchsSettingsReachEveryMemberStillInTheRotation) {
    SeatedRoom seated;
    const auto settle = [&] { seated.room.RunUntil([] { return false; }, 10); };
    // The guest goes away before the settings are sent, so that at the end it can show what a
    // member outside the rotation keeps.
    seated.Guest(1).SendToHost(RoomMessage(118));
    settle();
    const int32_t rules[6] = {10, 11, 12, 13, 14, -1};
    seated.Guest(0).SendNextMatch(2, rules);
    const int32_t refused[6] = {};
    // The refused settings follow the good ones. Were they taken, kind 4 and six zeros would have
    // replaced kind 2 and the rules 10 to 14.
    seated.Guest(0).SendNextMatch(4, refused);  // no such match kind
    settle();
    for (NetLobbyState* lobby : {&seated.Host(), &seated.Guest(0)}) {
        const NetRoomBattleRecord order = lobby->PlayOrder();
        EXPECT_EQ(order.nextMatchKind, 2);
        // All six rules are compared, the -1 in the last place included, so it has to travel as a
        // signed number.
        EXPECT_EQ(std::vector<int32_t>(order.ruleValues, order.ruleValues + 6), std::vector<int32_t>(rules, rules + 6));
    }
    EXPECT_EQ(seated.Guest(1).PlayOrder().nextMatchKind, 0) << "it went away";
}

TEST(RoomMessages, ThePlayersCharacterChoicesReachEveryMemberAndAnotherSidesDoNot) {
    SeatedRoom seated;
    LogCapture log;
    const auto settle = [&] { seated.room.RunUntil([] { return false; }, 10); };
    seated.Host().SendCharaSide(0, 4, 5, false);
    seated.Guest(0).SendCharaSide(1, 6, 7, true);
    seated.Guest(0).SendCharaShared(8, 9, false);
    // Sent after the host's own choice for side 0. If it were taken, the first three bytes below
    // would read 1, 1, 1 instead of 0, 4, 5.
    seated.Guest(0).SendCharaSide(0, 1, 1, true);  // the other player's side
    seated.Guest(1).SendCharaShared(2, 2, true);   // a waiting member
    settle();
    // Three bytes for each side and three for the shared choice: the decided flag first, then the
    // values. The shared pair is written in the other order than it was sent, so 8 and 9 appear as
    // 9, 8.
    for (auto& machine : seated.room.machines)
        EXPECT_EQ(NetCharaSync_WriteAll(machine->Lobby().CharaChoices()),
                  (std::vector<uint8_t>{0, 4, 5, 1, 6, 7, 0, 9, 8}))
            << machine->id;
    EXPECT_NE(log.Text().find("lobby: member 1 sent a room message of kind 9"), std::string::npos);
    EXPECT_NE(log.Text().find("lobby: member 2 sent a room message of kind 9"), std::string::npos);

    // The host writes an away player's value itself; a guest cannot.
    seated.Guest(0).HostSetCharaValue2(1, 30);
    // Only the second value of side 1 changes, from 7 to 20. The guest's 30 must not show on any
    // machine, its own included.
    seated.Host().HostSetCharaValue2(1, 20);
    settle();
    for (auto& machine : seated.room.machines) EXPECT_EQ(machine->Lobby().CharaChoices().side[1].value2, 20);
}

// A player's character choice that is not decided yet waits out a channel
// to the host more than a quarter full (a later one says it again); a
// decided choice always goes.
TEST(RoomMessages, AnUndecidedChoiceIsDroppedWhileTheChannelToTheHostIsCrowdedAndADecidedOneNever) {
    SeatedRoom seated;
    // Nothing arrives and nothing is acknowledged, so the channel stays as crowded as the loop
    // below makes it.
    seated.room.filter = [](uint64_t, uint64_t, const NetRecvDatagram&) { return false; };
    NetLobbyState& player = seated.Guest(0);
    // Slot 0 on the guest's machine is its channel to the host. Taken by reference, it shows the
    // count after each send.
    const NetChannel& toHost = seated.room.Guest(0).channels.members[0];
    // 33 pending is a fill of 25 %, 34 one of 26 %.
    while (toHost.PendingCount() < 33) player.SendToHost(RoomMessage(2));
    player.SendCharaSide(1, 6, 7, false);
    EXPECT_EQ(toHost.PendingCount(), 34) << "a quarter full still takes it";
    // A side's choice and a shared one are both tried while undecided, and neither adds to the 34.
    player.SendCharaSide(1, 6, 8, false);
    player.SendCharaShared(3, 4, false);
    EXPECT_EQ(toHost.PendingCount(), 34) << "dropped past a quarter";
    // The same two choices, now decided, go out over the same crowded channel: 34 and two make 36.
    player.SendCharaSide(1, 6, 8, true);
    player.SendCharaShared(3, 4, true);
    EXPECT_EQ(toHost.PendingCount(), 36);
}

TEST(RoomMessages, TheFightersPagesReachEveryMemberThatStayedAndOnlyTheFirstPlayerAsksForThem) {
    SeatedRoom seated;
    const auto settle = [&] { seated.room.RunUntil([] { return false; }, 10); };
    // Guest 1 stands second in the order of play, so its ask must leave the host's mark unset.
    seated.Guest(0).AskForPages();  // the second player
    settle();
    EXPECT_FALSE(seated.Host().TakePagesAsked());
    seated.Host().AskForPages();  // the first player, posted to its own queue
    settle();
    EXPECT_TRUE(seated.Host().TakePagesAsked());
    EXPECT_FALSE(seated.Host().TakePagesAsked()) << "taken once";

    // The last two arguments are the slots for side 0 and side 1. With 1 and 0 the sides are
    // turned round, which is why character 11 comes first and 10 second below.
    seated.Host().SendPages(77, 1, 0);
    // Only the host's pages count, for side 0 or 1 and a battle other than 0.
    RoomMessage forged(143, {0, 78});
    // The entry is marked as set, so that the refusals below rest on the sender, the side or the
    // battle number and not on an empty entry.
    forged.entry.set = 1;
    for (uint16_t side : {0, 1}) {
        forged.values[0] = side;
        // Guest 1 sends both sides straight to the other guest, a complete pair for battle 78. It
        // is refused for its sender alone.
        seated.Guest(0).SendToMember(2, forged);
    }
    // These two come from the host, so the values decide: side 2 does not exist, and a battle
    // numbered 0 is none.
    forged.values = {2, 80};
    seated.Host().SendToOthers(forged);
    forged.values = {0, 0};
    seated.Host().SendToOthers(forged);
    settle();
    NetMatchEntry entries[2];
    for (int n = 0; n < 2; ++n) {
        ASSERT_TRUE(seated.Guest(n).FindPage(77, entries)) << n;
        EXPECT_EQ(entries[0].character, 11);
        EXPECT_EQ(entries[1].character, 10);
        EXPECT_FALSE(seated.Guest(n).FindPage(78, entries));
        EXPECT_EQ(seated.Guest(n).FindPage(80, entries), false);
    }
    EXPECT_FALSE(seated.Host().FindPage(77, entries)) << "the host files no pages of its own";

    // A member that is away gets no pages: those of battle 79 reach guest 1 and not this one.
    seated.Guest(1).SendToHost(RoomMessage(118));
    settle();
    seated.Host().SendPages(79, 0, 1);
    settle();
    EXPECT_TRUE(seated.Guest(0).FindPage(79, entries));
    EXPECT_FALSE(seated.Guest(1).FindPage(79, entries)) << "it went away";
}

TEST(RoomMessages, TheFightersExchangeGivesEveryMemberTheHostsTwoEntries) {
    SeatedRoom seated;
    LogCapture log;
    NetSelectSync syncs[3];
    NetLobbyState* lobbies[3] = {&seated.Host(), &seated.Guest(0), &seated.Guest(1)};
    // Only the guests wait: with no host stepping, no page ever comes.
    for (int i = 1; i < 3; ++i) syncs[i].Start(*lobbies[i]);
    // Step gives true while the exchange still runs. The guests must neither finish nor give up in
    // these 120 frames.
    for (int frame = 0; frame < 120; ++frame) {
        seated.room.Frame();
        for (int i = 1; i < 3; ++i) EXPECT_TRUE(syncs[i].Step(*lobbies[i], 55));
    }
    EXPECT_EQ(syncs[1].State(), kSelectSyncAwaitPage) << "still running";

    syncs[0].Start(*lobbies[0]);
    std::vector<int32_t> hostStates;
    const int32_t frames = seated.room.RunUntil(
        [&] {
            bool running = false;
            // The |= steps all three machines in each frame. A plain || would stop at the first
            // one still running and leave the others without their step.
            for (int i = 0; i < 3; ++i) running |= syncs[i].Step(*lobbies[i], 55);
            // A state is noted only when it differs from the last one, so the list shows the path
            // the host took and not how many frames it spent in each state.
            if (hostStates.empty() || hostStates.back() != syncs[0].State()) hostStates.push_back(syncs[0].State());
            return !running;
        },
        120);
    EXPECT_GT(frames, 0);
    // The host passes through all four states although it is also the first player: it notifies,
    // waits for its own ask, sends the pages and is done.
    EXPECT_EQ(hostStates, (std::vector<int32_t>{kSelectSyncNotify, kSelectSyncAwaitAsk, kSelectSyncSend,
                                                kSelectSyncDone}))
        << "the first player is the host: its note goes to its own queue";
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(syncs[i].Current(0).character, 10) << i;
        EXPECT_EQ(syncs[i].Current(1).character, 11) << i;
    }
    // Only the first player has a note to send: the second player and the
    // waiting member sent the host none (it would have dropped and logged
    // it).
    EXPECT_FALSE(log.Holds("sent a room message of kind 144"));
}

// A player that left the rotation (119) holds the host's send of the
// battle's pages with the entry it left with until its next battle entry
// (122) brings one.
TEST(RoomMessages, AnEntryLeftWithHoldsTheFightersExchangeUntilTheNextBattleEntry) {
    SeatedRoom seated;
    seated.Guest(0).SendToHost(RoomMessage(119));
    seated.room.RunUntil([] { return false; }, 10);
    ASSERT_EQ(seated.Host().Profile(1).entryStale, 1);
    NetSelectSync syncs[3];
    NetLobbyState* lobbies[3] = {&seated.Host(), &seated.Guest(0), &seated.Guest(1)};
    for (int i = 0; i < 3; ++i) syncs[i].Start(*lobbies[i]);
    // The host and the member that stayed (the player that went away gets
    // no pages).
    const auto step = [&] {
        // All three are stepped, but the end is judged by the host and the member that stayed.
        // Waiting for the player that went away would never end.
        for (int i = 0; i < 3; ++i) syncs[i].Step(*lobbies[i], 56);
        return syncs[0].State() == kSelectSyncDone && syncs[2].State() == kSelectSyncDone;
    };
    // The negative result means that all 120 frames passed without an end. The two states below
    // show where each side is held.
    EXPECT_LT(seated.room.RunUntil(step, 120), 0) << "held";
    EXPECT_EQ(syncs[0].State(), kSelectSyncSend);
    EXPECT_EQ(syncs[2].State(), kSelectSyncAwaitPage);

    // The new entry names 42 instead of 11, so the check at the end can tell it from the one the
    // player left with.
    seated.characters[1] = 42;
    seated.Guest(0).SendBattleEntry();
    // The exchanges are not started again: the same three go on from where they were held and
    // finish once the new entry is in.
    EXPECT_GT(seated.room.RunUntil(step, 120), 0);
    EXPECT_EQ(seated.Host().Profile(1).entryStale, 0);
    EXPECT_EQ(syncs[0].Current(1).character, 42);
    EXPECT_EQ(syncs[2].Current(1).character, 42);
}

TEST(RoomMessages, AHostAloneFillsItsOwnProfileInTheFirstPass) {
    LobbyRoom room;
    // The service is put in place before the lobby starts, because the host fills its own profile
    // in its very first pass and one frame is all it gets here.
    room.Host().services.fill_own_profile = [](NetRoomMemberInfo* info) { info->kindWord = kOwnKindWord; };
    room.Host().Lobby().Start(kLobbyStartHost, 0);
    room.Frame();
    EXPECT_EQ(room.Host().Lobby().Profile(0).state, kProfileFilled);
    EXPECT_EQ(room.Host().Lobby().Profile(0).kindWord, kOwnKindWord);
    EXPECT_EQ(Order(room.Host().Lobby()), std::vector<int16_t>{0});
}

}  // namespace

namespace {

// The two members in the room ready themselves and their battle starts.
void StartTheirBattle(LobbyRoom& room) {
    room.Host().Lobby().SendEntryAction(1);
    room.Guest(0).Lobby().SendEntryAction(1);
    // The two machines reach the battle each in its own time, so the run ends only when both are
    // there. A caller can then count on either of them.
    EXPECT_GT(room.RunUntil(
                  [&] {
                      return room.Host().Lobby().Phase() == kLobbyBattleFirst &&
                             room.Guest(0).Lobby().Phase() == kLobbyBattleFirst;
                  },
                  600),
              0);
}

// A room whose two players started their battle before the third member
// came in: it waits in the room while they fight.
struct BattleRunning : SeatedRoom {
    BattleRunning() : SeatedRoom(StartTheirBattle) {}
};

// The same, but the battle went through character select, where the players
// decided on other fighters than their room entries name.
const int32_t kSelectRules[6] = {1, 2, 3, 4, 5, 6};
struct SelectBattleRunning : SeatedRoom {
    SelectBattleRunning()
        : SeatedRoom([](LobbyRoom& room) {
              // The match kind and its rules have to be settled before the players ready
              // themselves, as the battle starts with the kind that stands then.
              room.Host().Lobby().SendNextMatch(kLobbyMatchThroughSelect, kSelectRules);
              StartTheirBattle(room);
              room.Host().Lobby().SendCharaSide(0, 20, 3, false);
              // The decided choice replaces the undecided one before it: side 0 ends with
              // character 22 and colour 5, not 20 and 3. A watcher shown 20 would have been given
              // an outdated choice.
              room.Host().Lobby().SendCharaSide(0, 22, 5, true);
              room.Guest(0).Lobby().SendCharaSide(1, 21, 4, true);
              // The choices need a few frames to arrive before the third member comes in;
              // otherwise it could still receive them as an ordinary member of the room.
              room.RunUntil([] { return false; }, 10);
          }) {}
};

}  // namespace

// The waiting member asks the host, the host has the first player take it
// into its battle, and the answer starts the member's own watch of that
// battle, with the players' fighters; a player's ask goes nowhere.
TEST(RoomMessages, AWaitingMembersAskToWatchGoesThroughTheFirstPlayerAndStartsItsWatch) {
    LogCapture log;
    BattleRunning seated;
    NetLobbyState& waiting = seated.Guest(1);
    ASSERT_EQ(waiting.Phase(), kLobbyInRoom);
    ASSERT_TRUE(NetRoomQueue_BothReady(waiting.PlayOrder())) << "the players' ready bytes stay set in their battle";
    // The player's ask comes first and must leave no mark, so that what follows comes from the
    // waiting member's ask alone.
    seated.room.Guest(0).lobby->AskToWatch();
    EXPECT_FALSE(seated.Guest(0).WatchPending()) << "a player plays the battle";
    waiting.AskToWatch();
    EXPECT_TRUE(waiting.WatchPending());
    ASSERT_GT(seated.room.RunUntil([&] { return waiting.Phase() == kLobbyBattleFirst; }, 120), 0);
    EXPECT_FALSE(waiting.WatchPending());
    // The list belongs to machine 0, the first player's. The second player's stays empty, because
    // one machine feeds the watcher.
    EXPECT_EQ(seated.watchersAdded[0], (std::vector<uint64_t>{kGuests[1]})) << "the first player took it in, once";
    EXPECT_TRUE(seated.watchersAdded[1].empty());
    const NetRoomLinkStart start = waiting.LinkStart();
    // Late tells a watch of a running battle from one that starts with the players, and role -1
    // says that this machine plays neither side.
    EXPECT_TRUE(start.late);
    EXPECT_EQ(start.role, -1);
    // The watcher must carry the number of the battle that runs, not a new one of its own.
    EXPECT_EQ(start.battleId, seated.Host().LinkStart().battleId);
    EXPECT_EQ(start.playerSlots[0], 0);
    EXPECT_EQ(start.playerSlots[1], 1);
    EXPECT_EQ(start.playerIds[0], kHost);
    EXPECT_EQ(start.playerIds[1], kGuests[0]);
    // This battle had no character select, so the fighters are those of the players' room entries,
    // 10 and 11.
    EXPECT_EQ(start.entries[0].character, 10);
    EXPECT_EQ(start.entries[1].character, 11);
    EXPECT_TRUE(log.Holds("lobby: member 2 watches this machine's battle from now on"));
    EXPECT_FALSE(log.Holds("sent a room message of kind"));
}

// A member who came into the room after the battle's character select
// watches the fighters decided there: the host tells it the battle's kind
// and the choices before its answer, and every machine sets the battle up
// alike. The host logs each ask it passes on.
TEST(RoomMessages, ALateWatcherOfABattleThroughCharacterSelectWatchesTheFightersDecidedThere) {
    LogCapture log;
    SelectBattleRunning seated;
    NetLobbyState& waiting = seated.Guest(1);
    ASSERT_EQ(waiting.Phase(), kLobbyInRoom);
    // With kind 0 and no choices the member could only name the fighters of the room entries. The
    // kind must have changed by the time its watch starts.
    ASSERT_EQ(waiting.PlayOrder().nextMatchKind, 0) << "it came after the select";
    ASSERT_EQ(seated.Host().CharaChoices().side[0].value1, 22);
    waiting.AskToWatch();
    ASSERT_GT(seated.room.RunUntil([&] { return waiting.Phase() == kLobbyBattleFirst; }, 120), 0);
    EXPECT_EQ(waiting.PlayOrder().nextMatchKind, kLobbyMatchThroughSelect);
    const NetRoomLinkStart start = waiting.LinkStart();
    ASSERT_TRUE(start.late);
    for (int side = 0; side < 2; ++side) EXPECT_TRUE(start.entries[side].set) << side;
    // The room entry of slot 0 says 10; the 22 can only come from the choices that the host passed
    // on.
    EXPECT_EQ(start.entries[0].character, 22);
    EXPECT_EQ(start.entries[0].colour, 5);
    EXPECT_EQ(start.entries[1].character, 21);
    EXPECT_EQ(start.entries[1].colour, 4);
    // The setup is built from the watcher's own start data, to show that the decided fighters and
    // colours reach the battle itself and do not stop at the link.
    const OnlineMatchSetup setup = NetRoomBattle_Setup(start, NetRoomBattleRule());
    EXPECT_EQ(setup.chara[0], 22);
    EXPECT_EQ(setup.chara[1], 21);
    EXPECT_EQ(setup.color[0], 5);
    EXPECT_EQ(setup.color[1], 4);
    EXPECT_TRUE(log.Holds("lobby: member 2 asks to watch the running battle; member 0 is asked to take it in"));
    EXPECT_FALSE(log.Holds("was not decided in the battle's select"));
    EXPECT_FALSE(log.Holds("sent a room message of kind"));
}

// A battle that cannot take the member leaves its ask unanswered: it waits
// in the room without starting the players' battle itself, and asks again.
TEST(RoomMessages, AnAskTheBattleRefusesStaysPendingAndTheMemberStaysInTheRoom) {
    LogCapture log;
    BattleRunning seated;
    seated.takesWatchers = false;
    NetLobbyState& waiting = seated.Guest(1);
    waiting.AskToWatch();
    seated.room.RunUntil([] { return false; }, 60);
    // One entry after 60 frames: a pending ask is not sent again by itself, it takes another
    // AskToWatch.
    EXPECT_EQ(seated.watchersAdded[0].size(), 1u);
    EXPECT_TRUE(waiting.WatchPending());
    EXPECT_EQ(waiting.Phase(), kLobbyInRoom);
    EXPECT_EQ(waiting.BattleStartFrames(), 0) << "it does not start the battle that runs";
    EXPECT_TRUE(log.Holds("lobby: member 2 cannot watch this machine's battle"));
    seated.takesWatchers = true;
    // A second ask is allowed while the first is still pending. It makes a second entry in the
    // list, and this time the member is taken in.
    waiting.AskToWatch();
    ASSERT_GT(seated.room.RunUntil([&] { return waiting.Phase() == kLobbyBattleFirst; }, 120), 0);
    EXPECT_EQ(seated.watchersAdded[0].size(), 2u);
}

// Only the host relays an ask and answers it: a guest's 153 to the first
// player and its 156 to the waiting member change nothing.
TEST(RoomMessages, AWatchRelayOrAnswerNotFromTheHostChangesNothing) {
    LogCapture log;
    BattleRunning seated;
    NetLobbyState& waiting = seated.Guest(1);
    waiting.AskToWatch();
    // The ask is refused first so that it stays pending, the state in which a false answer could
    // do harm.
    seated.takesWatchers = false;
    seated.room.RunUntil([] { return false; }, 30);
    seated.takesWatchers = true;
    // Watchers are welcome again and the list is empty, so an entry in it after this point could
    // only come from the guest's own 153.
    seated.watchersAdded[0].clear();
    // The host is the first player as well, so the relay reaches the very machine that would act
    // on it. The sender is the only thing wrong with it.
    ASSERT_TRUE(seated.room.Guest(0).lobby->SendToHost(RoomMessage(153, {2})));
    ASSERT_TRUE(seated.room.Guest(0).lobby->SendToMember(2, RoomMessage(156)));
    seated.room.RunUntil([] { return false; }, 30);
    EXPECT_TRUE(seated.watchersAdded[0].empty());
    EXPECT_TRUE(waiting.WatchPending());
    EXPECT_EQ(waiting.Phase(), kLobbyInRoom);
    EXPECT_TRUE(log.Holds("lobby: member 1 sent a room message of kind 153"));
    EXPECT_TRUE(log.Holds("lobby: member 1 sent a room message of kind 156"));
}

// An ask while nobody fights is dropped: the member still watches the next
// battle the players start, as every waiting member does.
TEST(RoomMessages, AnAskWhileNobodyFightsIsDroppedAndTheNextBattleTakesTheMemberAsUsual) {
    SeatedRoom seated;
    NetLobbyState& waiting = seated.Guest(1);
    waiting.AskToWatch();
    seated.room.RunUntil([] { return false; }, 10);
    // The mark is gone although no watch began, so the ask cannot be answered later by a battle it
    // was not meant for.
    EXPECT_FALSE(waiting.WatchPending());
    seated.Guest(0).SendEntryAction(1);
    seated.Host().SendEntryAction(1);
    ASSERT_GT(seated.room.RunUntil([&] { return waiting.Phase() == kLobbyBattleFirst; }, 600), 0);
    // The member comes in with the players from the start, so the watch is not late, though its
    // role is -1 as in a late one.
    EXPECT_FALSE(waiting.LinkStart().late);
    EXPECT_EQ(waiting.LinkStart().role, -1);
}
