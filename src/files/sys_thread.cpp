/*
 * Runs one std::thread per record and tracks its end through a flag in a heap handle. A set handle
 * means the record is taken, even after the routine has ended, until a close joins the thread and
 * frees it.
 */
#include "files/sys_thread.h"

#include <atomic>
#include <thread>

struct SysThreadHandle {
    std::thread thread;
    std::atomic<bool> ended{false};
};

namespace {
std::atomic<uint32_t> g_nextThreadId{1};
}

int SysThread_Start(SysThread* record, void (*routine)(void*), void* argument) {
    if (record->handle) return 0;
    if (routine) record->routine = routine;
    if (argument) record->argument = argument;
    if (!record->routine) return 0;
    auto handle = std::make_shared<SysThreadHandle>();
    void (*body)(void*) = record->routine;
    void* bodyArgument = record->argument;
    // The thread holds only this raw pointer and does not keep the handle alive, so the handle may
    // be released only after the join.
    SysThreadHandle* raw = handle.get();
    try {
        handle->thread = std::thread([raw, body, bodyArgument] {
            body(bodyArgument);
            raw->ended = true;
        });
    } catch (const std::system_error&) {
        return 0;
    }
    // Stored only after a successful start, so a failed one leaves the record startable.
    record->handle = std::move(handle);
    record->threadId = g_nextThreadId++;
    return 1;
}

int SysThread_IsRunning(const SysThread* record) {
    if (!record->handle) return -1;
    return record->handle->ended ? 0 : 1;
}

void SysThread_Wait(SysThread* record) {
    if (record->handle && record->handle->thread.joinable()) record->handle->thread.join();
}

int SysThread_CloseChecked(SysThread* record) {
    const int closed = record->handle ? 1 : 0;
    SysThread_Wait(record);
    record->handle.reset();
    record->threadId = 0;
    record->argument = nullptr;
    return closed;
}

void SysThread_Close(SysThread* record) { SysThread_CloseChecked(record); }
