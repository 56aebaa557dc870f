// Request objects: starting, polling, aborting and finishing them, with
// workers that are still running when the game lets go of the request.
#include "services/webapi_request.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

// What a test job does and reports; shared with the job, as a real
// request's response is.
struct JobLog {
    std::atomic<bool> release{false};  // lets a waiting job end
    // Set as the job's last step, so once a test sees it, sawCancel holds its final value.
    std::atomic<bool> ended{false};
    // True only when a waiting job was ended by a cancel, not by release or by its time limit.
    std::atomic<bool> sawCancel{false};
    std::atomic<int> releases{0};
};

class TestRequest final : public WebApiRequest {
public:
    // Nothing leaves the run's state as it was, Succeed reports success at once, and
    // WaitForRelease holds the worker until it is released or cancelled.
    enum class Work { Nothing, Succeed, WaitForRelease };
    explicit TestRequest(Work work = Work::Nothing) : work_(work) {}
    std::shared_ptr<JobLog> log = std::make_shared<JobLog>();
    bool refuse = false;

protected:
    // An empty job makes Start refuse the request.
    WebApiJob Prepare() override {
        if (refuse) return nullptr;
        // The job captures the log and the kind of work by value and not this, so it can go on
        // after the request has been deleted.
        return [log = log, work = work_](WebApiRun& run) {
            if (work == Work::Succeed) run.SetState(kWebApiSuccess);
            if (work == Work::WaitForRelease) {
                // Returns false on a cancel as well as after 60000 ms; the next line tells the two
                // apart.
                const bool released = run.WaitFor([&] { return log->release.load(); }, 60000);
                log->sawCancel = !released && run.Cancelled();
                // Success is written even after a cancel, so the abort tests can show that a late
                // result does not replace the aborted state.
                run.SetState(kWebApiSuccess);
            }
            log->ended = true;
        };
    }
    void Release() override { ++log->releases; }

private:
    Work work_;
};

// Polls the way a frame loop does until the request stops; the limit only
// keeps a broken worker from hanging the run.
bool PollUntilStopped(WebApiRequest& request) {
    // IsRunning is called once per pass because each call also uses up one frame of a frame
    // budget. 20000 passes of at least 1 ms give the worker 20 seconds or more.
    for (int frame = 0; frame < 20000; ++frame) {
        if (!request.IsRunning()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// Watches the job's flag without touching the request, so no frame budget is spent. The flag's own
// value is returned, which is false when the time runs out.
bool WaitFor(const std::atomic<bool>& flag) {
    for (int i = 0; i < 20000 && !flag; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return flag;
}

TEST(WebApiRequest, StartIsRefusedWithoutOwnerOrWhileStarted) {
    TestRequest request(TestRequest::Work::WaitForRelease);
    EXPECT_FALSE(request.Start(0));
    EXPECT_EQ(request.State(), kWebApiCannotStart);
    EXPECT_FALSE(request.IsRunning());

    ASSERT_TRUE(request.Start(0x10));
    // The refused second start overwrites the state with kWebApiCannotStart, yet the first run
    // continues. The state alone therefore does not tell whether a worker is running.
    EXPECT_FALSE(request.Start(0x10));
    EXPECT_EQ(request.State(), kWebApiCannotStart);
    // The first run goes on untouched.
    EXPECT_TRUE(request.IsRunning());
    request.log->release = true;
    ASSERT_TRUE(PollUntilStopped(request));
    request.Finish();

    TestRequest refused;
    refused.refuse = true;
    EXPECT_FALSE(refused.Start(0x10));
    EXPECT_EQ(refused.State(), kWebApiCannotStart);
    EXPECT_FALSE(refused.IsRunning());
}

TEST(WebApiRequest, StatesAfterARunAndAfterFinish) {
    struct Case {
        TestRequest::Work work;
        int32_t state;
    };
    // A run that reports nothing ends in kWebApiIdle, the same state as a request that was never
    // started.
    for (const Case& c : {Case{TestRequest::Work::Nothing, kWebApiIdle}, Case{TestRequest::Work::Succeed, 0}}) {
        TestRequest request(c.work);
        ASSERT_TRUE(request.Start(0x20));
        EXPECT_EQ(request.Owner(), 0x20u);
        ASSERT_TRUE(PollUntilStopped(request));
        EXPECT_EQ(request.State(), c.state);
        request.Finish();
        EXPECT_EQ(request.State(), kWebApiIdle);
        EXPECT_EQ(request.Owner(), 0u);
        EXPECT_EQ(request.log->releases, 1);
        // Finished requests start again.
        ASSERT_TRUE(request.Start(0x20));
        ASSERT_TRUE(PollUntilStopped(request));
        request.Finish();
    }
    TestRequest idle;
    idle.Finish();
    EXPECT_EQ(idle.State(), kWebApiIdle);
    EXPECT_EQ(idle.Owner(), 0u);
}

TEST(WebApiRequest, AbortCancelsTheWaitAndKeepsTheAbortedState) {
    TestRequest request(TestRequest::Work::WaitForRelease);
    ASSERT_TRUE(request.Start(0x30));
    request.Abort();
    // sawCancel is written by the worker, so the test waits for the job's end before reading it.
    ASSERT_TRUE(WaitFor(request.log->ended));
    EXPECT_TRUE(request.log->sawCancel);
    ASSERT_TRUE(PollUntilStopped(request));
    // The worker wrote 0 after the abort; the abort stands.
    EXPECT_EQ(request.State(), kWebApiAborted);
    request.Finish();
}

TEST(WebApiRequest, AFrameBudgetAbortsOnItsLastPoll) {
    TestRequest request(TestRequest::Work::WaitForRelease);
    ASSERT_TRUE(request.Start(0x40));
    // With a budget of 3, two polls leave the state idle. The third sets it to aborted but still
    // returns true, so a caller learns of the abort from State or from a later poll.
    request.SetFrameBudget(3);
    EXPECT_TRUE(request.IsRunning());
    EXPECT_TRUE(request.IsRunning());
    EXPECT_EQ(request.State(), kWebApiIdle);
    EXPECT_TRUE(request.IsRunning());
    EXPECT_EQ(request.State(), kWebApiAborted);
    ASSERT_TRUE(WaitFor(request.log->ended));
    EXPECT_TRUE(request.log->sawCancel);
    request.Finish();
}

TEST(WebApiRequest, FinishAndDeleteWhileTheWorkerWaits) {
    std::shared_ptr<JobLog> log;
    {
        auto request = std::make_unique<TestRequest>(TestRequest::Work::WaitForRelease);
        // A second owner of the log, so the test can still read it once the request is gone.
        log = request->log;
        ASSERT_TRUE(request->Start(0x50));
        ASSERT_TRUE(request->IsRunning());
        // Finish cancels the wait but does not wait for the worker, which may still be running
        // when the request is destroyed.
        request->Finish();
    }
    // The worker outlives the request, sees the cancel and ends on its own.
    ASSERT_TRUE(WaitFor(log->ended));
    EXPECT_TRUE(log->sawCancel);
}

TEST(WebApiRequest, ServiceCodesBecomeStates) {
    struct Case {
        uint32_t code;
        int32_t state;
        bool known;
    };
    // Where known is false, state is the fallback that the caller passes in, not a translation of
    // the code. Of the small negative codes, -3 and -2 are known and -1 is not.
    const Case cases[] = {
        {0x82230402u, 1, true},        {0x8222F404u, 2, true},        {0x8222F407u, 3, true},
        {0x82221402u, -9984, true},    {0x82221430u, -9985, true},    {0x82221429u, -9986, true},
        {0x82221407u, -9987, true},    {0x8222100Du, -9988, true},    {0x8222A09Du, -9989, true},
        {0x8223009Du, -9989, true},    {uint32_t(-3), -2, true},      {uint32_t(-2), -2, true},
        {uint32_t(-1), -9999, false},  {0x8222F402u, -9994, false},   {0x8055070Eu, -9997, false},
    };
    for (const Case& c : cases) {
        WebApiRun run;
        // No known code maps to 7, so a fallback used by mistake for a known code would show up as
        // a wrong state.
        const int32_t fallback = c.known ? 7 : c.state;
        EXPECT_EQ(run.SetErrorState(int32_t(c.code), fallback), c.known) << std::hex << c.code;
        EXPECT_EQ(run.State(), c.state) << std::hex << c.code;
    }
}

TEST(WebApiRequest, ServiceDownMarksTheOnlineServiceLost) {
    // The word is shared by the whole process, so each half of the test sets its starting value.
    // With the online bit set, -4 changes it from 1 to 2: the online bit goes and the lost mark
    // comes.
    NetServiceStatus_Word() = 1;
    WebApiRun run;
    EXPECT_TRUE(run.SetErrorState(-4, -9999));
    EXPECT_EQ(NetServiceStatus_Word(), 2u);
    // Without the online bit nothing changes.
    NetServiceStatus_Word() = 0;
    EXPECT_TRUE(run.SetErrorState(-4, -9999));
    EXPECT_EQ(NetServiceStatus_Word(), 0u);
}

TEST(WebApiRequestTable, SlotsHoldOneRequestEach) {
    // Each entry gives a kind number, whether that kind always lives in slot 0, and a function
    // that makes the request.
    WebApiRequestTable table({
        {2, false, [] { return std::make_unique<TestRequest>(TestRequest::Work::Succeed); }},
        {4, true, [] { return std::make_unique<TestRequest>(TestRequest::Work::Succeed); }},
    });
    // The owner given here is the one StartSlot later passes to a request's Start, as the 0x60
    // below shows.
    table.Reset(0x60);
    // Set before Create, which hands the tag on to the new request.
    table.SetTag(9);
    EXPECT_EQ(table.SlotState(3), kWebApiIdle);
    EXPECT_FALSE(table.StartSlot(3));

    ASSERT_EQ(table.Create(2, 3), 0);
    WebApiRequest* first = table.SlotRequest(3);
    EXPECT_EQ(first->Tag(), 9u);
    // A taken slot refuses even the same kind, and the request already there stays in place.
    EXPECT_EQ(table.Create(2, 3), WebApiRequestTable::kSlotTaken);
    EXPECT_EQ(table.SlotRequest(3), first);
    // A slot-zero kind ignores the slot it is given.
    ASSERT_EQ(table.Create(4, 5), 0);
    EXPECT_EQ(table.SlotKind(0), 4);
    EXPECT_EQ(table.SlotRequest(5), nullptr);
    EXPECT_EQ(table.Create(7, 1), WebApiRequestTable::kUnknownKind);
    // Kind 2 exists, but slot 8 is refused, with the same code as an unknown kind.
    EXPECT_EQ(table.Create(2, 8), WebApiRequestTable::kUnknownKind);

    ASSERT_TRUE(table.StartSlot(3));
    EXPECT_EQ(first->Owner(), 0x60u);
    ASSERT_TRUE(PollUntilStopped(*first));
    EXPECT_EQ(table.SlotState(3), kWebApiSuccess);
    // The table owns its requests, so first must not be used after this call.
    table.ReleaseSlot(3);
    EXPECT_EQ(table.SlotRequest(3), nullptr);
    EXPECT_EQ(table.SlotKind(3), 0);
}

}  // namespace
