// The room-entry steps over fake services: what each step answers and steps
// for the entry's words (nothing at all while the room-entry flag is clear),
// the reset's one-lock-at-a-time clearing as the lock-order check records
// it, the resume of a visit that ended after its match, the text-entry poll,
// the entry overlay and the view triple.
#include "online/flow/room_entry_steps.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "net/net_lock_order.h"
#include "online/dialogs/ime_dialog.h"
#include "online/matching/matching_dialog.h"
#include "support/fake_keyboard.h"

namespace {

// What the fakes were asked, in order.
struct Calls {
    std::vector<std::string> log;
    // Compares whole entries, so "entry" finds the entry update but "matching" would not find
    // "matching 2"; the logs that carry a number are compared as full lists instead.
    int32_t count(const std::string& what) const {
        int32_t n = 0;
        for (const std::string& entry : log) n += entry == what;
        return n;
    }
};

// The steps work on one global NetRoomEntrySteps, so each test swaps its words and services for
// fresh ones and puts the old ones back afterwards. The fakes read the fixture's plain members
// when they are called, which lets a test change an answer between two steps without installing
// anything again.
class RoomEntrySteps : public ::testing::Test {
protected:
    void SetUp() override {
        kept_ = NetRoomEntrySteps_Get();
        NetRoomEntrySteps_Get().words = NetRoomEntryWords();
        NetRoomEntryStepServices& s = NetRoomEntrySteps_Get().services;
        // Starts from default services, so a fake that one test installs beyond this list, such as
        // the reset's, cannot carry over into the next.
        s = NetRoomEntryStepServices();
        s.roomEntryFlag = [this] { return flag; };
        s.musicStarted = [this] { return music; };
        s.updateBackground = [this] { calls.log.push_back("background"); };
        // Stands in for a visit: true means it still runs and leaves the words alone. Once runs is
        // false it writes both sub-results, so a step that reads them after the update sees this
        // case's ending.
        s.updateEntry = [this](NetRoomEntryWords& words) {
            calls.log.push_back("entry");
            if (runs) return true;
            words.subResult1 = endFirst;
            words.subResult2 = endSecond;
            return false;
        };
        s.resumeEntry = [this] { calls.log.push_back("resume"); };
        s.closeDialog = [this] { calls.log.push_back("close"); };
        s.startMatch = [this] { calls.log.push_back("start"); };
        s.drawCommonDialog = [this] { calls.log.push_back("common"); };
        s.pendingFlagsSet = [this] { return pending; };
        s.localMemberSlot = [this] { return slot; };
        s.matchingState = [this] { return matching; };
        // The layer goes into the log entry, so drawing on the wrong layer fails the comparison
        // just as a missing draw does.
        s.drawMatching = [this](int32_t layer) { calls.log.push_back("matching " + std::to_string(layer)); };
        s.musicLoading = [this] { return musicLoading; };
    }
    void TearDown() override {
        // The fakes hold this fixture's address and some hold references to a test's locals, so
        // they must leave the global before the fixture goes.
        NetRoomEntrySteps_Get() = kept_;
        // The reset test's reporter writes to a vector local to that test, which is already gone
        // here; a later report must not reach it.
        NetLockOrder_SetReport(nullptr);
    }
    NetRoomEntryWords& Words() { return NetRoomEntrySteps_Get().words; }

    bool flag = true, music = false, runs = false, pending = false, musicLoading = false;
    int32_t endFirst = 0, endSecond = 0, slot = 0, matching = kNetMatchingIdle;
    Calls calls;

private:
    // Holds the words as well as the services, since both live in the one global.
    NetRoomEntrySteps kept_;
};

TEST_F(RoomEntrySteps, TheStepAndThePollAnswerByTheVisitsEndAndStepNothingWithTheFlagClear) {
    struct Case {
        const char* what;
        bool flag, music, runs;
        int32_t first, second;
        int32_t step, poll;
        std::vector<std::string> stepCalls;
    };
    // Step and poll read the same ending differently. With second at kNetEntrySubMatch the step
    // answers 1 and the poll 0; with kNetEntrySubEnded the step answers -1 whatever first is,
    // while the poll gives -1 for first 9 and kNetEntryPollEndedQuietly for first 0. The
    // flag-clear row asks for a match on purpose: the entry is never updated, so both answer 0.
    const Case cases[] = {
        {"flag clear", false, true, false, 0, kNetEntrySubMatch, 0, 0, {}},
        {"running, music on", true, true, true, 0, 0, 0, 0, {"background", "entry"}},
        {"running, music off", true, false, true, 0, 0, 0, 0, {"entry"}},
        {"the match goes ahead", true, false, false, 0, kNetEntrySubMatch, 1, 0, {"entry", "close"}},
        {"ended for a reason", true, false, false, 9, kNetEntrySubEnded, -1, -1, {"entry", "close"}},
        {"ended without one", true, false, false, 0, kNetEntrySubEnded, -1, kNetEntryPollEndedQuietly,
         {"entry", "close"}},
        {"ended with no answer", true, false, false, 0, kNetEntrySubRunning, 0, 0, {"entry", "close"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        flag = c.flag, music = c.music, runs = c.runs, endFirst = c.first, endSecond = c.second;
        calls = Calls();
        EXPECT_EQ(NetMenuTop_StepRoomEntry(), c.step);
        // Compares the list and not just counts, so the order is fixed too: background before
        // entry, and the dialog closed only after the entry update.
        EXPECT_EQ(calls.log, c.stepCalls);
        // A fresh log keeps the step's calls out of the poll's counts. The words do carry over
        // from the step, but the fake writes them again whenever the visit has ended.
        calls = Calls();
        EXPECT_EQ(NetMenuTop_PollRoomEntry(), c.poll);
        // The poll never draws the background, and closes the dialog only
        // once the visit has ended.
        EXPECT_EQ(calls.count("background"), 0);
        EXPECT_EQ(calls.count("entry"), c.flag ? 1 : 0);
        EXPECT_EQ(calls.count("close"), c.flag && !c.runs ? 1 : 0);
    }
}

TEST_F(RoomEntrySteps, OnlyAMatchThatGoesAheadStartsFromTheEntry) {
    for (int32_t second : {kNetEntrySubRunning, kNetEntrySubMatch, kNetEntrySubEnded}) {
        SCOPED_TRACE(second);
        calls = Calls();
        // Only the second sub-result changes between rounds, so it alone decides whether the match
        // starts.
        Words().subResult2 = second;
        NetMenuTop_StartMatchFromRoomEntry();
        EXPECT_EQ(calls.count("start"), second == kNetEntrySubMatch ? 1 : 0);
    }
}

TEST_F(RoomEntrySteps, OnlyAResumedVisitThatEndedGoesOnWithItsSubResultsCleared) {
    struct Case {
        int32_t kind, second;
        bool resumed;
    };
    // Both conditions must hold: the first row has the resumed kind and an ended visit, and every
    // other row breaks exactly one of the two.
    const Case cases[] = {
        {kNetEntrySubResumed, kNetEntrySubEnded, true},
        {kNetEntrySubResumed, kNetEntrySubMatch, false},
        {kNetEntrySubResumed, kNetEntrySubRunning, false},
        {kNetEntrySubRoom, kNetEntrySubEnded, false},
        {kNetEntrySubNextMatch, kNetEntrySubEnded, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.kind << ", second " << c.second);
        calls = Calls();
        Words() = NetRoomEntryWords();
        Words().subKind = c.kind;
        // A non-zero marker: it reads 0 after a resume and still 7 where the call declined, which
        // tells clearing from leaving alone.
        Words().subResult1 = 7;
        Words().subResult2 = c.second;
        EXPECT_EQ(NetMenuTop_ResumeRoomEntry(), c.resumed);
        // Result, run and active are expected at 1 in the declined rows too, so a false answer
        // does not mean the words were left untouched.
        EXPECT_EQ(Words().result, 1);
        EXPECT_EQ(Words().run, 1);
        EXPECT_EQ(Words().active, 1);
        EXPECT_EQ(Words().subResult1, c.resumed ? 0 : 7);
        EXPECT_EQ(Words().subResult2, c.resumed ? kNetEntrySubRunning : c.second);
        EXPECT_EQ(calls.count("resume"), c.resumed ? 1 : 0);
    }
}

// Each locked step notes how many of the checked locks its thread holds
// and which; a reset that nested two would show two, and the check would
// report it.
TEST_F(RoomEntrySteps, TheResetClearsTheSessionTheRelayChannelsAndTheRelayStateOneLockAtATime) {
    if (!NetLockOrder_Active()) GTEST_SKIP() << "this build does not check the lock order";
    std::vector<NetLockOrderReport> reports;
    NetLockOrder_SetReport([&reports](const NetLockOrderReport& report) { reports.push_back(report); });
    // The mutex is recursive, so the thread that holds it could lock it again; only another thread
    // can show that it is held.
    std::recursive_mutex session;
    std::vector<int32_t> heldAt;
    NetRoomEntryStepServices& s = NetRoomEntrySteps_Get().services;
    s.resetPings = [&] { calls.log.push_back("pings"), heldAt.push_back(NetLockOrder_HeldCount()); };
    s.resetLobby = [&] { calls.log.push_back("lobby"), heldAt.push_back(NetLockOrder_HeldCount()); };
    s.sessionMutex = [&session] { return &session; };
    s.clearSession = [&] {
        bool free = false;
        // The join comes before free is read, and a probe that does get the lock gives it back, so
        // a failed check does not leave the mutex locked.
        std::thread([&] {
            free = session.try_lock();
            if (free) session.unlock();
        }).join();
        EXPECT_FALSE(free) << "not under the session mutex";
        calls.log.push_back("session"), heldAt.push_back(NetLockOrder_HeldCount());
    };
    s.resetRelayChannel = [&](int32_t channel) {
        calls.log.push_back("channel " + std::to_string(channel)), heldAt.push_back(NetLockOrder_HeldCount());
    };
    s.resetRelayState = [&] { calls.log.push_back("relay"), heldAt.push_back(NetLockOrder_HeldCount()); };
    s.checkSession = [&] { calls.log.push_back("check"), heldAt.push_back(NetLockOrder_HeldCount()); };
    // The three words start away from their reset values, so the checks below see a change: 3 to
    // 0, ended to running, room to next match.
    Words().subResult1 = 3;
    Words().subResult2 = kNetEntrySubEnded;
    Words().subKind = kNetEntrySubRoom;
    // Forgets locks taken earlier, so the list compared below belongs to this reset alone.
    NetLockOrder_ClearTaken();

    NetMenuTop_ResetRoomEntryForNextMatch();

    const std::vector<std::string> order = {"pings", "lobby", "session", "channel 0", "channel 1",
                                            "channel 2", "relay", "check"};
    EXPECT_EQ(calls.log, order);
    // Read beside the call order: pings and lobby run with no lock, the session, three channels
    // and relay state with one each, and the closing check with none. The five ones match the five
    // ranks taken below.
    EXPECT_EQ(heldAt, (std::vector<int32_t>{0, 0, 1, 1, 1, 1, 1, 0}));
    EXPECT_EQ(NetLockOrder_Taken(), (std::vector<NetLockRank>{kNetLockSession, kNetLockMatchChannel,
                                                              kNetLockSecondSend, kNetLockSecondReceive,
                                                              kNetLockRelayState}));
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(NetLockOrder_HeldCount(), 0);
    EXPECT_EQ(Words().result, 1);
    EXPECT_EQ(Words().run, 1);
    EXPECT_EQ(Words().subResult1, 0);
    EXPECT_EQ(Words().subResult2, kNetEntrySubRunning);
    EXPECT_EQ(Words().subKind, kNetEntrySubNextMatch);
    EXPECT_EQ(Words().active, 1);

    // A session clear that reset the relay state alone under the session
    // mutex would be told.
    s.clearSession = [] { NetLockOrderMark inner(kNetLockRelayState, NetLockTake::Alone); };
    // The first run left reports empty, so the single report comes from the mark nested in the
    // session clear; the reset's own relay step adds none. It is told for the nesting itself, with
    // reversed false.
    NetMenuTop_ResetRoomEntryForNextMatch();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].taken, kNetLockRelayState);
    EXPECT_EQ(reports[0].held, kNetLockSession);
    EXPECT_FALSE(reports[0].reversed);
}

TEST_F(RoomEntrySteps, TheEntryOverlayDrawsTheDialogsItsVisitAsksFor) {
    struct Case {
        int32_t kind, list;
        bool pending;
        int32_t slot, matching;
        std::vector<std::string> drawn;
    };
    const std::string matchingDrawn = "matching " + std::to_string(kNetEntryMatchingLayer);
    // The common dialog needs the room kind with list 1, or with list 3 while flags are pending
    // and the member slot is -1; slot 2 leaves it out. The matching dialog needs a state that is
    // neither idle nor finished, and a room or resumed kind. When both are due, the common one is
    // drawn first.
    const Case cases[] = {
        {kNetEntrySubRoom, 1, false, 0, kNetMatchingIdle, {"common"}},
        {kNetEntrySubRoom, 3, true, -1, kNetMatchingIdle, {"common"}},
        {kNetEntrySubRoom, 3, true, 2, kNetMatchingIdle, {}},
        {kNetEntrySubRoom, 2, false, 0, kNetMatchingIdle, {}},
        {kNetEntrySubRoom, 0, false, 0, kNetMatchingFinished, {}},
        {kNetEntrySubRoom, 1, false, 0, kNetMatchingIdle + 1, {"common", matchingDrawn}},
        {kNetEntrySubResumed, 1, false, 0, kNetMatchingIdle + 1, {matchingDrawn}},
        {kNetEntrySubNextMatch, 1, false, 0, kNetMatchingIdle + 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.kind << ", list " << c.list << ", matching " << c.matching);
        calls = Calls();
        Words().subKind = c.kind;
        Words().listWord = c.list;
        pending = c.pending, slot = c.slot, matching = c.matching;
        NetMenuTop_DrawEntryOverlay();
        EXPECT_EQ(calls.log, c.drawn);
    }
}

TEST_F(RoomEntrySteps, TheViewsAreBusyOnlyWithTheNowLoadingFlagWhileTheMusicLoads) {
    for (bool loading : {false, true}) {
        musicLoading = loading;
        // With the flag clear the answer stays false even while music loads; the null views show
        // that neither is needed for it.
        EXPECT_FALSE(NetMenuViews_Update(NetMenuViews{nullptr, nullptr, false})) << "loading " << loading;
        EXPECT_EQ(NetMenuViews_Update(NetMenuViews{nullptr, nullptr, true}), loading);
    }
}

TEST(RoomEntryTextEntry, ThePollStepsBothEntriesOnlyWhileEitherInputRuns) {
    // Declared before the dialogs, so it is destroyed after them; their services hand out its
    // address.
    FakeKeyboard keyboard;
    const CImeServices keys{[&keyboard] { return &keyboard; }, [] { return 0; }, [] { return 0; },
                            [] { return false; }, [] { return false; }, false};
    // Both dialogs share the one keyboard but keep their own state, so one can run while the other
    // waits to close.
    CNetworkMenuImeDialog typing(keys), closing(keys);

    // Neither input runs: a dialog asked to close waits untouched.
    closing.RequestClose();
    EXPECT_FALSE(NetMenuTop_PollTextEntry(typing, closing));
    EXPECT_EQ(closing.state, kNetImeClosing);
    EXPECT_EQ(closing.result, kNetImeNone);

    // One runs: it goes on, and the closing one, whose input has ended,
    // finishes as closed.
    ASSERT_TRUE(typing.Open("Room", false));
    // True because typing runs, and that one running input is enough for closing to be stepped as
    // well: a single poll takes it from kNetImeClosing to finished.
    EXPECT_TRUE(NetMenuTop_PollTextEntry(typing, closing));
    EXPECT_EQ(typing.state, kNetImeRunning);
    EXPECT_TRUE(typing.ime.IsActive());
    EXPECT_EQ(closing.state, kNetImeFinished);
    EXPECT_EQ(closing.result, kNetImeClosed);
}

}  // namespace
