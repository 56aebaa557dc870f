// Network-service request objects: a caller fills a request, starts it for
// its user context, polls IsRunning once a frame, reads State and the
// response, then finishes it. The request's work runs on a worker thread of
// its own, so the game thread never waits for the store.
//
// The work and the data it uses live in a shared job that the worker keeps
// alive until it ends: Finish or destroying a request whose worker still runs
// cancels the job and returns at once, and the worker is joined later by a
// reaper. Every wait inside a job ends on its time limit or on cancel.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// Request states.
constexpr int32_t kWebApiIdle = -1;
constexpr int32_t kWebApiSuccess = 0;
constexpr int32_t kWebApiAborted = -2;
// A session with no free seat refused the join.
constexpr int32_t kWebApiSessionFull = -9984;
constexpr int32_t kWebApiServiceDown = -9990;
constexpr int32_t kWebApiDataMissing = -9993;
constexpr int32_t kWebApiOperationFailed = -9994;
constexpr int32_t kWebApiUploadFailed = -9997;
constexpr int32_t kWebApiStoreRefused = -9999;
constexpr int32_t kWebApiCannotStart = -10000;

// The network service's status word: bit 0 online, bit 1 lost.
std::atomic<uint32_t>& NetServiceStatus_Word();
// Turns the online bit, when set, into the lost bit.
void NetServiceStatus_MarkLost();

// What a job sees while it runs on its worker.
class WebApiRun {
public:
    bool Cancelled() const { return cancel_; }
    void Cancel() { cancel_ = true; }
    bool Done() const { return done_; }
    void SetState(int32_t state) { state_ = state; }
    int32_t State() const { return state_; }
    // Maps a service error code to the state; false (and fallback) for a
    // code it does not know.
    bool SetErrorState(int32_t code, int32_t fallback);
    // Sleeps in 10 ms steps until done holds; false when the time limit
    // passes or the request is cancelled first.
    bool WaitFor(const std::function<bool()>& done, int32_t limitMs) const;

private:
    friend class WebApiRequest;
    std::atomic<int32_t> state_{kWebApiIdle};
    std::atomic<bool> cancel_{false};
    std::atomic<bool> done_{false};
};

// A request's work. Prepare hands one out; everything Execute touches must be
// owned by the job (or shared with it), never borrowed from the request.
using WebApiJob = std::function<void(WebApiRun&)>;

class WebApiRequest {
public:
    WebApiRequest() = default;
    virtual ~WebApiRequest();
    WebApiRequest(const WebApiRequest&) = delete;
    WebApiRequest& operator=(const WebApiRequest&) = delete;

    // false (state -10000, no worker) for owner 0, a refused Prepare, or a
    // request that was started and not finished.
    bool Start(uintptr_t owner);
    // Never waits. With a frame budget, the poll that uses it up aborts.
    bool IsRunning();
    // Asks the worker to stop; the state is -2 from now on.
    void Abort();
    // Back to idle: aborts a running worker, drops the job and the response.
    void Finish();
    int32_t State() const;
    uintptr_t Owner() const { return owner_; }
    uint32_t Tag() const { return tag_; }
    void SetTag(uint32_t tag) { tag_ = tag; }
    void SetFrameBudget(int32_t frames) { frameBudget_ = frames; }

protected:
    // Checks the parameters and makes the job; nullptr refuses the start.
    virtual WebApiJob Prepare() = 0;
    // Drops the response the last run left.
    virtual void Release() {}

private:
    uintptr_t owner_ = 0;
    uint32_t tag_ = 0;
    int32_t frameBudget_ = 0;
    bool started_ = false;
    bool aborted_ = false;
    bool refused_ = false;
    std::shared_ptr<WebApiRun> run_;
};

// Eight request slots, each holding a request of one kind.
class WebApiRequestTable {
public:
    static constexpr int kSlots = 8;
    static constexpr int32_t kSlotTaken = -1000;
    static constexpr int32_t kUnknownKind = -1001;
    struct Kind {
        int32_t kind = 0;
        bool slotZeroOnly = false;  // kinds that always take slot 0
        std::function<std::unique_ptr<WebApiRequest>()> make;
    };

    explicit WebApiRequestTable(std::vector<Kind> kinds) : kinds_(std::move(kinds)) {}
    ~WebApiRequestTable() { DestroyAll(); }
    WebApiRequestTable(const WebApiRequestTable&) = delete;
    WebApiRequestTable& operator=(const WebApiRequestTable&) = delete;

    void Reset(uintptr_t owner);
    void DestroyAll();
    void SetTag(uint32_t tag) { tag_ = tag; }
    // 0, kSlotTaken when the slot holds a request, kUnknownKind for a kind
    // the table does not make or a slot out of range.
    int32_t Create(int32_t kind, int slot);
    bool StartSlot(int slot);
    bool IsSlotRunning(int slot);
    int32_t SlotState(int slot) const;
    int32_t SlotKind(int slot) const;
    void AbortSlot(int slot);
    WebApiRequest* SlotRequest(int slot) const;
    void ReleaseSlot(int slot);

private:
    struct Slot {
        int32_t kind = 0;
        std::unique_ptr<WebApiRequest> request;
    };
    const Slot* At(int slot) const;
    std::vector<Kind> kinds_;
    uintptr_t owner_ = 0;
    uint32_t tag_ = 0;
    Slot slots_[kSlots];
};
