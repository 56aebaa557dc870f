/*
 * Runs a whole lobby inside one process: a host and up to two guests, each with its own lobby
 * state, timers and scripted services, exchange datagrams through a shared room. A test typically
 * starts the host, lets a guest enter and steps frames until a condition holds or a limit is
 * reached; a positive count means the condition was met. The room's filter sees the datagrams in
 * flight and drops one by returning false, so it serves both to record traffic and to break the
 * handshake. From a finished join the later tests go on to a silent host, the return from a battle
 * and the step barrier.
 */
#include "online/rooms/lobby_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "files/byte_reader.h"
#include "lobby_machines.h"

namespace {

using namespace lobby_machines;

TEST(LobbySession, HostAndTwoGuestsJoinThroughTheHandshakeWithTheirTimers) {
    LobbyRoom room;
    int32_t registerCalls = 0;
    // The answer is -1 on the first two calls and 0 from the third, so the host has to keep asking
    // before it gets past its registration. An answer of 1, used in the failure table below, ends
    // it with an error instead.
    room.Host().services.register_members = [&registerCalls] { return ++registerCalls < 3 ? -1 : 0; };
    room.Host().Lobby().Start(kLobbyStartHost | kLobbyStartWebSession, 1);
    EXPECT_EQ(room.Host().Lobby().Phase(), kLobbySessionRegister);
    EXPECT_TRUE(room.Host().Lobby().IsHost());

    NetLobbyState& guest = room.Guest(0).Lobby();
    room.Enter(0, kLobbyStartGuest | kLobbyStartWebSession | kLobbyStartGreetFlag, 1);
    const int32_t* timers = room.Guest(0).room.timers;
    EXPECT_EQ(guest.Phase(), kLobbyWaitHostReady);
    EXPECT_EQ(timers[0], 6);
    EXPECT_EQ(timers[1], 1200);

    // What the guest sends its host on its member channel (kinds in order)
    // and the host slot the host's answers name.
    std::vector<uint16_t> kinds;
    std::vector<uint16_t> profileLengths;
    std::vector<uint16_t> answerHostSlots;
    room.filter = [&](uint64_t from, uint64_t to, const NetRecvDatagram& d) {
        ByteReader reader = d.Reader();
        reader.Skip(1);
        if (from == kHost && d.data[0] == kNetRoomJoinAnswer) {
            // With the type byte, ten bytes are skipped before the host's slot is read. The
            // failure table skips twelve and so reads the 16-bit value right behind this one, the
            // slot assigned to the guest.
            reader.Skip(9);
            answerHostSlots.push_back(reader.BeU16());
        } else if (from == kGuests[0] && to == kHost && d.data[0] == kNetChannelMessage) {
            // The message kind lies 15 bytes in, after the type byte and these 14. For kind 140
            // the next read takes the 16 bits behind the kind as the length, so the order of the
            // two reads matters.
            reader.Skip(14);
            kinds.push_back(reader.BeU16());
            if (kinds.back() == 140) profileLengths.push_back(reader.BeU16());
        }
        return true;
    };
    std::vector<std::pair<int32_t, int32_t>> seen;  // (phase, period) as each phase began
    seen.push_back({guest.Phase(), timers[1]});
    const int32_t frames = room.RunUntil(
        [&] {
            // The predicate is also the recorder: it notes a change of phase together with the
            // period in timers[1] at that moment. It stops on the error phase too, so a failed
            // join ends early and the assertion can print its code.
            if (guest.Phase() != seen.back().first) seen.push_back({guest.Phase(), timers[1]});
            return guest.Phase() == kLobbyInRoom || guest.Phase() == kLobbyError;
        },
        600);
    ASSERT_GT(frames, 0) << "phase " << guest.Phase() << " error " << guest.ErrorCode();
    // The first pair is the wait for the host with the 1200 checked above, and 19 is the phase the
    // run stops in. Number 3 is skipped on purpose: a later test sets it by hand and expects the
    // bad-phase error.
    const std::vector<std::pair<int32_t, int32_t>> expected = {{1, 1200}, {2, 600}, {4, 60}, {5, 300}, {19, 0}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(room.Host().Lobby().Phase(), kLobbyInRoom);
    EXPECT_EQ(guest.SelfIndex(), 1);
    // The second start argument comes on top of the two players: 1 gives 2 + 1 = 3 here, while 0
    // in the full-room test leaves two places.
    EXPECT_EQ(guest.MemberCount(), 3) << "one spectator seat and the two players";
    EXPECT_EQ(room.Host().Lobby().Slot(1).linked, 1) << "the greeting admitted it";
    EXPECT_EQ(room.Host().Lobby().Slot(1).progress, kLobbySettledStep);
    EXPECT_EQ(answerHostSlots, std::vector<uint16_t>{0}) << "one answer, naming the host's own slot";
    ASSERT_GE(kinds.size(), 2u);
    EXPECT_EQ(kinds[0], 0) << "the greeting first";
    EXPECT_EQ(kinds[1], 140) << "then the profile";
    EXPECT_EQ(profileLengths, std::vector<uint16_t>{36}) << "nine 32-bit profile values";
    room.filter = nullptr;

    // A third machine joins as a further member.
    NetLobbyState& late = room.Guest(1).Lobby();
    room.Enter(1, kLobbyStartGuest | kLobbyStartWebSession, 1);
    ASSERT_GT(room.RunUntil([&] { return late.Phase() == kLobbyInRoom; }, 600), 0) << late.ErrorCode();
    EXPECT_EQ(late.SelfIndex(), 2);
    EXPECT_EQ(room.Host().Lobby().Slot(2).linked, 1);
}

TEST(LobbySession, EachWayAJoinFailsEndsWithItsCode) {
    // One way to break a join and the code it must end with. The defaults describe the common
    // case, a started host and a failing guest. An empty answered list means that the host's
    // answers are not compared, not that none may be sent.
    struct Case {
        const char* what;
        int32_t code;
        std::function<void(LobbyRoom&)> setup;  // before both start
        bool hostStarts = true;
        int32_t guestFlags = kLobbyStartGuest | kLobbyStartWebSession;
        bool hostFails = false;  // the host's own step fails, not the guest's
        // The slots the host's answers assign: a refusal assigns none.
        std::vector<uint16_t> answered = {};
    };
    // Builds a setup whose filter loses one datagram type from one sender. Both lambdas capture by
    // value because they run after this call's parameters are gone.
    const auto drop = [](uint8_t type, uint64_t from) {
        return [type, from](LobbyRoom& room) {
            room.filter = [type, from](uint64_t sender, uint64_t, const NetRecvDatagram& d) {
                return !(sender == from && d.data[0] == type);
            };
        };
    };
    const Case cases[] = {
        {"no host-ready", kLobbyErrorNoHostReady, drop(kNetRoomNotice, kHost)},
        {"the host's connection never comes", kLobbyErrorNoHostLink,
         [](LobbyRoom& room) { room.Guest(0).members.Remove(kHost); }, true, kLobbyStartGuest},
        {"no answer to the join request", kLobbyErrorNoAnswer, drop(kNetRoomJoinAnswer, kHost)},
        {"the host has not started", kLobbyErrorNoAnswer, nullptr, false, kLobbyStartGuest},
        {"blocked", kLobbyErrorBlocked,
         [](LobbyRoom& room) { room.Host().services.blocked = [](uint64_t account) { return account == kGuests[0]; }; },
         true, kLobbyStartGuest | kLobbyStartWebSession, false, {kLobbyNoSlot}},
        {"recent member with another account value", kLobbyErrorRecentMember,
         [](LobbyRoom& room) { room.Host().services.recent_with_other_value = [](uint64_t, uint32_t) { return true; }; },
         true, kLobbyStartGuest | kLobbyStartWebSession, false, {kLobbyNoSlot}},
        {"own connection missing", kLobbyErrorOwnLink,
         [](LobbyRoom& room) { room.Guest(0).members.Remove(kGuests[0]); }},
        {"greeting never acknowledged", kLobbyErrorGreeting, drop(kNetChannelAck, kHost)},
        {"member registration fails", kLobbyErrorRegister,
         [](LobbyRoom& room) { room.Host().services.register_members = [] { return 1; }; }, true,
         kLobbyStartGuest | kLobbyStartWebSession, true},
        // The host finds the account it names is not the sender's and drops it.
        {"a join request naming another account", kLobbyErrorNoAnswer,
         [](LobbyRoom& room) { room.Guest(0).services.account_id = kGuests[1]; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LobbyRoom room;
        if (c.setup) c.setup(room);
        std::vector<uint16_t> answered;
        // The setup's own filter is copied into inner before this assignment replaces it, so both
        // stay in force: an answer is recorded first, then inner decides whether it arrives. This
        // is why the setup has to run before the recorder goes in.
        room.filter = [&answered, inner = room.filter](uint64_t from, uint64_t to, const NetRecvDatagram& d) {
            if (from == kHost && d.data[0] == kNetRoomJoinAnswer) {
                ByteReader reader = d.Reader();
                reader.Skip(12);
                answered.push_back(reader.BeU16());
            }
            return !inner || inner(from, to, d);
        };
        if (c.hostStarts) room.Host().Lobby().Start(kLobbyStartHost | kLobbyStartWebSession, 0);
        room.Enter(0, c.guestFlags, 0);
        // Despite the name, this is the lobby expected to fail: the host's own in the registration
        // case, otherwise the guest's.
        NetLobbyState& guest = c.hostFails ? room.Host().Lobby() : room.Guest(0).Lobby();
        // Reaching the room also ends the run, so a join that should have failed shows up as a
        // wrong phase without using up all 6 * 1200 + 1300 = 8500 frames.
        const int32_t frames = room.RunUntil([&] { return guest.Phase() == kLobbyError || guest.Phase() == kLobbyInRoom; },
                                             6 * 1200 + 1300);
        EXPECT_GT(frames, 0);
        EXPECT_EQ(guest.Phase(), kLobbyError);
        EXPECT_EQ(guest.ErrorCode(), c.code);
        if (!c.answered.empty()) EXPECT_EQ(answered, c.answered);
    }
}

TEST(LobbySession, AFullRoomGivesANewIdNoAnswerAndAKnownIdItsOwnSlot) {
    LobbyRoom room;
    room.Host().Lobby().Start(kLobbyStartHost, 0);  // two members: host and one guest
    NetLobbyState& first = room.Guest(0).Lobby();
    NetLobbyState& second = room.Guest(1).Lobby();
    room.Enter(0, kLobbyStartGuest, 0);
    ASSERT_GT(room.RunUntil([&] { return first.Phase() == kLobbyInRoom; }, 600), 0) << first.ErrorCode();
    room.Enter(1, kLobbyStartGuest, 0);
    // The first guest holds slot 1, the last of the two places, so the second hears nothing and
    // has to give up by itself. Its resends alone span 10 * 60 = 600 frames, hence a limit of 1200
    // and an error expected after frame 600.
    const int32_t frames = room.RunUntil([&] { return second.Phase() == kLobbyError; }, 1200);
    EXPECT_GT(frames, 600) << "ten resends 60 frames apart";
    EXPECT_EQ(second.ErrorCode(), kLobbyErrorNoAnswer);
    // The member already in a slot asking again gets that same slot.
    first.Start(kLobbyStartGuest, 0, kHost);
    // The room is still full at this point, so the host must recognise an id it already holds
    // before it turns a request away for lack of space.
    ASSERT_GT(room.RunUntil([&] { return first.Phase() == kLobbyInRoom; }, 600), 0) << first.ErrorCode();
    EXPECT_EQ(first.SelfIndex(), 1);
}

TEST(LobbySession, PhasesTheStepDoesNotKnowFailWithTheirCode) {
    // The numbers are written straight into the room record, past the normal transitions. Each
    // gets a fresh room, so an error left by one cannot pass for the result of the next.
    for (int32_t phase : {3, 28, -3}) {
        LobbyRoom room;
        NetLobbyState& lobby = room.Host().Lobby();
        lobby.Start(kLobbyStartHost, 0);
        room.Host().room.state = phase;
        lobby.Update();
        EXPECT_EQ(lobby.Phase(), kLobbyError) << phase;
        EXPECT_EQ(lobby.ErrorCode(), kLobbyErrorBadPhase) << phase;
    }
    LobbyRoom room;
    NetLobbyState& lobby = room.Host().Lobby();
    lobby.Update();
    EXPECT_EQ(lobby.Phase(), 0) << "a lobby never started stays at rest";
}

// Joins one guest; the room then runs without the host's datagrams.
void JoinOneGuest(LobbyRoom& room) {
    room.Host().Lobby().Start(kLobbyStartHost, 0);
    room.Enter(0, kLobbyStartGuest, 0);
    // A failed ASSERT returns from this helper alone; the calling test carries on, and its later
    // checks then fail as well.
    ASSERT_GT(room.RunUntil([&] { return room.Guest(0).Lobby().Phase() == kLobbyInRoom; }, 600), 0);
}

TEST(LobbySession, AGuestWhoseHostFallsSilentLeavesOnceOrFailsInABattle) {
    for (const bool battle : {false, true}) {
        SCOPED_TRACE(battle ? "in a battle" : "in the room");
        LobbyRoom room;
        int32_t leaves = 0;
        room.Guest(0).services.leave = [&leaves](int32_t reason) {
            EXPECT_EQ(reason, kLobbyReasonHostSilent);
            ++leaves;
        };
        // The join has to finish before the filter below silences the host, since the guest cannot
        // get in without the host's answers.
        JoinOneGuest(room);
        NetLobbyState& guest = room.Guest(0).Lobby();
        // Keep-alives go out every 61 frames.
        int32_t keepAlives = 0;
        room.filter = [&keepAlives](uint64_t from, uint64_t, const NetRecvDatagram& d) {
            if (from == kHost) return false;
            if (d.data[0] == kNetRoomKeepAlive) ++keepAlives;
            return true;
        };
        if (battle) guest.EnterBattleStarted();
        // The two outcomes need different stop conditions: in the room the guest records a loss
        // reason and keeps its phase, while in a battle it goes to the error phase.
        int32_t frames = room.RunUntil([&] { return guest.LinkLossReason() != 0 || guest.Phase() == kLobbyError; }, 600);
        EXPECT_GE(frames, 470);
        EXPECT_LE(frames, 481);
        // Across the allowed 470 to 481 frames the integer division by 61 gives 7, so six to eight
        // keep-alives pass: the guest goes on sending while it hears nothing.
        EXPECT_NEAR(keepAlives, frames / 61, 1);
        if (battle) {
            EXPECT_EQ(guest.ErrorCode(), kLobbyErrorHostLost);
        } else {
            EXPECT_EQ(guest.LinkLossReason(), kLobbyReasonHostSilent);
            // This predicate never holds, so 100 more frames run, in which a leave repeated on
            // each step would push the count past 1.
            room.RunUntil([] { return false; }, 100);
            EXPECT_EQ(leaves, 1);
            EXPECT_EQ(guest.Phase(), kLobbyInRoom);
        }
    }
}

// The host and the guest step their frames at their own pace, each with
// frameMs of its clock to a frame; every millisecond what is in flight
// arrives. Runs for at most limitMs or
// until done holds; the millisecond it held at, or -1.
int64_t RunPaced(LobbyRoom& room, const int64_t (&frameMs)[2], int64_t limitMs, const std::function<bool()>& done) {
    LobbyMachine* machines[2] = {&room.Host(), &room.Guest(0)};
    // Starting from the later of the two clocks keeps either machine's time from running
    // backwards.
    const int64_t start = std::max(machines[0]->now_ms, machines[1]->now_ms);
    for (int64_t now = start + 1; now <= start + limitMs; ++now) {
        for (int32_t i = 0; i < 2; ++i) {
            // A machine steps when the elapsed time is a multiple of its frame length: with {200,
            // 17} the host steps at 200, 400 and so on, the guest at 17, 34, 51. The clock is set
            // before the update, so the step works with the current time.
            if ((now - start) % frameMs[i] != 0) continue;
            machines[i]->now_ms = now;
            machines[i]->Lobby().Update();
        }
        // Delivery follows both updates, so what a machine sends in this millisecond is there for
        // the other's next step. The check after it first runs at 1 ms, so a returned time is
        // never 0.
        room.Deliver();
        if (done()) return now - start;
    }
    return -1;
}

// The host's post-match asks its fighter about the next match, which goes
// unanswered for ten seconds, while the guest, back from the battle first,
// waits for it at the room's step barrier; then the host answers, waits
// out the answer and both step into the room. One of the two machines runs
// five frames a second (a busy machine reloading its menus), the other 60:
// the slow one's keep-alives still go out about once a second, not once
// every 61 of its frames (12 seconds, longer than the other's 480 frames),
// and nobody is dropped.
TEST(LobbySession, MachinesWhoseFramesRunAtOtherPacesKeepEachOtherThroughAPostMatch) {
    struct Case {
        const char* name;
        int64_t frameMs[2];  // host, guest
        int32_t slow;        // the slow machine's index
    };
    // At 200 ms a frame, 61 frames take 12.2 seconds, while 480 frames of 17 ms pass in about 8.2.
    // Keep-alives counted in frames would therefore come too late for the fast machine, in
    // whichever role the slow one plays.
    const Case cases[] = {
        {"the host's frames are slow", {200, 17}, 0},
        {"the guest's frames are slow", {17, 200}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LobbyRoom room;
        int32_t leaves = 0;
        room.Guest(0).services.leave = [&leaves](int32_t) { ++leaves; };
        JoinOneGuest(room);
        NetLobbyState& host = room.Host().Lobby();
        NetLobbyState& guest = room.Guest(0).Lobby();
        host.EnterBattleStarted();
        guest.EnterBattleStarted();
        host.EnterBattleReturn(kLobbyReturnNextMatch);
        guest.EnterBattleReturn(kLobbyReturnToRoom);
        const uint64_t slowId = c.slow == 0 ? kHost : kGuests[0];
        int64_t lastKeepAlive = -1, longestGap = 0;
        int32_t keepAlives = 0;
        room.filter = [&](uint64_t from, uint64_t, const NetRecvDatagram& d) {
            if (from != slowId || d.data[0] != kNetRoomKeepAlive) return true;
            // The gap is measured on the sender's own clock, and from its second keep-alive on,
            // because -1 marks that none has been seen yet.
            const int64_t now = room.At(slowId).now_ms;
            if (lastKeepAlive >= 0) longestGap = std::max(longestGap, now - lastKeepAlive);
            lastKeepAlive = now;
            ++keepAlives;
            return true;
        };
        EXPECT_EQ(RunPaced(room, c.frameMs, 10200, [&] { return false; }), -1);
        EXPECT_EQ(host.MatchSubState(), kLobbySubNextMatch) << "the question is still open";
        EXPECT_EQ(guest.Phase(), kLobbyRoomSync) << "the guest waits at the barrier";
        // This first answer opens the 300-frame wait, and the predicate below gives the second one
        // when the wait is over. With 200 ms frames the host needs 60 seconds for it, which leaves
        // 30 of the 90 for the step barrier.
        host.AnswerSubState(1);
        const int64_t back = RunPaced(room, c.frameMs, 90000, [&] {
            if (host.MatchSubState() == kLobbySubAnswerDone) host.AnswerSubState(1);
            return host.Phase() == kLobbyInRoom && guest.Phase() == kLobbyInRoom;
        });
        EXPECT_GT(back, 0) << "host phase " << host.Phase() << ", guest phase " << guest.Phase();
        EXPECT_EQ(guest.LinkLossReason(), 0);
        EXPECT_EQ(leaves, 0);
        EXPECT_EQ(room.Host().room.members[1].state, kRoomMemberActive) << "the host keeps its guest";
        EXPECT_EQ(room.Guest(0).room.members[0].state, kRoomMemberActive) << "the guest keeps its host";
        EXPECT_GE(keepAlives, 10);
        // A keep-alive can go out only when its machine steps, so it may be late by up to one of
        // the slow machine's frames.
        EXPECT_LE(longestGap, kRoomKeepAliveMs + c.frameMs[c.slow]) << "about one keep-alive a second";
    }
}

TEST(LobbySession, AResetFromAnotherThreadWaitsForTheRunningUpdate) {
    LobbyRoom room;
    std::atomic<bool> inUpdate{false}, release{false}, resetDone{false};
    room.Host().services.register_members = [&] {
        inUpdate = true;
        while (!release) std::this_thread::yield();
        return -1;
    };
    NetLobbyState& lobby = room.Host().Lobby();
    // The web session flag puts the lobby into registration, so the update thread ends up spinning
    // inside the callback above. Start itself must not call it, or this thread would wait here for
    // a release that comes later.
    lobby.Start(kLobbyStartHost | kLobbyStartWebSession, 0);
    std::thread update([&] { lobby.Update(); });
    while (!inUpdate) std::this_thread::yield();
    std::thread reset([&] {
        lobby.ResetLocked();
        resetDone = true;
    });
    // A reset that did not wait for the lock would have time to finish here and set resetDone. The
    // release has to come before the joins, because the update thread cannot return without it.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(resetDone) << "the update still holds the lock";
    release = true;
    update.join();
    reset.join();
    EXPECT_TRUE(resetDone);
    EXPECT_EQ(lobby.Phase(), 0);
}

TEST(LobbySession, AJoinedGuestWhoseHostHasNothingUnacknowledgedEntersTheRoomOnTheFirstStep) {
    LobbyRoom room;
    JoinOneGuest(room);
    NetLobbyState& guest = room.Guest(0).Lobby();
    // Puts the joined guest back by hand into the phase before the room, with 300 in a timer, so a
    // single update has to be enough to bring it in again.
    room.Guest(0).room.state = kLobbyJoined;
    room.Guest(0).room.timers[2] = 300;
    guest.Update();
    EXPECT_EQ(guest.Phase(), kLobbyInRoom);
}

// After a battle both machines come back into the room through the step
// barrier: straight away for a return to the room, or once the room screens
// answered the question and its 300-frame wait passed.
TEST(LobbySession, BackFromABattleTheGroupStepsIntoTheRoomTogether) {
    for (const int32_t kind : {kLobbyReturnToRoom, kLobbyReturnNextMatch, kLobbyReturnRole}) {
        SCOPED_TRACE(kind);
        LobbyRoom room;
        JoinOneGuest(room);
        NetLobbyState* lobbies[] = {&room.Host().Lobby(), &room.Guest(0).Lobby()};
        for (NetLobbyState* lobby : lobbies) {
            lobby->EnterBattleStarted();
            lobby->EnterBattleReturn(kind);
            EXPECT_EQ(lobby->Phase(), kLobbyBattleReturn);
        }
        room.Frame();
        if (kind != kLobbyReturnToRoom) {
            const int32_t question = kind == kLobbyReturnRole ? kLobbySubRole : kLobbySubNextMatch;
            room.RunUntil([] { return false; }, 100);
            for (NetLobbyState* lobby : lobbies) {
                EXPECT_EQ(lobby->Phase(), kLobbyBattleReturn) << "waits for the room screens";
                EXPECT_EQ(lobby->MatchSubState(), question);
                lobby->AnswerSubState(1);
            }
            room.Frame();
            EXPECT_EQ(lobbies[1]->MatchSubState(), kLobbySubAnswered);
            // The frame above moved the question to its answered state, so these 299 frames plus
            // the single one after them make up the 300. Checking on both sides of that last frame
            // catches a wait that is one frame too short or too long.
            room.RunUntil([] { return false; }, kLobbySubAnswerFrames - 1);
            EXPECT_EQ(lobbies[1]->MatchSubState(), kLobbySubAnswered);
            room.Frame();
            EXPECT_EQ(lobbies[1]->MatchSubState(), kLobbySubAnswerDone) << "after 300 frames";
            room.RunUntil([] { return false; }, 10);
            EXPECT_EQ(lobbies[1]->Phase(), kLobbyBattleReturn) << "the end of the wait is answered too";
            for (NetLobbyState* lobby : lobbies) lobby->AnswerSubState(1);
            room.Frame();
        }
        EXPECT_EQ(lobbies[1]->Phase(), kLobbyRoomSync) << "the first step after the answer";
        EXPECT_EQ(lobbies[1]->MatchSubState(), kLobbySubNone);
        std::vector<int32_t> phases = {kLobbyRoomSync};
        const int32_t frames = room.RunUntil(
            [&] {
                if (lobbies[1]->Phase() != phases.back()) phases.push_back(lobbies[1]->Phase());
                return lobbies[0]->Phase() == kLobbyInRoom && lobbies[1]->Phase() == kLobbyInRoom;
            },
            60);
        EXPECT_GT(frames, 0);
        const std::vector<int32_t> expected = {kLobbyRoomSync, kLobbyRoomSyncSecond, kLobbyRoomSyncWait,
                                               kLobbyRoomSyncLast, kLobbyInRoom};
        EXPECT_EQ(phases, expected);
        // Once in the room, the host's record of the guest is back at the settled step, the same
        // value a fresh join leaves there.
        EXPECT_EQ(lobbies[0]->Slot(1).progress, kLobbySettledStep);
    }
}

TEST(LobbySession, TheStepBarrierWaitsForTheWholeGroup) {
    LobbyRoom room;
    JoinOneGuest(room);
    NetLobbyState& host = room.Host().Lobby();
    NetLobbyState& guest = room.Guest(0).Lobby();
    // SyncStep both asks for a step and reports whether the group has reached it, so callers
    // repeat it until it is true. Calling it twice without a frame between changes nothing, since
    // progress travels with the messages.
    EXPECT_FALSE(host.SyncStep(4)) << "the host has not reached the step itself";
    EXPECT_FALSE(host.SyncStep(4)) << "its own step moves on the next message pass";
    room.Frame();
    EXPECT_FALSE(host.SyncStep(4)) << "the guest is still at its old step";
    EXPECT_FALSE(guest.SyncStep(4)) << "the guest takes the step; the host has not said it has it";
    room.Frame();
    room.Frame();
    EXPECT_TRUE(host.SyncStep(4)) << "the whole group is at the step";
    // The guest learns of the group's progress through the host, so it needs further frames after
    // the host has already passed the barrier.
    room.Frame();
    room.Frame();
    EXPECT_TRUE(guest.SyncStep(4));
    EXPECT_EQ(guest.Slot(0).progress, 4);
}

}  // namespace
