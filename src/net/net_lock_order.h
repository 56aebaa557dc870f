// The lock-order check of the session's locks: the session mutex, the three
// relay channels (the match channel and the second link's two halves) and
// the relay state. Each has a rank, taken in that order; a thread that takes
// one through a checked lock has it noted, in the order it took them, and a
// take that breaks the order is reported: a reversed take (a lock under one
// of a later rank) always, a nested take (a lock under any other) when the
// take is asked to be alone, as a step that must never hold two does.
//
// The check runs in the debug builds and in the test tree (the sanitizer
// builds); elsewhere the marks compile to nothing and the report never
// comes. A report goes to the report hook (the default logs it and stops
// the program), before the mutex is waited for, so that a take that would
// deadlock is still told.
#pragma once
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#if !defined(NDEBUG) || defined(TALVORIN_LOCK_ORDER_CHECK)
#define TALVORIN_LOCK_ORDER_ACTIVE 1
#else
#define TALVORIN_LOCK_ORDER_ACTIVE 0
#endif

enum NetLockRank : int32_t {
    kNetLockSession = 1,
    kNetLockMatchChannel = 2,
    kNetLockSecondSend = 3,
    kNetLockSecondReceive = 4,
    kNetLockRelayState = 5,
};
constexpr int32_t kNetLockRelayChannels = 3;
// The relay channels' ranks in their order.
constexpr NetLockRank kNetLockRelayChannelRanks[kNetLockRelayChannels] = {kNetLockMatchChannel, kNetLockSecondSend,
                                                                         kNetLockSecondReceive};

enum class NetLockTake { InOrder, Alone };

struct NetLockOrderReport {
    NetLockRank taken;
    // The lock this thread held that the take broke the order against.
    NetLockRank held;
    bool reversed;
};

// Whether this build checks; false where the marks are empty.
constexpr bool NetLockOrder_Active() { return TALVORIN_LOCK_ORDER_ACTIVE != 0; }
// The report hook (empty: the default).
void NetLockOrder_SetReport(std::function<void(const NetLockOrderReport&)> report);
// The ranks this thread has taken since its last clear, in order.
std::vector<NetLockRank> NetLockOrder_Taken();
void NetLockOrder_ClearTaken();
// How many checked locks this thread holds now.
int32_t NetLockOrder_HeldCount();
const char* NetLockRank_Name(NetLockRank rank);

// Notes that this thread is inside the lock of the rank for its lifetime:
// for a lock a call takes inside itself (a channel's reset), the mark goes
// around the call.
class NetLockOrderMark {
public:
    explicit NetLockOrderMark(NetLockRank rank, NetLockTake take = NetLockTake::InOrder);
    ~NetLockOrderMark();
    NetLockOrderMark(const NetLockOrderMark&) = delete;
    NetLockOrderMark& operator=(const NetLockOrderMark&) = delete;

private:
    NetLockRank rank_;
};

// A mutex taken for the scope with its rank checked first.
template <class Mutex>
class NetCheckedLock {
public:
    NetCheckedLock(Mutex& mutex, NetLockRank rank, NetLockTake take = NetLockTake::InOrder)
        : mark_(rank, take), hold_(mutex) {}

private:
    NetLockOrderMark mark_;
    std::lock_guard<Mutex> hold_;
};
