/*
 * Runs each request's job on its own worker thread and keeps a table of request slots on top.
 * Start takes the job from Prepare and gives the thread to the reaper, while request and worker
 * share a WebApiRun through which state, cancel and done pass as atomics. Cancelling is
 * cooperative: a job ends when it next looks at the flag, as WaitFor does at each step.
 */
#include "services/webapi_request.h"

#include <chrono>
#include <mutex>
#include <thread>

namespace {
constexpr auto kWebApiWaitStep = std::chrono::milliseconds(10);

// Joins the workers of requests that were finished or destroyed while their
// worker ran. Only finished workers are joined during play, so the game
// thread never waits; at exit the rest are cancelled and joined.
class WorkerReaper {
public:
    ~WorkerReaper() {
        std::lock_guard<std::mutex> guard(lock_);
        // All are cancelled before the first join, so the workers wind down side by side and not
        // one after another.
        for (Worker& worker : workers_) worker.run->Cancel();
        for (Worker& worker : workers_) worker.thread.join();
    }
    void Add(std::thread thread, std::shared_ptr<WebApiRun> run) {
        std::lock_guard<std::mutex> guard(lock_);
        JoinEnded();
        workers_.push_back(Worker{std::move(thread), std::move(run)});
    }
    void Sweep() {
        std::lock_guard<std::mutex> guard(lock_);
        JoinEnded();
    }

private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<WebApiRun> run;
    };
    // The caller holds the lock. The join has to precede the move, since assigning over a joinable
    // thread terminates the process. The index stays put after a removal, so the worker moved in
    // from the end is checked too.
    void JoinEnded() {
        for (size_t i = 0; i < workers_.size();) {
            if (!workers_[i].run->Done()) {
                ++i;
                continue;
            }
            workers_[i].thread.join();
            workers_[i] = std::move(workers_.back());
            workers_.pop_back();
        }
    }
    std::mutex lock_;
    std::vector<Worker> workers_;
};

WorkerReaper& Reaper() {
    static WorkerReaper reaper;
    return reaper;
}

struct ServiceCode {
    uint32_t code;
    int32_t state;
};
// Service error codes the requests know, and the states they become.
constexpr ServiceCode kServiceCodes[] = {
    {0x82230402u, 1},     {0x8222F404u, 2},     {0x8222F407u, 3},     {0x82221402u, kWebApiSessionFull},
    {0x82221430u, -9985}, {0x82221429u, -9986}, {0x82221407u, -9987}, {0x8222100Du, -9988},
    {0x8222109Du, -9989}, {0x8222A09Du, -9989}, {0x8222F09Du, -9989}, {0x8223009Du, -9989},
};
}  // namespace

std::atomic<uint32_t>& NetServiceStatus_Word() {
    static std::atomic<uint32_t> word{0};
    return word;
}

void NetServiceStatus_MarkLost() {
    uint32_t word = NetServiceStatus_Word();
    // A failed exchange reloads word, so the loop tests the online bit again. A word of 5 becomes
    // 6; one without bit 0 is left alone.
    while (word & 1u) {
        if (NetServiceStatus_Word().compare_exchange_weak(word, (word & ~1u) | 2u)) return;
    }
}

bool WebApiRun::SetErrorState(int32_t code, int32_t fallback) {
    for (const ServiceCode& known : kServiceCodes) {
        if (code != int32_t(known.code)) continue;
        state_ = known.state;
        return true;
    }
    // Code -4 also marks the whole service as lost, besides setting this request's state.
    if (code == -4) {
        state_ = kWebApiServiceDown;
        NetServiceStatus_MarkLost();
        return true;
    }
    if (code == -3 || code == -2) {
        state_ = kWebApiAborted;
        return true;
    }
    state_ = fallback;
    return false;
}

bool WebApiRun::WaitFor(const std::function<bool()>& done, int32_t limitMs) const {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (!cancel_) {
        // Tested ahead of the deadline, so a limit of 0 still gives done one chance.
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= limit) return false;
        std::this_thread::sleep_for(kWebApiWaitStep);
    }
    return false;
}

WebApiRequest::~WebApiRequest() {
    if (run_) run_->cancel_ = true;
}

bool WebApiRequest::Start(uintptr_t owner) {
    Reaper().Sweep();
    // Clears an earlier budget, so SetFrameBudget only counts when called after Start.
    frameBudget_ = 0;
    if (owner == 0 || started_) {
        // A request that still runs keeps running; only the refusal shows.
        refused_ = true;
        return false;
    }
    refused_ = false;
    owner_ = owner;
    WebApiJob job = Prepare();
    // started_ is still false here, so the caller can correct the parameters and start again
    // without Finish.
    if (!job) {
        refused_ = true;
        return false;
    }
    started_ = true;
    aborted_ = false;
    run_ = std::make_shared<WebApiRun>();
    // The thread owns its copies of run and job and captures nothing of the request, which may be
    // gone first. done_ comes last, so the job's state is final once it reads true.
    std::thread worker([run = run_, job = std::move(job)] {
        job(*run);
        run->done_ = true;
    });
    Reaper().Add(std::move(worker), run_);
    return true;
}

bool WebApiRequest::IsRunning() {
    if (!run_ || run_->done_) return false;
    // A budget of 3 aborts on the third poll. That poll still returns true, as the worker has yet
    // to notice; 0 means no limit.
    if (frameBudget_ > 0 && --frameBudget_ == 0) Abort();
    return true;
}

void WebApiRequest::Abort() {
    if (run_) run_->cancel_ = true;
    aborted_ = true;
}

void WebApiRequest::Finish() {
    if (run_) run_->cancel_ = true;
    Release();
    run_.reset();
    started_ = false;
    aborted_ = false;
    refused_ = false;
    owner_ = 0;
    frameBudget_ = 0;
}

int32_t WebApiRequest::State() const {
    // A refusal hides an abort, and both hide what the worker wrote.
    if (refused_) return kWebApiCannotStart;
    if (aborted_) return kWebApiAborted;
    return run_ ? run_->state_.load() : kWebApiIdle;
}

void WebApiRequestTable::Reset(uintptr_t owner) {
    // Has to come first, because it zeroes the owner. The tag is cleared too, so SetTag belongs
    // after Reset and before Create.
    DestroyAll();
    tag_ = 0;
    owner_ = owner;
}

void WebApiRequestTable::DestroyAll() {
    for (Slot& slot : slots_) {
        if (slot.request) slot.request->Finish();
        slot = Slot{};
    }
    owner_ = 0;
}

const WebApiRequestTable::Slot* WebApiRequestTable::At(int slot) const {
    return slot >= 0 && slot < kSlots ? &slots_[slot] : nullptr;
}

int32_t WebApiRequestTable::Create(int32_t kind, int slot) {
    for (const Kind& known : kinds_) {
        if (known.kind != kind) continue;
        // For a slot-zero kind the given slot is ignored: asking for slot 5 fills slot 0.
        const int index = known.slotZeroOnly ? 0 : slot;
        if (!At(index)) return kUnknownKind;
        Slot& target = slots_[index];
        if (target.request) return kSlotTaken;
        target.request = known.make();
        target.request->SetTag(tag_);
        target.kind = kind;
        return 0;
    }
    return kUnknownKind;
}

bool WebApiRequestTable::StartSlot(int slot) {
    const Slot* target = At(slot);
    // After DestroyAll the owner is 0 and starts are refused until Reset names one.
    return target && target->request && target->request->Start(owner_);
}

bool WebApiRequestTable::IsSlotRunning(int slot) {
    const Slot* target = At(slot);
    return target && target->request && target->request->IsRunning();
}

int32_t WebApiRequestTable::SlotState(int slot) const {
    const Slot* target = At(slot);
    return target && target->request ? target->request->State() : kWebApiIdle;
}

int32_t WebApiRequestTable::SlotKind(int slot) const {
    const Slot* target = At(slot);
    return target ? target->kind : 0;
}

void WebApiRequestTable::AbortSlot(int slot) {
    // The slot stays taken after an abort; ReleaseSlot frees it for another Create.
    if (WebApiRequest* request = SlotRequest(slot)) request->Abort();
}

WebApiRequest* WebApiRequestTable::SlotRequest(int slot) const {
    const Slot* target = At(slot);
    return target ? target->request.get() : nullptr;
}

void WebApiRequestTable::ReleaseSlot(int slot) {
    if (!At(slot)) return;
    Slot& target = slots_[slot];
    if (target.request) target.request->Finish();
    target = Slot{};
}
