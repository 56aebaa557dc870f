// Synchronous calls from another thread into the main thread, the way the
// game thread sent its window a message and waited for the answer. The main
// loop services them on every pass; once it has ended, calls give up at once
// so no thread can wait on a loop that will never run again.
#pragma once
#include <functional>

// Runs fn on the main thread and waits for it. False when the main loop has
// closed (fn did not run).
bool Os_CallOnMainThread(const std::function<void()>& fn);
// Main thread: waits up to ms milliseconds for a call to come in, so the
// loop serves a waiting game thread at once rather than after a fixed sleep.
void Os_WaitForMainThreadCall(int ms);
// Main thread: runs every waiting call.
void Os_ServiceMainThreadCalls();
// Main thread: opens the channel (start of the loop) or closes it (end of the
// loop), releasing every waiting caller.
void Os_OpenMainThreadCalls();
void Os_CloseMainThreadCalls();
