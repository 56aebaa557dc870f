#include "net/net_lock_order.h"

#include <cstdlib>
#include <utility>

#include "platform/os/log.h"

namespace {

std::function<void(const NetLockOrderReport&)>& ReportHook() {
    static std::function<void(const NetLockOrderReport&)> hook;
    return hook;
}

#if TALVORIN_LOCK_ORDER_ACTIVE
// Five ranks; a recursive take of the session mutex can come back to the
// same rank, so the held list has room for a few more.
constexpr size_t kHeldMost = 16;
struct ThreadLocks {
    NetLockRank held[kHeldMost] = {};
    size_t count = 0;
    std::vector<NetLockRank> taken;
};
thread_local ThreadLocks t_locks;

void Report(const NetLockOrderReport& report) {
    if (ReportHook()) return ReportHook()(report);
    Log_Line("lock order: %s taken %s %s", NetLockRank_Name(report.taken),
             report.reversed ? "after the later" : "while holding", NetLockRank_Name(report.held));
    // The test tree keeps NDEBUG: stop there too, so the run that broke the
    // order fails where it did.
    std::abort();
}
#endif

}  // namespace

void NetLockOrder_SetReport(std::function<void(const NetLockOrderReport&)> report) {
    ReportHook() = std::move(report);
}

const char* NetLockRank_Name(NetLockRank rank) {
    switch (rank) {
    case kNetLockSession: return "the session mutex";
    case kNetLockMatchChannel: return "the match channel";
    case kNetLockSecondSend: return "the second link's send half";
    case kNetLockSecondReceive: return "the second link's receive half";
    case kNetLockRelayState: return "the relay state";
    }
    return "an unknown lock";
}

#if TALVORIN_LOCK_ORDER_ACTIVE

std::vector<NetLockRank> NetLockOrder_Taken() { return t_locks.taken; }
void NetLockOrder_ClearTaken() { t_locks.taken.clear(); }
int32_t NetLockOrder_HeldCount() { return int32_t(t_locks.count); }

NetLockOrderMark::NetLockOrderMark(NetLockRank rank, NetLockTake take) : rank_(rank) {
    ThreadLocks& locks = t_locks;
    for (size_t i = 0; i < locks.count; ++i) {
        const NetLockRank held = locks.held[i];
        // The session mutex is recursive: taking it again is no new order.
        const bool again = held == rank && rank == kNetLockSession;
        if (held >= rank && !again) {
            Report({rank, held, true});
            break;
        }
        if (take == NetLockTake::Alone && !again) {
            Report({rank, held, false});
            break;
        }
    }
    if (locks.count < kHeldMost) locks.held[locks.count++] = rank;
    locks.taken.push_back(rank);
}

NetLockOrderMark::~NetLockOrderMark() {
    ThreadLocks& locks = t_locks;
    // Marks end in the reverse of their start (they are scoped), so the
    // last one of the rank is this one.
    for (size_t i = locks.count; i-- > 0;) {
        if (locks.held[i] != rank_) continue;
        for (size_t j = i + 1; j < locks.count; ++j) locks.held[j - 1] = locks.held[j];
        --locks.count;
        return;
    }
}

#else

std::vector<NetLockRank> NetLockOrder_Taken() { return {}; }
void NetLockOrder_ClearTaken() {}
int32_t NetLockOrder_HeldCount() { return 0; }
NetLockOrderMark::NetLockOrderMark(NetLockRank rank, NetLockTake) : rank_(rank) {}
NetLockOrderMark::~NetLockOrderMark() {}

#endif
