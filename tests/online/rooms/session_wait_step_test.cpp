// The room screens' wait for the network session: the outcome of every
// session state and end reason, and the lock order of its start.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "loopback_peers.h"
#include "net/net_service.h"
#include "online/rooms/session_wait_step.h"

namespace {

// Builds a network service over loopback peers so that NetSessionWaitStep has a manager to read.
// The first test starts the step, writes a session state into the manager by hand, polls once and
// checks both the report to the caller and what the step keeps. The second uses two threads to
// check that the start does not hold the send mutex while it waits for the session lock.
struct Service {
    Service() : peers({1, 2}), tunnel_link(peers[0]), tunnel(tunnel_link), service(peers[0], room, &tunnel, members) {}
    // Members are constructed in the order declared here, whatever the initialiser list says. Each
    // one is handed those above it, so service has to stay last and peers first.
    LoopbackPeers peers;
    NetRoomState room;
    NetTunnelLink tunnel_link;
    DatagramTunnel tunnel;
    ConnectSessionMembers members{nullptr, nullptr};
    NetService service;
};

TEST(SessionWaitStep, TheSessionsStateBecomesTheStepsOutcome) {
    struct Case {
        const char* what;
        int32_t state, reason, error, matchKind;
        int32_t report, stepState, result, detail;
    };
    // The report and the step's state are separate: reasons 2 and 6 fail the step yet report
    // kWaitStepContinue. A room match turns reason 7 from a retry into the failure -996. Of the
    // two errors, -997 is passed on as the result, while -972 becomes -996 and survives only in
    // the detail.
    const Case cases[] = {
        {"in the match", kNetInMatch, 0, 0, 0, kWaitStepStop, kWaitStepConnected, 0, 0},
        {"ended", kNetEnded, 0, 0, 0, kWaitStepStop, kWaitStepEnded, 0, 0},
        {"ended while a room started", kNetEnded, 0, 0, kNetRoomMatch, kWaitStepStop, kWaitStepFailed, -990, 0},
        {"ended by the other side", kNetEnded, 1, 0, 0, kWaitStepStop, kWaitStepEndedByOther, 0, 0},
        {"reason 2", kNetEnded, 2, 0, 0, kWaitStepContinue, kWaitStepFailed, -995, 0},
        {"reason 6", kNetEnded, 6, 0, 0, kWaitStepContinue, kWaitStepFailed, -991, 0},
        {"cancelled: try again", kNetEnded, 7, 0, 0, kWaitStepStop, kWaitStepRetry, 0, 0},
        {"cancelled while a room started", kNetEnded, 7, 0, kNetRoomMatch, kWaitStepContinue, kWaitStepFailed, -996, 0},
        {"an unknown reason", kNetEnded, 40, 0, 0, kWaitStepContinue, kWaitStepWaiting, 0, 0},
        {"no answer", 11, 0, -997, 0, kWaitStepContinue, kWaitStepFailed, -997, -997},
        {"another failure", 11, 0, -972, 0, kWaitStepContinue, kWaitStepFailed, -996, -972},
        {"still searching", 3, 0, 0, 0, kWaitStepContinue, kWaitStepWaiting, 0, 0},
    };
    for (const Case& c : cases) {
        Service s;
        NetSessionWaitStep step;
        step.Start(s.service, 2);
        EXPECT_EQ(s.service.Manager().state, 3) << "the connection began";
        EXPECT_EQ(s.service.Manager().lobby_mode, 2);
        NetManager& manager = s.service.Manager();
        // Written after Start(), which sets the state to 3 itself and would overwrite it.
        manager.state = c.state;
        manager.end_reason = c.reason;
        manager.error_code = c.error;
        manager.match_kind = c.matchKind;
        EXPECT_EQ(step.Poll(s.service), c.report) << c.what;
        EXPECT_EQ(step.state, c.stepState) << c.what;
        EXPECT_EQ(step.result, c.result) << c.what;
        EXPECT_EQ(step.detail, c.detail) << c.what;
        // The poll is counted whatever its outcome, even when the step goes on waiting.
        EXPECT_EQ(step.counter, 1) << c.what;
    }
    NetSessionWaitStep idle;
    Service s;
    // This state would connect a step that had been started, so the idle one has something to
    // ignore.
    s.service.Manager().state = kNetInMatch;
    EXPECT_EQ(idle.Poll(s.service), kWaitStepContinue) << "an idle step does nothing";
    EXPECT_EQ(idle.state, kWaitStepIdle);
}

// Another thread holds the session lock and then wants the send mutex, as
// the receive thread's order has it the other way round: the start must not
// hold the send mutex while it waits for the session lock.
TEST(SessionWaitStep, TheStartLetsGoOfTheSendMutexBeforeTheSessionLock) {
    Service s;
    std::recursive_mutex& session = s.service.Manager().SessionMutex();
    std::recursive_mutex& send = s.service.Receiver().SendMutex();
    std::atomic<bool> holding{false}, gotSend{false};
    std::thread other([&] {
        std::lock_guard hold(session);
        holding = true;
        // Gives the main thread time to enter Start() and block on the session lock before the
        // send mutex is tried.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // 200 tries 10 ms apart bound the wait to about two seconds. The session lock is then
        // released, so a start that holds the send mutex fails the test; a blocking lock() here
        // would deadlock instead.
        for (int i = 0; i < 200 && !gotSend; ++i) {
            if (send.try_lock()) {
                gotSend = true;
                send.unlock();
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
    });
    while (!holding) std::this_thread::yield();
    NetSessionWaitStep step;
    step.Start(s.service, 1);
    other.join();
    EXPECT_TRUE(gotSend) << "the start held the send mutex while it waited";
    EXPECT_EQ(step.state, kWaitStepWaiting);
}

}  // namespace
