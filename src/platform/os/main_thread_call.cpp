/*
 * Hands calls to the main thread through a queue of pointers to records on the callers' stacks. A
 * caller sleeps until its record is done or the channel closes, and the main thread runs records
 * in order of arrival. One condition variable signals new calls, finished calls and closing, so it
 * wakes all waiters.
 */
#include "platform/os/main_thread_call.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace {
struct PendingCall {
    const std::function<void()>* fn;
    bool done = false;
};

std::mutex g_mainCallsLock;
std::condition_variable g_changed;
std::deque<PendingCall*> g_calls;
bool g_open = false;
}  // namespace

// Not for the main thread itself, which would wait for a call only it can service.
bool Os_CallOnMainThread(const std::function<void()>& fn) {
    PendingCall call{&fn};
    std::unique_lock<std::mutex> lock(g_mainCallsLock);
    if (!g_open) return false;
    g_calls.push_back(&call);
    g_changed.notify_all();
    g_changed.wait(lock, [&] { return call.done || !g_open; });
    if (!call.done) {
        // Closed while waiting: withdraw the call so nobody runs it later.
        for (auto it = g_calls.begin(); it != g_calls.end(); ++it)
            if (*it == &call) {
                g_calls.erase(it);
                break;
            }
    }
    return call.done;
}

void Os_WaitForMainThreadCall(int ms) {
    std::unique_lock<std::mutex> lock(g_mainCallsLock);
    g_changed.wait_for(lock, std::chrono::milliseconds(ms), [] { return !g_calls.empty(); });
}

void Os_ServiceMainThreadCalls() {
    std::unique_lock<std::mutex> lock(g_mainCallsLock);
    while (!g_calls.empty()) {
        PendingCall* call = g_calls.front();
        g_calls.pop_front();
        // Unlocked so that other threads can queue calls while fn runs. The record is marked done
        // only after the lock is taken again.
        lock.unlock();
        (*call->fn)();
        lock.lock();
        call->done = true;
        g_changed.notify_all();
    }
}

void Os_OpenMainThreadCalls() {
    std::lock_guard<std::mutex> lock(g_mainCallsLock);
    g_open = true;
}

void Os_CloseMainThreadCalls() {
    std::lock_guard<std::mutex> lock(g_mainCallsLock);
    g_open = false;
    g_changed.notify_all();
}
