// A plain thread record embedded in its owners: start, poll, wait, close.
#pragma once
#include <cstdint>
#include <memory>

struct SysThreadHandle;

struct SysThread {
    // Null when no thread is open.
    std::shared_ptr<SysThreadHandle> handle;
    uint32_t threadId = 0;
    void (*routine)(void* argument) = nullptr;
    void* argument = nullptr;
};

// Starts the thread. A given routine or argument replaces the stored one.
// 0 when a thread is already open or no routine is known; 1 when started.
int SysThread_Start(SysThread* record, void (*routine)(void*), void* argument);
// -1 no thread, 0 ended, 1 still running.
int SysThread_IsRunning(const SysThread* record);
// Waits without limit for an open thread to end.
void SysThread_Wait(SysThread* record);
// Waits for the thread (it must not outlive its record) and clears handle,
// id and argument; the routine stays.
void SysThread_Close(SysThread* record);
// The same; answers 1 when a thread was closed, 0 when there was none.
int SysThread_CloseChecked(SysThread* record);
